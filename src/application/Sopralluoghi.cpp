#include "Sopralluoghi.h"

#include "FunzioniArchivi.h"
#include "FunzioniCataloghi.h"
#include "GestioneGriglie.h"
#include "MasterBase.h"
#include "ScPanel.h"
#include "core/UiServices.h"
#include "db/DataSource.h"
#include "db/Dataset.h"
#include "db/ui/DateEditBinder.h"
#include "db/ui/DbGrid.h"
#include "db/ui/FieldPanel.h"
#include "db/ui/LookupCombo.h"
#include "db/ui/LookupComboBinder.h"

#include <QDropEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

TfrmSopralluoghi::TfrmSopralluoghi(QWidget* parent) : TfrmBasePageC(parent)
{
    setObjectName(QStringLiteral("frmSopralluoghi"));
    setWindowTitle(QStringLiteral("Archivio Sopralluoghi"));

    Query->setSql(QStringLiteral("SELECT * FROM AZIENDE_SOPRALLUOGHI\nFOR UPDATE"));
    Query->setMasterSource(GetMaster()->DsAziende);
    Query->setMasterLinks({QStringLiteral("SIGLAAZIENDA=AZIENDE.SIGLA")});
    Query->setGeneratorLinks({QStringLiteral("CODICE=GEN_AZIENDE_SOPRALLUOGHI")});
    Query->setOrderingItems(VociOrdinamento({QStringLiteral("DATA"), QStringLiteral("ANNO"), QStringLiteral("CODICE"),
                                              QStringLiteral("NOTEBREVI")}));
    Query->setOrderingItemNo(1);

    AziendeSopralluoghiDett = new Dataset(QStringLiteral("AziendeSopralluoghiDett"), Tran,
                                          QStringLiteral("SELECT *\nFROM AZIENDE_SOPRALLUOGHI_DETT\nFOR UPDATE"), this);
    AziendeSopralluoghiDett->setMasterSource(Ds);
    AziendeSopralluoghiDett->setMasterLinks({QStringLiteral("SIGLAAZIENDA=AZIENDE_SOPRALLUOGHI.SIGLAAZIENDA"),
                                             QStringLiteral("ANNO=AZIENDE_SOPRALLUOGHI.ANNO"),
                                             QStringLiteral("C_SOPRALLUOGO=AZIENDE_SOPRALLUOGHI.CODICE")});
    AziendeSopralluoghiDett->setGeneratorLinks({QStringLiteral("CODICE=GEN_AZIENDE_SOPRALLUOGHI_DETT")});
    AziendeSopralluoghiDett->setOrderingItems(VociOrdinamento({QStringLiteral("DES_DESCRIZIONE")}));
    AziendeSopralluoghiDett->setOrderingItemNo(1);
    AziendeSopralluoghiDett->setErrorHandler(GestoreErrori(AziendeSopralluoghiDett));
    DsDett = new DataSource(AziendeSopralluoghiDett, this);
    DsDett->setObjectName(QStringLiteral("DsDett"));
    Descrizioni = new Dataset(QStringLiteral("Descrizioni"), Tran, QStringLiteral("SELECT *\nFROM DESCRIZIONI"), this);
    Descrizioni->setOrderingItems(VociOrdinamento({QStringLiteral("DESCRIZIONE")}));
    Descrizioni->setOrderingItemNo(1);
    DsDescrizioni = new DataSource(Descrizioni, this);
    DsDescrizioni->setObjectName(QStringLiteral("DsDescrizioni"));

    // Page 1: the inspection and its notes.
    QWidget* pagina = nullptr;
    QVBoxLayout* colonna = ColonnaDettagli(ScrollPanelDettagli, pagina);
    QFormLayout* campi = nullptr;
    QGroupBox* dettagli = NuovoGruppo(pagina, " Dettagli", campi);
    campi->addRow(QString::fromUtf8("N°"), new FieldPanel(Ds, QStringLiteral("CODICE"), dettagli));
    auto* eData = new QLineEdit(dettagli);
    eData->setObjectName(QStringLiteral("eData"));
    new DateEditBinder(eData, Ds, QStringLiteral("DATA"));
    campi->addRow(QStringLiteral("Data"), eData);
    colonna->addWidget(dettagli);
    QGroupBox* note = NuovoGruppo(pagina, " Note", campi);
    campi->addRow(QStringLiteral("Note brevi"), NuovoEdit(note, Ds, "NOTEBREVI"));
    campi->addRow(QStringLiteral("Note estese"), NuovoMemo(note, Ds, "eNote", "NOTE"));
    colonna->addWidget(note);
    colonna->addStretch();

    // Page 2: the findings.
    const QStringList intestazione{QStringLiteral("CODICE"), QStringLiteral("DATA")};
    QVBoxLayout* contenuto = NuovaPagina(this, tsContenuto, "tsContenuto", "&Contenuto", intestazione);
    QGroupBox* gruppo = NuovoGruppo(tsContenuto, " Contenuto", campi);
    pnlContenuto = gruppo;
    pnlContenuto->setObjectName(QStringLiteral("pnlContenuto"));
    LUDescrizione = NuovoCombo(gruppo, "LUDescrizione");
    LUDescrizioneBinder = new LookupComboBinder(
        LUDescrizione, DsDett, Descrizioni, QStringLiteral("DESCRIZIONE"), {QStringLiteral("CODICE=C_DESCRIZIONE")},
        {QStringLiteral("DESCRIZIONE=DES_DESCRIZIONE"), QStringLiteral("DESCRIZIONE_ESTESA=DES_DESCRIZIONE_ESTESA")});
    btnNuovoDescrizione = NuovoPulsante(gruppo, "btnNuovoDescrizione", "Nuova");
    btnNuovoDescrizione->setToolTip(QStringLiteral("Inserimento nuova descrizione"));
    btnImporta = NuovoPulsante(gruppo, "btnImporta", "Importa");
    btnImporta->setToolTip(QStringLiteral("Importazione nuova descrizione"));
    campi->addRow(QStringLiteral("Descrizione"), Affiancati(gruppo, {LUDescrizione, btnNuovoDescrizione, btnImporta}));
    eDescrizioneEstesa = NuovoMemo(gruppo, DsDett, "eDescrizioneEstesa", "DES_DESCRIZIONE_ESTESA");
    campi->addRow(QStringLiteral("Descrizione estesa"), eDescrizioneEstesa);
    contenuto->addWidget(gruppo);
    GrigliaDett = NuovaGriglia(tsContenuto, "GrigliaDett", DsDett);
    contenuto->addWidget(GrigliaDett, 1);

    // Page 3: the prescriptions for the yearly report.
    QVBoxLayout* prescrizioni = NuovaPagina(this, tsPrescrizioni, "tsPrescrizioni", "&Prescrizioni", intestazione);
    QGroupBox* inserite = NuovoGruppo(tsPrescrizioni, " Prescrizioni inserite nella relazione annuale", campi);
    campi->addRow(QStringLiteral("Contenuto"), NuovoMemo(inserite, Ds, "ePrescrizioni", "PRESCRIZIONI"));
    prescrizioni->addWidget(inserite, 1);

    connect(btnNuovoDescrizione, &QToolButton::clicked, this, [this] { btnRicercaLikeClick(btnNuovoDescrizione); });
    connect(btnImporta, &QToolButton::clicked, this, [this] { btnRicercaLikeClick(btnImporta); });
    connect(Query, &AbstractDataset::newRecord, this, &TfrmSopralluoghi::QueryNewRecord);
    connect(PageC, &QTabWidget::currentChanged, this, &TfrmSopralluoghi::PageCChange);
    ControllaCambioPagina(*PageC, [this] {
        return Ds->state() == DatasetState::Browse && DsDett->state() == DatasetState::Browse;
    });
    connect(DsDett, &DataSource::stateChanged, this, [this] { myDsDettStateChanged(); });

    // A description dragged from its lookup window may land on the panel, its controls or the grid.
    FBersagli = {pnlContenuto, LUDescrizione, eDescrizioneEstesa->viewport()};
    for (QObject* bersaglio : FBersagli) {
        static_cast<QWidget*>(bersaglio)->setAcceptDrops(true);
        bersaglio->installEventFilter(this);
    }
    GrigliaDett->setDropRule([this](const QDropEvent* evento) { return pnlContenutoDragOver(evento->source()); });
    connect(GrigliaDett, &DbGrid::dropped, this, [this](QDropEvent* evento) { pnlContenutoDragDrop(evento->source()); });
}

