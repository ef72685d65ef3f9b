/*
 * Sets only the object name and title; TfrmElencoCore supplies everything else.
 */
#include "InfoBase.h"

TfrmInfoBASE::TfrmInfoBASE(QWidget* parent) : TfrmElencoCore(parent)
{
    setObjectName(QStringLiteral("frmInfoBASE"));
    setWindowTitle(QStringLiteral("InfoBase"));
}
