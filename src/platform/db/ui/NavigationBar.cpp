#include "NavigationBar.h"

#include <QStyle>

using DatasetCommands::Command;

NavigationBar::NavigationBar(QWidget* parent)
    : DataBar(QStringLiteral("NavBar"),
              {{Command::First, "nbFirst", "Primo", QStyle::SP_MediaSkipBackward},
               {Command::JumpBack, "nbJumpBck", "Indietro", QStyle::SP_MediaSeekBackward},
               {Command::Prior, "nbPrior", "Preced.", QStyle::SP_ArrowLeft},
               {Command::Next, "nbNext", "Success.", QStyle::SP_ArrowRight},
               {Command::JumpForward, "nbJumpFwd", "Avanti", QStyle::SP_MediaSeekForward},
               {Command::Last, "nbLast", "Ultimo", QStyle::SP_MediaSkipForward}},
              parent)
{
}