void TfrmSopralluoghi::FormCreate()
{
    TfrmBasePageC::FormCreate();
    AziendeSopralluoghiDett->open();
    Descrizioni->open();
    RegistraQueries({Descrizioni, AziendeSopralluoghiDett}, {TTabella::Descrizioni});
    CampiMaiuscoli(*Descrizioni);
    TitoliCampi(*Query, {{"ANNO", "Anno"}, {"CODICE", "N°"}, {"DATA", "Data"}, {"NOTEBREVI", "Note"}});
    TitoliCampi(*AziendeSopralluoghiDett, {{"DES_DESCRIZIONE", "Descrizione"}});
    ColonneGriglia(*Griglia, {QStringLiteral("CODICE"), QStringLiteral("DATA"), QStringLiteral("NOTEBREVI")});
    CaricaGriglia(*Griglia, NomeFileGriglia());
    ColonneGriglia(*GrigliaDett, {QStringLiteral("DES_DESCRIZIONE")});
    ImpostaGriglie({GrigliaDett});
}

DataSource* TfrmSopralluoghi::DataSourceAttivo()
{
    return PageC->currentWidget() == tsContenuto ? DsDett : Ds;
}

bool TfrmSopralluoghi::ElencoDataSource(TDSrcArray& Elenco)
{
    TfrmBasePageC::ElencoDataSource(Elenco);
    Elenco.append(DsDett);
    return true;
}

