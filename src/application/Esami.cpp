#include "Esami.h"

#include "AzioniCatalogo.h"
#include "DialogSelezioneRischi.h"
#include "FunzioniCataloghi.h"
#include "db/Dataset.h"
#include "db/ui/CheckBoxBinder.h"
#include "db/ui/DbGrid.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

TfrmEsami::TfrmEsami(QWidget* parent) : TfrmBase(parent)
{
    setObjectName(QStringLiteral("frmEsami"));
    setWindowTitle(QStringLiteral("Archivio Esami"));
    ImpostaQueryCatalogo(*Query, QStringLiteral("ESAMI"), QStringLiteral("GEN_ESAMI"), QStringLiteral("DESCRIZIONE"),
                         {QStringLiteral("DESCRIZIONE"), QStringLiteral("TIPOPERIODICITA"), QStringLiteral("FREQUENZAPERIODICITA"),
                          QStringLiteral("NOTEBREVI")});
    auto query = [this](const char* nome, const char* sql) {
        return new Dataset(QString::fromLatin1(nome), Tran, QString::fromLatin1(sql), this);
    };
    EsamiUpdRischi = query("EsamiUpdRischi", "SELECT * FROM ESAMI_UPD_RISCHI (:C_ESAME, :C_RISCHIO)\nORDER BY DES_RISCHIO");
    InfoUtilizzi = query("InfoUtilizzi", "SELECT * FROM ESAMI_INFO (:CODICE)");
    EsamiElimina = query("EsamiElimina", "SELECT * FROM ESAMI_ELIMINA (:CODICE)");

    auto* layout = new QGridLayout(pnlDati);
    IB_Edit1 = EditCatalogo(*layout, 0, QStringLiteral("Descrizione"), QStringLiteral("IB_Edit1"), Ds, QStringLiteral("DESCRIZIONE"));
    eFrequenza = EditCatalogo(*layout, 1, QStringLiteral("Frequenza"), QStringLiteral("eFrequenza"), Ds,
                              QStringLiteral("FREQUENZAPERIODICITA"));
    cbPeriodicita = PeriodicitaCatalogo(*layout, 2, QStringLiteral("cbPeriodicita"), Ds, QStringLiteral("TIPOPERIODICITA"));
    eNoteBrevi = EditCatalogo(*layout, 3, QStringLiteral("Note brevi"), QStringLiteral("eNoteBrevi"), Ds, QStringLiteral("NOTEBREVI"));
    eNote = MemoCatalogo(*layout, 4, QStringLiteral("Note estese"), QStringLiteral("eNote"), Ds, QStringLiteral("NOTE"));
    chkNascondiRelazione = new QCheckBox(QStringLiteral("Nascondi nei documenti prodotti?"), pnlDati);
    chkNascondiRelazione->setObjectName(QStringLiteral("chkNascondiRelazione"));
    new CheckBoxBinder(chkNascondiRelazione, Ds, QStringLiteral("FLAG_NASCONDI_RELAZIONE"));
    layout->addWidget(chkNascondiRelazione, 5, 1);

    const TMenuAzioni azioni = MenuAzioni(pnlDati, this, QStringLiteral("Aggiungi ai rischi..."), QStringLiteral("mnuAggiungiRischi"));
    btnAzioni = azioni.Pulsante;
    pupAzioni = azioni.Menu;
    mnuAggiungiRischi = azioni.Aggiungi;
    mnuUtilizzi = azioni.Utilizzi;
    mnuElimina = azioni.Elimina;
    layout->addWidget(btnAzioni, 0, 2);
    for (QAction* voce : {mnuAggiungiRischi, mnuUtilizzi, mnuElimina})
        connect(voce, &QAction::triggered, this, [this, voce] { mnuAggiungiRischiClick(voce); });

    connect(Query, &AbstractDataset::newRecord, this, &TfrmEsami::QueryNewRecord);
}

void TfrmEsami::FormCreate()
{
    TfrmBase::FormCreate();
    CampiMaiuscoli(*Query);
    if (Field* f = Query->findField(QStringLiteral("FLAG_NASCONDI_RELAZIONE")))
        f->booleanSN = true;
    ColonneCatalogo(*Griglia, *Query, NomeFileGriglia(), {{"DESCRIZIONE", "Esame", 252}});
    TitoliCampi(*Query, {{"TIPOPERIODICITA", "Periodicità"}, {"FREQUENZAPERIODICITA", "Freq."}, {"NOTEBREVI", "Note"}});
}

void TfrmEsami::QueryNewRecord()
{
    Query->fieldByName(QStringLiteral("FREQUENZAPERIODICITA"))->setValue(1);
    Query->fieldByName(QStringLiteral("TIPOPERIODICITA"))->setValue(QStringLiteral("AA"));
    Query->fieldByName(QStringLiteral("FLAG_NASCONDI_RELAZIONE"))->setValue(QStringLiteral("N"));
}

void TfrmEsami::DsStateChanged(DatasetState Stato)
{
    TfrmBase::DsStateChanged(Stato);
    btnAzioni->setEnabled(Query->state() == DatasetState::Browse);
}

void TfrmEsami::mnuAggiungiRischiClick(QObject* Sender)
{
    if (!Query->isOpen() || Query->isEmpty())
        return;
    const QVariant codice = Query->fieldByName(QStringLiteral("CODICE"))->value();
    if (Sender == mnuAggiungiRischi) {
        TdlgSelezioneRischi selezione(this);
        AggiungiABersagli(this, selezione, *Tran, *EsamiUpdRischi, codice, QStringLiteral("C_ESAME"),
                          QStringLiteral("C_RISCHIO"), QStringLiteral("DES_RISCHIO"));
    } else if (Sender == mnuUtilizzi) {
        MostraUtilizzi(this, *InfoUtilizzi, codice);
    } else if (Sender == mnuElimina) {
        EliminaDefinitivamente(this, *Tran, *EsamiElimina, codice);
        Query->refresh();
        AggiornaNumeroRighe();
    }
}

QWidget* TfrmEsami::PrimoControllo()
{
    return IB_Edit1;
}
