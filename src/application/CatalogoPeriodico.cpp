/*
 * A shared form for the periodic catalogues, configured by a TNomi of names. The constructor
 * builds the query from the table name, the usage and deletion datasets on the table's procedures,
 * the detail controls and the "Azioni" menu. All three of the menu's actions lead to AzioniClick,
 * and a derived class supplies only AggiungiAiBersagli. FormCreate then adds the upper-case fields
 * and the grid columns on top of the base setup.
 */
#include "CatalogoPeriodico.h"

#include "AzioniCatalogo.h"
#include "FunzioniCataloghi.h"
#include "db/Dataset.h"
#include "db/ui/DbGrid.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

// Nomi.Descrizione is kept as the raw pointer, so its text must outlive the form.
TfrmCatalogoPeriodico::TfrmCatalogoPeriodico(QWidget* parent, const TNomi& Nomi)
    : TfrmBase(parent), FTabella(QString::fromLatin1(Nomi.Tabella)), FTitoloDescrizione(Nomi.Descrizione)
{
    setWindowTitle(QString::fromUtf8(Nomi.Titolo));
    // Its details hold a memo: the list still shows several rows below them.
    resize(width(), AltezzaConNote);
    // The second name is GEN_ followed by the table: a table T gives GEN_T.
    ImpostaQueryCatalogo(*Query, FTabella, QStringLiteral("GEN_") + FTabella, QStringLiteral("DESCRIZIONE"),
                         {QStringLiteral("DESCRIZIONE"), QStringLiteral("TIPOPERIODICITA"), QStringLiteral("FREQUENZAPERIODICITA"),
                          QStringLiteral("NOTEBREVI")});
    // Both procedures take the record's code as their only parameter, CODICE, which the
    // AzioniCatalogo helpers set before opening.
    InfoUtilizzi = new Dataset(QStringLiteral("InfoUtilizzi"), Tran, QStringLiteral("SELECT * FROM %1_INFO (:CODICE)").arg(FTabella), this);
    Elimina = new Dataset(QString::fromLatin1(Nomi.Elimina), Tran, QStringLiteral("SELECT * FROM %1_ELIMINA (:CODICE)").arg(FTabella),
                          this);

    LayoutDati = new QGridLayout(pnlDati);
    // Object names are read as Latin-1, while titles and menu text are read as UTF-8.
    auto nome = [](const char* n) { return QString::fromLatin1(n); };
    IB_Edit1 = EditCatalogo(*LayoutDati, 0, QStringLiteral("Descrizione"), QStringLiteral("IB_Edit1"), Ds, QStringLiteral("DESCRIZIONE"));
    eFrequenza = EditCatalogo(*LayoutDati, 1, QStringLiteral("Frequenza"), nome(Nomi.Frequenza), Ds,
                              QStringLiteral("FREQUENZAPERIODICITA"));
    cbPeriodicita = PeriodicitaCatalogo(*LayoutDati, 2, nome(Nomi.Periodicita), Ds, QStringLiteral("TIPOPERIODICITA"));
    eNoteBrevi = EditCatalogo(*LayoutDati, 3, QStringLiteral("Note brevi"), nome(Nomi.NoteBrevi), Ds, QStringLiteral("NOTEBREVI"));
    eNote = MemoCatalogo(*LayoutDati, 4, QStringLiteral("Note estese"), nome(Nomi.Note), Ds, QStringLiteral("NOTE"));

    const TMenuAzioni azioni = MenuAzioni(pnlDati, this, QString::fromUtf8(Nomi.TestoAggiungi), nome(Nomi.Aggiungi));
    btnAzioni = azioni.Pulsante;
    pupAzioni = azioni.Menu;
    mnuAggiungi = azioni.Aggiungi;
    mnuUtilizzi = azioni.Utilizzi;
    mnuElimina = azioni.Elimina;
    // The button goes in row 0, column 2, beside the description edit.
    LayoutDati->addWidget(btnAzioni, 0, 2);
    // Each action passes itself as Sender, so AzioniClick can tell which command was chosen.
    for (QAction* voce : {mnuAggiungi, mnuUtilizzi, mnuElimina})
        connect(voce, &QAction::triggered, this, [this, voce] { AzioniClick(voce); });

    connect(Query, &AbstractDataset::newRecord, this, &TfrmCatalogoPeriodico::QueryNewRecord);
}

void TfrmCatalogoPeriodico::FormCreate()
{
    TfrmBase::FormCreate();
    CampiMaiuscoli(*Query);
    ColonneCatalogo(*Griglia, *Query, NomeFileGriglia(), {{"DESCRIZIONE", FTitoloDescrizione, 252}});
    TitoliCampi(*Query, {{"TIPOPERIODICITA", "Periodicità"}, {"FREQUENZAPERIODICITA", "Freq."}, {"NOTEBREVI", "Note"}});
}

QWidget* TfrmCatalogoPeriodico::PrimoControllo()
{
    return IB_Edit1;
}

void TfrmCatalogoPeriodico::QueryNewRecord()
{
    Query->fieldByName(QStringLiteral("FREQUENZAPERIODICITA"))->setValue(1);
    Query->fieldByName(QStringLiteral("TIPOPERIODICITA"))->setValue(QStringLiteral("AA"));
}

void TfrmCatalogoPeriodico::DsStateChanged(DatasetState Stato)
{
    TfrmBase::DsStateChanged(Stato);
    btnAzioni->setEnabled(Query->state() == DatasetState::Browse);
}

void TfrmCatalogoPeriodico::AzioniClick(QObject* Sender)
{
    // Without an open, non-empty query there is no CODICE to read.
    if (!Query->isOpen() || Query->isEmpty())
        return;
    const QVariant codice = Query->fieldByName(QStringLiteral("CODICE"))->value();
    if (Sender == mnuAggiungi) {
        AggiungiAiBersagli(codice);
    } else if (Sender == mnuUtilizzi) {
        MostraUtilizzi(this, *InfoUtilizzi, codice);
    } else if (Sender == mnuElimina) {
        // The list is refreshed whatever the outcome. An accepted deletion drops the row; a
        // refused one only reloads.
        EliminaDefinitivamente(this, *Tran, *Elimina, codice);
        Query->refresh();
        }
}