AbstractDataset* TfrmSopralluoghi::DatasetStampa()
{
    return CopiaPerStampa(*Query, *qryStampa);
}

QString TfrmSopralluoghi::TitoloStampa()
{
    const QString titolo = TfrmBasePageC::TitoloStampa();
    return !titolo.isEmpty() ? titolo
                             : QStringLiteral("Azienda: ") + GetMaster()->GetRagioneSocialeAzienda()
                                   + QStringLiteral("\r\nElenco sopralluoghi");
}

QString TfrmSopralluoghi::CampiStampaTabellare()
{
    const QString campi = TfrmBasePageC::CampiStampaTabellare();
    return !campi.isEmpty() ? campi
                            : QString::fromUtf8("N°|CODICE|R|80\r\nData|DATA|C|80\r\nNote|NOTEBREVI|L|380");
}

QString TfrmSopralluoghi::CampiStampaDettagli()
{
    const QString campi = TfrmBasePageC::CampiStampaDettagli();
    return !campi.isEmpty() ? campi
                            : QString::fromUtf8("N°|CODICE|R|80\r\nData|DATA|C|80\r\nNote|NOTEBREVI|L|400");
}

void TfrmSopralluoghi::PageCChange()
{
    ImpostaBarrePagina();
}

void TfrmSopralluoghi::QueryNewRecord()
{
    Query->fieldByName(QStringLiteral("DATA"))->setValue(QDate::currentDate());
    Query->fieldByName(QStringLiteral("ANNO"))->setValue(GetMaster()->GetAnnoCorrente());
}

void TfrmSopralluoghi::btnRicercaLikeClick(QObject* Sender)
{
    if (Sender == btnImporta) {
        if (QWidget* zoom = GetMaster()->GetFormZoom(TTabella::Descrizioni)) {
            zoom->show();
            zoom->raise();
            zoom->activateWindow();
        }
    } else if (Sender == btnNuovoDescrizione) {
        NuovoInLookup(TTabella::Descrizioni, *LUDescrizioneBinder, *DsDett);
    }
}

bool TfrmSopralluoghi::pnlContenutoDragOver(QObject* Source) const
{
    return GrigliaZoom(Source, TTabella::Descrizioni);
}

void TfrmSopralluoghi::pnlContenutoDragDrop(QObject* Source)
{
    if (!pnlContenutoDragOver(Source))
        return;
    DataSource* zoom = static_cast<DbGrid*>(Source)->dataSource();
    AbstractDataset* descrizione = zoom ? zoom->dataset() : nullptr;
    if (!descrizione || descrizione->recNo() < 0 || Query->isEmpty())
        return;
    // The finding being changed is kept first; a refused post stops here with its message shown.
    if (AziendeSopralluoghiDett->isModifying())
        AziendeSopralluoghiDett->post();
    AziendeSopralluoghiDett->insert();
    for (const char* campi : {"C_DESCRIZIONE=CODICE", "DES_DESCRIZIONE=DESCRIZIONE",
                              "DES_DESCRIZIONE_ESTESA=DESCRIZIONE_ESTESA"}) {
        const QStringList coppia = QString::fromLatin1(campi).split(QLatin1Char('='));
        AziendeSopralluoghiDett->fieldByName(coppia[0])->setValue(descrizione->fieldByName(coppia[1])->value());
    }
}

bool TfrmSopralluoghi::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type tipo = event->type();
    // The core watches every object of the program: only this form's drop targets are ours.
    if ((tipo == QEvent::DragEnter || tipo == QEvent::DragMove || tipo == QEvent::Drop) && FBersagli.contains(watched)) {
        auto* evento = static_cast<QDropEvent*>(event);
        if (!pnlContenutoDragOver(evento->source())) {
            evento->ignore();
            return true;
        }
        evento->acceptProposedAction();
        if (tipo == QEvent::Drop)
            pnlContenutoDragDrop(evento->source());
        return true;
    }
    return TfrmBasePageC::eventFilter(watched, event);
}

void PosizionaSopralluogo(TfrmSopralluoghi* Form, const QString& Sigla, int Anno, int Codice)
{
    if (!Form)
        return;
    if (Form->Ds->state() != DatasetState::Browse || Form->DsDett->state() != DatasetState::Browse) {
        UiServices::instance().warning(QStringLiteral("La schermata è occupata da un'operazione sulle registrazioni."));
        return;
    }
    if (Form->Query->locate(QStringLiteral("SIGLAAZIENDA;ANNO;CODICE"), {Sigla, Anno, Codice}))
        Form->PageC->setCurrentWidget(Form->tsDettagli);
    else
        UiServices::instance().beep();
}
