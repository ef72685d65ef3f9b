/*
 * Gives the results dialog its object name and title over the base.
 */
#include "DialogInfoRisultati.h"

TdlgInfoRisultati::TdlgInfoRisultati(QWidget* parent) : TdlgInfoRisultatiBASE(parent)
{
    setObjectName(QStringLiteral("dlgInfoRisultati"));
    setWindowTitle(QStringLiteral("Risultati operazione"));
}
