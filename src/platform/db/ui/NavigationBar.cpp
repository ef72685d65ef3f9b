/*
 * Builds a data bar named NavBar from six dataset commands, each with an object name and a
 * caption, ordered from first to last.
 */
#include "NavigationBar.h"

using DatasetCommands::Command;

NavigationBar::NavigationBar(QWidget* parent)
    : DataBar(QStringLiteral("NavBar"),
              {{Command::First, "nbFirst", "Primo"},
               {Command::JumpBack, "nbJumpBck", "Indietro"},
               {Command::Prior, "nbPrior", "Preced."},
               {Command::Next, "nbNext", "Success."},
               {Command::JumpForward, "nbJumpFwd", "Avanti"},
               {Command::Last, "nbLast", "Ultimo"}},
              parent)
{
}
