/*
 * Sets up the operators form. The constructor renames the base's two rights boxes and adds three
 * module boxes. FormCreate lets the base build the form, then limits the grid to the NOMINATIVO
 * column. Closing asks the master form to confirm pending changes in Query.
 */
#include "Operatori.h"

#include "MasterBase.h"
#include "db/Dataset.h"
#include "db/ui/DatasetModel.h"
#include "db/ui/DbGrid.h"

#include <QCheckBox>

TfrmOperatori::TfrmOperatori(QWidget* parent) : TfrmOperatoriBASE(parent)
{
    setObjectName(QStringLiteral("frmOperatori"));
    // The product names the framework's two rights boxes otherwise and adds three.
    IB_CheckBox12 = IB_CheckBox3;
    IB_CheckBox12->setObjectName(QStringLiteral("IB_CheckBox12"));
    IB_CheckBox13 = IB_CheckBox4;
    IB_CheckBox13->setObjectName(QStringLiteral("IB_CheckBox13"));
    IB_CheckBox4 = AggiungiModulo("IB_CheckBox4", QStringLiteral("Funzioni"), "GRUPPOFUNZIONI");
    IB_CheckBox9 = AggiungiModulo("IB_CheckBox9", QStringLiteral("Statistiche"), "GRUPPOSTATISTICHE");
    IB_CheckBox3 = AggiungiModulo("IB_CheckBox3", QStringLiteral("Archivi"), "GRUPPOARCHIVI");
}

void TfrmOperatori::FormCreate()
{
    TfrmOperatoriBASE::FormCreate();
    Griglia->datasetModel()->setColumns({QStringLiteral("NOMINATIVO")});
}

bool TfrmOperatori::FormCloseQuery()
{
    // Closing goes through ConfermaAnnullamento with the form's title, and its answer decides
    // whether the form may close.
    return TfrmMasterBASE::ConfermaAnnullamento(*Query, windowTitle());
}
