/*
 * Shows the rows of AGGIORNAMENTI in a read-only grid of two columns, name and date. The
 * constructor builds the dataset and hands it to Ds, FormCreate sets up its fields and the grid's
 * columns, and Mostra opens it and shows the dialog modally.
 */
#include "dlgInfoAggiornamenti.h"

#include "db/DataSource.h"
#include "db/Dataset.h"
#include "db/ui/DatasetModel.h"
#include "db/ui/DbGrid.h"

#include <QHeaderView>

TdlgInfoAggiornamenti::TdlgInfoAggiornamenti(QWidget* parent) : TfrmInfoBASE(parent)
{
    setObjectName(QStringLiteral("dlgInfoAggiornamenti"));
    setWindowTitle(QStringLiteral("Aggiornamenti applicati"));
    Aggiornamenti = new Dataset(QStringLiteral("Aggiornamenti"), Tran, QStringLiteral("SELECT * FROM AGGIORNAMENTI"), this);
    Aggiornamenti->setOrderingItems({QStringLiteral("NOMEFILE=NOMEFILE;NOMEFILE DESC"), QStringLiteral("DATA=DATA;DATA DESC")});
    Aggiornamenti->setOrderingItemNo(1);
    Ds->setDataset(Aggiornamenti);
}

void TdlgInfoAggiornamenti::FormCreate()
{
    TfrmInfoBASE::FormCreate();
    // The fields exist only once the query is prepared, and the loop and labels below need them;
    // rows are read only by Mostra's open.
    Aggiornamenti->prepare();
    for (int i = 0; i < Aggiornamenti->fieldCount(); ++i)
        Aggiornamenti->field(i)->readOnly = true;
    Aggiornamenti->fieldByName(QStringLiteral("NOMEFILE"))->displayLabel = QStringLiteral("Nome");
    Aggiornamenti->fieldByName(QStringLiteral("DATA"))->displayLabel = QStringLiteral("Data");
    Griglia->datasetModel()->setColumns({QStringLiteral("NOMEFILE"), QStringLiteral("DATA")});
    // Section 0 is NOMEFILE, the first of the columns just set, so the name takes the width left
    // over.
    Griglia->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
}

int TdlgInfoAggiornamenti::Mostra()
{
    Aggiornamenti->open();
    return ShowModal();
}
