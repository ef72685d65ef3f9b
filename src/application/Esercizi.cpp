/*
 * The working-years catalogue on table ANNI. The constructor sets up the catalogue query and the
 * edit grid and hooks new records. FormCreate adds the grid columns and moves to the main window's
 * current year. A new row takes its year from Oggi and starts the invoice counter at 1. Each post
 * refreshes the main window's Anni data set.
 */
#include "Esercizi.h"

#include "FunzioniCataloghi.h"
#include "MasterBase.h"
#include "db/Dataset.h"
#include "db/ui/DbGrid.h"

#include <QGridLayout>
#include <QLineEdit>

TfrmEsercizi::TfrmEsercizi(QWidget* parent) : TfrmBase(parent)
{
    setObjectName(QStringLiteral("frmEsercizi"));
    setWindowTitle(QStringLiteral("Archivio Esercizi"));
    resize(631, AltezzaConNote);
    ImpostaQueryCatalogo(*Query, QStringLiteral("ANNI"), {}, QStringLiteral("ANNO"),
                         {QStringLiteral("ANNO"), QStringLiteral("NOTEBREVI")});

    auto* layout = new QGridLayout(pnlDati);
    eAnno = EditCatalogo(*layout, 0, QStringLiteral("Anno"), QStringLiteral("eAnno"), Ds, QStringLiteral("ANNO"));
    eIncrementaleFatture = EditCatalogo(*layout, 1, QStringLiteral("Progressivo fatture"), QStringLiteral("eIncrementaleFatture"),
                                        Ds, QStringLiteral("INCREMENTALEFATTURE"));
    eNoteBrevi = EditCatalogo(*layout, 2, QStringLiteral("Note brevi"), QStringLiteral("eNoteBrevi"), Ds, QStringLiteral("NOTEBREVI"));
    eNote = MemoCatalogo(*layout, 3, QStringLiteral("Note"), QStringLiteral("eNote"), Ds, QStringLiteral("NOTE"));

    connect(Query, &AbstractDataset::newRecord, this, &TfrmEsercizi::QueryNewRecord);
}

void TfrmEsercizi::FormCreate()
{
    TfrmBase::FormCreate();
    ColonneCatalogo(*Griglia, *Query, NomeFileGriglia(), {{"ANNO", "Anno"}, {"NOTEBREVI", "Note brevi", 0, true}});
    // The cursor starts on the year the main window is working in, not on the first row.
    Query->locate(QStringLiteral("ANNO"), {GetMaster()->GetAnnoCorrente()});
}

void TfrmEsercizi::QueryNewRecord()
{
    // Oggi is a replaceable std::function, so the default year comes from whatever calendar it is
    // set to.
    Query->fieldByName(QStringLiteral("ANNO"))->setValue(Oggi().year());
    Query->fieldByName(QStringLiteral("INCREMENTALEFATTURE"))->setValue(1);
}

void TfrmEsercizi::QueryAfterPost(DatasetState Stato)
{
    // The base's post handling runs before Anni is refreshed. A missing or closed Anni is skipped.
    TfrmBase::QueryAfterPost(Stato);
    // The year selection of the main window offers the years as they are now, on the same row.
    if (Dataset* anni = GetMaster()->Anni; anni && anni->isOpen())
        anni->refresh();
}

QWidget* TfrmEsercizi::PrimoControllo()
{
    return eAnno;
}
