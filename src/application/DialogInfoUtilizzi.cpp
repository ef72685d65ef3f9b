/*
 * Names and titles the usage dialog; MostraUtilizzi shows a caller's query in the base's grid,
 * modally.
 */
#include "DialogInfoUtilizzi.h"

#include "db/DataSource.h"
#include "db/Dataset.h"

TdlgInfoUtilizzi::TdlgInfoUtilizzi(QWidget* parent) : TfrmInfoBASE(parent)
{
    setObjectName(QStringLiteral("dlgInfoUtilizzi"));
    setWindowTitle(QStringLiteral("Utilizzi registrazione"));
}

int TdlgInfoUtilizzi::MostraUtilizzi(Dataset* Query)
{
    Ds->setDataset(Query);
    return ShowModal();
}
