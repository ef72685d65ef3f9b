// The visits form's detail lists: exams, limitations, prescriptions and the two hidden lists, with
// their lookups, quick inserts, drops from the lookup windows, focus rules and the exam's due-date
// information.

#include "Visite.h"

#include "DialogEsamiNecessari.h"
#include "FunzioniArchivi.h"
#include "GestioneGriglie.h"
#include "MasterBase.h"
#include "ZoomBase.h"
#include "core/UiServices.h"
#include "db/DataSource.h"
#include "db/fb/Error.h"
#include "db/ui/CodeComboBinder.h"
#include "db/ui/DbGrid.h"
#include "db/ui/LookupCombo.h"
#include "db/ui/LookupComboBinder.h"

#include <QComboBox>
#include <QDropEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

// Code and label pairs for an exam's result combo, bound to the ESITO column. The new-row handler
// in NuovaLista writes "N" into ESITO, which this table shows as "Negativo".
const QList<QPair<QString, QString>> EsitiEsame = {
    {QStringLiteral("P"), QStringLiteral("Positivo")},   {QStringLiteral("N"), QStringLiteral("Negativo")},
    {QStringLiteral("I"), QStringLiteral("Non attendibile")}, {QStringLiteral("O"), QStringLiteral("Normale")},
    {QStringLiteral("A"), QStringLiteral("Alterato")},
};
// The two result codes of the laboratory lists. The same default "N" reads here as "Normale".
const QList<QPair<QString, QString>> EsitiLaboratorio = {
    {QStringLiteral("N"), QStringLiteral("Normale")},
    {QStringLiteral("A"), QStringLiteral("Alterato")},
};

// Drag events on a list's controls go to the form, which accepts only rows of the list's lookup
// window; with no form every drop is refused.
class TFiltroTrascinamenti : public QObject {
public:
    // A null form makes the filter refuse every drag. The parent owns the filter and deletes it.
    TFiltroTrascinamenti(QObject* parent, TfrmVisite* form) : QObject(parent), FForm(form) {}

protected:
    // Only drag-enter, drag-move and drop are handled, and for those it returns true, so the
    // watched control never handles them itself. Every other event passes through untouched.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type tipo = event->type();
        if (tipo != QEvent::DragEnter && tipo != QEvent::DragMove && tipo != QEvent::Drop)
            return false;
        // The cast holds because QDragEnterEvent and QDragMoveEvent both derive from QDropEvent.
        auto* e = static_cast<QDropEvent*>(event);
        // A watched object that is not a widget gives null, and ListaDi matches no list for null,
        // so such a drag is refused.
        auto* controllo = qobject_cast<QWidget*>(watched);
        // The same test runs on enter, on every move and again on the drop. The cursor therefore
        // changes as soon as the drag crosses into a panel whose list takes a different row type.
        const bool accettato = FForm && FForm->pnlLimitazioniDragOver(controllo, e->mimeData());
        if (!accettato) {
            e->ignore();
            return true;
        }
        e->acceptProposedAction();
        // The row is inserted only on the drop itself. Enter and move events only accept or
        // ignore.
        if (tipo == QEvent::Drop)
            FForm->pnlLimitazioniDragDrop(controllo, e->mimeData());
        return true;
    }

private:
    // Null for panels that must refuse every drop.
    TfrmVisite* FForm;
};

// Every control of the panel asks the filter; the panels themselves take drops over their gaps.
void Filtra(QWidget* pannello, QObject* filtro)
{
    // The panel must accept drops, or Qt would not send it the drag events this filter decides on.
    pannello->setAcceptDrops(true);
    pannello->installEventFilter(filtro);
    // findChildren searches recursively, but only among the children that exist now. Controls
    // added to the panel afterwards get no filter, so this must run after the panel is fully
    // built.
    for (QWidget* w : pannello->findChildren<QWidget*>()) {
        // Nested group boxes, such as a list's detail panel, are made drop targets too, so that
        // drops over their empty areas reach the filter.
        if (qobject_cast<QGroupBox*>(w))
            w->setAcceptDrops(true);
        w->installEventFilter(filtro);
    }
}

} // namespace

// Master-detail links in "detail field=master field" form: each detail row is keyed by the visit's
// company, worker and visit code. The list is built once and shared by every list query, including
// the clipboard's clones.
const QStringList& TfrmVisite::LegamiVisita()
{
    static const QStringList legami = {QStringLiteral("SIGLAAZIENDA=AZIENDE_LAVORATORI_VISITE.SIGLAAZIENDA"),
                                       QStringLiteral("C_LAVORATORE=AZIENDE_LAVORATORI_VISITE.C_LAVORATORE"),
                                       QStringLiteral("C_VISITA=AZIENDE_LAVORATORI_VISITE.CODICE")};
    return legami;
}

// Builds one detail list and appends it to FListe: the query linked to the shown visit through Ds,
// its data source, and the catalog that feeds its lookup. It returns a reference into FListe, not
// to the local copy.
TfrmVisite::TListaVisita& TfrmVisite::NuovaLista(const char* Nome, const char* Tabella, const char* Ordine,
                                                 const char* NomeSorgente, const char* Catalogo,
                                                 const char* TabellaCatalogo, TTabella::Numero Tipo, const char* Codice,
                                                 const QStringList& Testi)
{
    TListaVisita lista;
    lista.Tabella = QString::fromLatin1(Tabella);
    // Every list query runs in the form's transaction Tran and is owned by the form.
    lista.Query = new Dataset(QString::fromLatin1(Nome), Tran,
                              QStringLiteral("SELECT *\nFROM %1\nFOR UPDATE").arg(QLatin1String(Tabella)), this);
    // Through Ds and LegamiVisita, the list reloads whenever the visit shown changes.
    lista.Query->setMasterSource(Ds);
    lista.Query->setMasterLinks(LegamiVisita());
    lista.Query->setOrderingItems(VociOrdinamento({QString::fromLatin1(Ordine)}));
    lista.Query->setOrderingItemNo(1);
    lista.Query->setErrorHandler(GestoreErrori(lista.Query));
    lista.Sorgente = new DataSource(lista.Query, this);
    lista.Sorgente->setObjectName(QString::fromLatin1(NomeSorgente));
    // All five lists report their state changes to the one shared handler.
    connect(lista.Sorgente, &DataSource::stateChanged, this, [this] { myDsDettStateChanged(); });
    Dataset* dettaglio = lista.Query;
    // The query pointer is captured by value because lista is a local that gets copied into
    // FListe. findField returns null for tables with no ESITO column, so only tables that have one
    // get the "N" default.
    connect(dettaglio, &AbstractDataset::newRecord, this, [this, dettaglio] {
        if (Field* esito = dettaglio->findField(QStringLiteral("ESITO")))
            esito->setValue(QStringLiteral("N"));
        // Only exam rows also copy the worker's name and the date from the visit.
        if (dettaglio == VisiteEsami)
            VisiteEsamiNewRecord();
    });
    // The catalog reads its whole table, sorted by description, as the source of the lookup combo.
    lista.Catalogo = new Dataset(QString::fromLatin1(Catalogo), Tran,
                                 QStringLiteral("SELECT *\nFROM %1").arg(QLatin1String(TabellaCatalogo)), this);
    lista.Catalogo->setOrderingItems(VociOrdinamento({QStringLiteral("DESCRIZIONE")}));
    lista.Catalogo->setOrderingItemNo(1);
    // Tipo is compared with a dragged row's type. Codice names the list's code column. Each entry
    // of Testi has the form "catalog field=list field".
    lista.Tipo = Tipo;
    lista.Codice = QString::fromLatin1(Codice);
    lista.Testi = Testi;
    // append stores a copy, so the returned reference must come from FListe.last(). CreaListe
    // reserves room for five before the first call.
    FListe.append(lista);
    return FListe.last();
}

// Builds a list's detail panel. It has optional new and import buttons, and a lookup combo that
// writes the catalog's CODICE into the list's code column. Lists without result codes then get a
// memo for the extended description; the others get notes, results and a result combo.
QGroupBox* TfrmVisite::PannelloDettaglio(TListaVisita& Lista, QWidget* Parent, const char* Titolo, const char* NomeLookup,
                                          const char* Etichetta, const char* Nuovo, const char* Suffisso,
                                          const QList<QPair<QString, QString>>& Esiti)
{
    QFormLayout* campi = nullptr;
    QGroupBox* pannello = NuovoGruppo(Parent, Titolo, campi);
    const QString suffisso = QString::fromLatin1(Suffisso);
    // A null Nuovo, as for exams, leaves the panel without the new and import buttons.
    if (Nuovo) {
        // For example, Nuovo "Nuova" and Etichetta "Limitazione" give "nuova limitazione". The
        // button is then named "btnNuovaLimitazione" and its tooltip reads "Inserimento nuova
        // limitazione".
        const QString oggetto = QString::fromUtf8(Nuovo).toLower() + QLatin1Char(' ') + QString::fromUtf8(Etichetta).toLower();
        Lista.Nuovo = NuovoPulsante(pannello, "", Nuovo);
        Lista.Nuovo->setObjectName(QStringLiteral("btn") + QString::fromLatin1(Nuovo) + suffisso);
        Lista.Nuovo->setToolTip(QStringLiteral("Inserimento ") + oggetto);
        Lista.Importa = NuovoPulsante(pannello, "", "Importa");
        Lista.Importa->setObjectName(QStringLiteral("btnImporta") + suffisso);
        Lista.Importa->setToolTip(QStringLiteral("Importazione ") + oggetto);
        campi->addRow(Affiancati(pannello, {Lista.Nuovo, Lista.Importa}));
        // Both buttons go to the same search handler, which tells them apart by the button it
        // receives.
        for (QToolButton* b : {Lista.Nuovo, Lista.Importa})
            connect(b, &QToolButton::clicked, this, [this, b] { btnRicercaLikeClick(b); });
    }
    LookupCombo* combo = NuovoCombo(pannello, NomeLookup);
    combo->setSizePolicy(QSizePolicy::Expanding, combo->sizePolicy().verticalPolicy());
    Lista.Lookup = new LookupComboBinder(combo, Lista.Sorgente, Lista.Catalogo, QStringLiteral("DESCRIZIONE"),
                                         {QStringLiteral("CODICE=") + Lista.Codice});
    campi->addRow(QString::fromUtf8(Etichetta), combo);
    if (Esiti.isEmpty()) {
        // Labels above their fields: the lookup and the memo take the panel's whole width.
        campi->setRowWrapPolicy(QFormLayout::WrapAllRows);
        // The extended-text column comes from the second Testi entry. For limitations,
        // "DESCRIZIONE_ESTESA=DES_LIMITAZIONE_ESTESA" gives the field DES_LIMITAZIONE_ESTESA,
        // shown in a memo named "MemoDES_LIMITAZIONE_ESTESA".
        const QString estesa = Lista.Testi.value(1).section(QLatin1Char('='), 1);
        campi->addRow(QStringLiteral("Descrizione estesa"),
                      NuovoMemo(pannello, Lista.Sorgente, ("Memo" + estesa.toStdString()).c_str(), estesa.toLatin1().constData()));
        return pannello;
    }
    // The suffix keeps the control names apart between panels. With "Esame" this gives
    // "eNoteBreviEsame", "MemoNoteEsame", "MemoRisultatiEsame" and "cbEsitoEsame".
    QLineEdit* noteBrevi = NuovoEdit(pannello, Lista.Sorgente, "NOTEBREVI");
    noteBrevi->setObjectName(QStringLiteral("eNoteBrevi") + suffisso);
    campi->addRow(QStringLiteral("Note brevi"), noteBrevi);
    campi->addRow(QStringLiteral("Note estese"),
                  NuovoMemo(pannello, Lista.Sorgente, ("MemoNote" + suffisso.toStdString()).c_str(), "NOTE"));
    campi->addRow(QStringLiteral("Risultati"),
                  NuovoMemo(pannello, Lista.Sorgente, ("MemoRisultati" + suffisso.toStdString()).c_str(), "RISULTATI"));
    auto* esito = new QComboBox(pannello);
    esito->setObjectName(QStringLiteral("cbEsito") + suffisso);
    new CodeComboBinder(esito, Lista.Sorgente, QStringLiteral("ESITO"), Esiti);
    // The result combo gets its own filter with no form, so a row dropped on it is always refused.
    RifiutaTrascinamenti(esito);
    campi->addRow(QStringLiteral("Esito"), esito);
    return pannello;
}

void TfrmVisite::CreaListe()
{
    // Five NuovaLista calls follow, and the references they return point into FListe.
    FListe.reserve(5);
    // testi("DES_LIMITAZIONE", "DES_LIMITAZIONE_ESTESA") gives "DESCRIZIONE=DES_LIMITAZIONE" and
    // "DESCRIZIONE_ESTESA=DES_LIMITAZIONE_ESTESA". A drop fills each list column from the dropped
    // row's field on the left.
    auto testi = [](const char* descrizione, const char* estesa = nullptr) {
        QStringList t = {QStringLiteral("DESCRIZIONE=") + QLatin1String(descrizione)};
        if (estesa)
            t << QStringLiteral("DESCRIZIONE_ESTESA=") + QLatin1String(estesa);
        return t;
    };
    TListaVisita& esami = NuovaLista("VisiteEsami", "AZIENDE_LAVOR_VISITE_ESAMI", "DES_ESAME", "DsVisiteEsami", "Esami", "ESAMI",
                                     TTabella::Esami, "C_ESAME", testi("DES_ESAME"));
    // The form's named members point to the same objects held in FListe. VisiteEsami is the
    // pointer the new-row handler compares against.
    VisiteEsami = esami.Query;
    DsVisiteEsami = esami.Sorgente;
    Esami = esami.Catalogo;

    TListaVisita& limitazioni =
        NuovaLista("VisiteLimitazioni", "AZIENDE_LAV_VISITE_LIMITAZIONI", "DES_LIMITAZIONE", "DsVisiteLimitazioni", "Limitazioni",
                   "VISITE_LIMITAZIONI", TTabella::VisiteLimitazioni, "C_LIMITAZIONE",
                   testi("DES_LIMITAZIONE", "DES_LIMITAZIONE_ESTESA"));
    VisiteLimitazioni = limitazioni.Query;
    DsVisiteLimitazioni = limitazioni.Sorgente;
    Limitazioni = limitazioni.Catalogo;

    TListaVisita& prescrizioni =
        NuovaLista("VisitePrescrizioni", "AZIENDE_LAV_VISITE_PRESCRIZIONI", "DES_PRESCRIZIONE", "DsVisitePrescrizioni",
                   "Prescrizioni", "VISITE_PRESCRIZIONI", TTabella::VisitePrescrizioni, "C_PRESCRIZIONE",
                   testi("DES_PRESCRIZIONE", "DES_PRESCRIZIONE_ESTESA"));
    VisitePrescrizioni = prescrizioni.Query;
    DsVisitePrescrizioni = prescrizioni.Sorgente;
    Prescrizioni = prescrizioni.Catalogo;

    TListaVisita& sostanze = NuovaLista("VisiteSostanzeChimiche", "AZIENDE_LAV_VISITE_SOST_CHIM", "DES_SOSTANZA_CHIMICA",
                                        "DsVisiteSostanzeChimiche", "SostanzeChimiche", "SOSTANZE_CHIMICHE",
                                        TTabella::SostanzeChimiche, "C_SOSTANZA_CHIMICA", testi("DES_SOSTANZA_CHIMICA"));
    VisiteSostanzeChimiche = sostanze.Query;
    DsVisiteSostanzeChimiche = sostanze.Sorgente;
    SostanzeChimiche = sostanze.Catalogo;

    TListaVisita& specialistici =
        NuovaLista("VisiteEsamiSpecialistici", "AZIENDE_LAV_VISITE_ESAMI_SPEC", "DES_ESAME_SPECIALISTICO",
                   "DsVisiteEsamiSpecialistici", "EsamiSpecialistici", "ESAMI_SPECIALISTICI", TTabella::EsamiSpecialistici,
                   "C_ESAME_SPECIALISTICO", testi("DES_ESAME_SPECIALISTICO"));
    VisiteEsamiSpecialistici = specialistici.Query;
    DsVisiteEsamiSpecialistici = specialistici.Sorgente;
    EsamiSpecialistici = specialistici.Catalogo;

    // A parameterised query that feeds the exam information window. Its three parameters are set
    // by ParametriInfoEsami from the current exam row, and its last two arguments are always NULL.
    AziendeLavorVisiteEsamiCtrlParam =
        new Dataset(QStringLiteral("AziendeLavorVisiteEsamiCtrlParam"), Tran,
                    QStringLiteral("SELECT * FROM AZIENDE_LAVOR_VIS_ES_CTL_PARAM(:SIGLAAZIENDA, :C_LAVORATORE, :C_ESAME, NULL, NULL)"),
                    this);
    DsAziendeLavorVisiteEsamiCtrl = new DataSource(AziendeLavorVisiteEsamiCtrlParam, this);
    DsAziendeLavorVisiteEsamiCtrl->setObjectName(QStringLiteral("DsAziendeLavorVisiteEsamiCtrl"));
}

// Finds the list by its query pointer and throws logic_error if no list has it. The construction
// methods below depend on CreaListe having run first.
TfrmVisite::TListaVisita& TfrmVisite::ListaDella(const Dataset* Query)
{
    for (TListaVisita& lista : FListe)
        if (lista.Query == Query)
            return lista;
    throw std::logic_error("lista della visita sconosciuta");
}

// Puts the list's grid and its detail panel side by side in a new group, with an optional annex
// label above them. The detail panel is moved into the group. The list's Pannello is left for the
// caller to set.
QGroupBox* TfrmVisite::PannelloLista(TListaVisita& Lista, QWidget* Parent, const char* Nome, const char* Titolo,
                                     const char* Allegato, DbGrid*& Griglia_, const char* NomeGriglia, QGroupBox* Dettaglio)
{
    auto* gruppo = new QGroupBox(QString::fromUtf8(Titolo), Parent);
    gruppo->setObjectName(QString::fromLatin1(Nome));
    auto* colonna = new QVBoxLayout(gruppo);
    if (Allegato)
        colonna->addWidget(new QLabel(QString::fromUtf8(Allegato), gruppo));
    auto* affiancati = new QHBoxLayout;
    // Stretch 1 gives the grid row all the height left below the label.
    colonna->addLayout(affiancati, 1);
    Griglia_ = NuovaGriglia(gruppo, NomeGriglia, Lista.Sorgente);
    // The grid shows the list column of the first Testi entry, for example DES_LIMITAZIONE.
    ColonneGriglia(*Griglia_, {Lista.Testi.value(0).section(QLatin1Char('='), 1)});
    ImpostaGriglie({Griglia_});
    // The detail the wider, so that its lookup and memo show their texts.
    affiancati->addWidget(Griglia_, 2);
    Dettaglio->setParent(gruppo);
    affiancati->addWidget(Dettaglio, 3);
    Lista.Dettaglio = Dettaglio;
    return gruppo;
}

// The exam detail has no grid group, no new or import buttons, and no drop handling here. It does
// have result codes and an Info button as its first row.
void TfrmVisite::CreaDettaglioEsame(QWidget* Parent)
{
    TListaVisita& esami = ListaDella(VisiteEsami);
    pnlDettaglioEsame = PannelloDettaglio(esami, Parent, " Dettaglio esame", "LUEsame", "Esame", nullptr, "Esame", EsitiEsame);
    pnlDettaglioEsame->setObjectName(QStringLiteral("pnlDettaglioEsame"));
    esami.Dettaglio = pnlDettaglioEsame;
    LUEsame = qobject_cast<LookupCombo*>(esami.Lookup->control());
    btnInfoEsame = NuovoPulsante(pnlDettaglioEsame, "btnInfoEsame", "Info");
    // The cast relies on the panel's layout being the QFormLayout that PannelloDettaglio filled.
    static_cast<QFormLayout*>(pnlDettaglioEsame->layout())->insertRow(0, btnInfoEsame);
}

// Of the lists built in this file, only limitations and prescriptions are given a Pannello, which
// lets ListaDi, the drop filter and the focus rules find them. Drops are wired only after both
// panels exist, because Filtra reaches only existing children.
void TfrmVisite::CreaListeGiudizio(QWidget* Parent)
{
    TListaVisita& limitazioni = ListaDella(VisiteLimitazioni);
    pnlDettaglioLimitazione = PannelloDettaglio(limitazioni, Parent, " Dettaglio limitazione", "LULimitazione", "Limitazione",
                                                "Nuova", "Limitazione", {});
    pnlDettaglioLimitazione->setObjectName(QStringLiteral("pnlDettaglioLimitazione"));
    pnlLimitazioni = PannelloLista(limitazioni, Parent, "pnlLimitazioni", " Limitazioni", nullptr, GrigliaLimitazioni,
                                   "GrigliaLimitazioni", pnlDettaglioLimitazione);
    limitazioni.Pannello = pnlLimitazioni;

    TListaVisita& prescrizioni = ListaDella(VisitePrescrizioni);
    pnlDettaglioPrescrizione = PannelloDettaglio(prescrizioni, Parent, " Dettaglio prescrizione", "LUPrescrizione",
                                                 "Prescrizione", "Nuova", "Prescrizione", {});
    pnlDettaglioPrescrizione->setObjectName(QStringLiteral("pnlDettaglioPrescrizione"));
    pnlPrescrizioni = PannelloLista(prescrizioni, Parent, "pnlPrescrizioni", " Prescrizioni", nullptr, GrigliaPrescrizioni,
                                    "GrigliaPrescrizioni", pnlDettaglioPrescrizione);
    prescrizioni.Pannello = pnlPrescrizioni;
    GestisciTrascinamenti({pnlLimitazioni, pnlPrescrizioni}, true);
}

// The two hidden lists are built on tsAccertamenti. No Pannello is set for them, so ListaDi never
// matches them, and focus changes on their panels go to the laboratory handlers below.
void TfrmVisite::CreaListeNascoste()
{
    TListaVisita& sostanze = ListaDella(VisiteSostanzeChimiche);
    pnlEsamiLaboratorio = PannelloLista(
        sostanze, tsAccertamenti, "pnlEsamiLaboratorio", " Esami di laboratorio", "Allegato 1", GrigliaSostanzeChimiche,
        "GrigliaSostanzeChimiche",
        PannelloDettaglio(sostanze, tsAccertamenti, "Dettaglio esame di laboratorio", "LUSostanzaChimica", "Sostanza chimica",
                          "Nuova", "SostanzaChimica", EsitiLaboratorio));

    TListaVisita& specialistici = ListaDella(VisiteEsamiSpecialistici);
    pnlEsamiLaboratorioSpecialistici = PannelloLista(
        specialistici, tsAccertamenti, "pnlEsamiLaboratorioSpecialistici", " Esami di laboratorio (Specialistici)",
        "Allegato 3...8", GrigliaEsamiSpecialistici, "GrigliaEsamiSpecialistici",
        PannelloDettaglio(specialistici, tsAccertamenti, " Dettaglio esame specialistico", "LUEsameSpecialistico",
                          "Esame specialistico", "Nuovo", "EsameSpecialistico", EsitiLaboratorio));
    // Each grid is restored from the layout file named for it.
    CaricaGriglia(*GrigliaSostanzeChimiche, QStringLiteral("VisiteSostanzeChimiche.grd"));
    CaricaGriglia(*GrigliaEsamiSpecialistici, QStringLiteral("VisiteEsamiSpecialistici.grd"));
    // With false the shared filter has no form, so every drag over these panels is refused, even
    // over controls that accept drops.
    GestisciTrascinamenti({pnlEsamiLaboratorio, pnlEsamiLaboratorioSpecialistici}, false);
}

// ---- Drops ------------------------------------------------------------------------------------------

void TfrmVisite::GestisciTrascinamenti(std::initializer_list<QGroupBox*> Pannelli, bool Accetta)
{
    // One filter, owned by the form, serves all the panels given.
    auto* filtro = new TFiltroTrascinamenti(this, Accetta ? this : nullptr);
    for (QGroupBox* pannello : Pannelli)
        Filtra(pannello, filtro);
}

void TfrmVisite::RifiutaTrascinamenti(QWidget* Controllo)
{
    // The control is made a drop target only so that the drag events reach its refusing filter.
    Controllo->setAcceptDrops(true);
    Controllo->installEventFilter(new TFiltroTrascinamenti(Controllo, nullptr));
}

// Returns the first list whose Pannello is the control or contains it. A null control, and any
// list with no Pannello, never match.
const TfrmVisite::TListaVisita* TfrmVisite::ListaDi(QWidget* Controllo) const
{
    for (const TListaVisita& lista : FListe)
        if (Controllo && lista.Pannello && (Controllo == lista.Pannello || lista.Pannello->isAncestorOf(Controllo)))
            return &lista;
    return nullptr;
}

// A drag is accepted when three things hold: the control lies in a list's panel, the data decodes
// as a lookup-window row, and that row's type equals the list's Tipo. For example, a limitations
// row is refused over the prescriptions panel. The decoded values are not used here.
bool TfrmVisite::pnlLimitazioniDragOver(QWidget* Controllo, const QMimeData* Dati)
{
    const TListaVisita* lista = ListaDi(Controllo);
    int tipo = 0;
    QVariantMap valori;
    return lista && TfrmZoomBASE::LeggiRiga(Dati, tipo, valori) && tipo == lista->Tipo;
}

void TfrmVisite::pnlLimitazioniDragDrop(QWidget* Controllo, const QMimeData* Dati)
{
    const TListaVisita* lista = ListaDi(Controllo);
    int tipo = 0;
    QVariantMap valori;
    // The drag-over checks are repeated, so data that would be refused there inserts nothing here.
    if (!lista || !TfrmZoomBASE::LeggiRiga(Dati, tipo, valori) || tipo != lista->Tipo)
        return;
    try {
        // A pending edit is posted first. If that post throws, the catch below skips the insert.
        if (InModifica(lista->Sorgente))
            lista->Query->post();
        lista->Query->insert();
        // The new row is saved with the bars, which serve the list from now on: the form takes
        // the activation from the lookup window the row came from.
        AttivaDataSource(lista->Sorgente);
        GetMaster()->AttivaForm(this);
        // The dropped CODICE goes into the list's code column. Then, for each Testi pair,
        // "DESCRIZIONE=DES_LIMITAZIONE" copies the dropped DESCRIZIONE into DES_LIMITAZIONE, and
        // the extended text is copied the same way.
        lista->Query->fieldByName(lista->Codice)->setValue(valori.value(QStringLiteral("CODICE")).toInt());
        for (const QString& testo : lista->Testi)
            lista->Query->fieldByName(testo.section(QLatin1Char('='), 1))->setValue(valori.value(testo.section(QLatin1Char('='), 0, 0)));
    } catch (const std::exception& e) {
        // A row that could not be saved stays as typed, with its message already shown.
        qWarning("Rilascio nella lista %s: %s", qUtf8Printable(lista->Query->objectName()), e.what());
    }
}

// ---- Focus rules --------------------------------------------------------------------------------------

QWidget* TfrmVisite::PannelloFocusDi(QWidget* Controllo) const
{
    // List panels are searched before the visit's own panels. Any other control gives null.
    if (const TListaVisita* lista = ListaDi(Controllo))
        return lista->Pannello;
    for (QWidget* pannello : FPannelliVisita)
        if (Controllo && (Controllo == pannello || pannello->isAncestorOf(Controllo)))
            return pannello;
    return nullptr;
}

// Any panel that is neither a list's nor the specialist one, including the visit's own panels,
// ends here by making Ds active.
void TfrmVisite::IngressoPannello(QWidget* Pannello)
{
    if (ListaDi(Pannello))
        pnlLimitazioniEnter(Pannello);
    else if (Pannello == pnlEsamiLaboratorioSpecialistici)
        pnlEsamiLaboratorioSpecialisticiEnter();
    else
        pnlEsamiLaboratorioEnter();
}

// Returns false only when a list still has a row being edited, which keeps focus inside that list.
bool TfrmVisite::UscitaPannello(QWidget* Pannello)
{
    if (ListaDi(Pannello))
        return pnlLimitazioniExit(Pannello);
    if (Pannello == pnlEsamiLaboratorioSpecialistici)
        pnlEsamiLaboratorioSpecialisticiExit();
    return true;
}

void TfrmVisite::pnlEsamiLaboratorioEnter()
{
    AttivaDataSource(Ds);
}

void TfrmVisite::pnlEsamiLaboratorioSpecialisticiEnter()
{
    AttivaDataSource(Ds);
    // The hidden list keeps no focus: the spirometry panel passes it to its first control.
    pnlSpirometria->setFocus();
}

void TfrmVisite::pnlEsamiLaboratorioSpecialisticiExit()
{
    AttivaDataSource(Ds);
}

// While the visit itself is being edited, entering a list sends focus back to the judgment combo
// with a beep, and the list does not become active.
void TfrmVisite::pnlLimitazioniEnter(QWidget* Pannello)
{
    const TListaVisita* lista = ListaDi(Pannello);
    if (!lista)
        return;
    if (InModifica(Ds)) {
        // The visit is saved before its limitations and prescriptions are changed.
        AttivaDataSource(Ds);
        cboGiudizio->setFocus();
        UiServices::instance().beep();
    } else {
        AttivaDataSource(lista->Sorgente);
    }
}

// Leaving is refused while the list's row is being edited: focus returns to its lookup with a
// beep. Otherwise the visit becomes active again.
bool TfrmVisite::pnlLimitazioniExit(QWidget* Pannello)
{
    const TListaVisita* lista = ListaDi(Pannello);
    if (!lista)
        return true;
    if (InModifica(lista->Sorgente)) {
        AttivaDataSource(lista->Sorgente);
        lista->Lookup->control()->setFocus();
        UiServices::instance().beep();
        return false;
    }
    AttivaDataSource(Ds);
    return true;
}

// ---- Exams ----------------------------------------------------------------------------------------------

void TfrmVisite::VisiteEsamiNewRecord()
{
    // Called from the new-row handler after ESITO has its default, so a new exam row shows the
    // visit's worker and date.
    VisiteEsami->fieldByName(QStringLiteral("DES_LAVORATORE"))->setValue(Query->fieldByName(QStringLiteral("DES_LAVORATORE"))->value());
    VisiteEsami->fieldByName(QStringLiteral("DATA"))->setValue(Query->fieldByName(QStringLiteral("DATA"))->value());
}

// The Info button toggles the information window and reloads it. Any other sender opens the
// required-exams dialog for the current visit, and does nothing when there is no visit.
void TfrmVisite::btnInfoEsameClick(QObject* Sender)
{
    if (Sender == btnInfoEsame) {
        fltWinInfoEsami->setVisible(!fltWinInfoEsami->isVisible());
        // If the window has just been hidden, this returns at once without reading.
        ParametriInfoEsami();
        return;
    }
    if (!Query->isOpen() || Query->isEmpty())
        return;
    TdlgEsamiNecessari dialogo(this);
    dialogo.FormCreate();
    dialogo.MostraEsamiNecessari(Query->fieldByName(QStringLiteral("SIGLAAZIENDA"))->asString(),
                                 int(Query->fieldByName(QStringLiteral("C_LAVORATORE"))->asInteger()),
                                 int(Query->fieldByName(QStringLiteral("CODICE"))->asInteger()));
}

void TfrmVisite::ParametriInfoEsami()
{
    // Read only while the window shows: the exams list moves far more often than it is looked at.
    if (!fltWinInfoEsami->isVisible())
        return;
    // When the exam list is closed or has no current row, all three parameters are null.
    const bool riga = VisiteEsami->isOpen() && VisiteEsami->recNo() >= 0;
    Dataset* info = AziendeLavorVisiteEsamiCtrlParam;
    // The query is closed before its parameters change and then reopened with the new ones.
    info->close();
    for (const char* campo : {"SIGLAAZIENDA", "C_LAVORATORE", "C_ESAME"})
        info->setParam(QLatin1String(campo), riga ? VisiteEsami->fieldByName(QLatin1String(campo))->value() : QVariant());
    try {
        info->open();
    } catch (const fb::Error& errore) {
        QueryError(errore);
    }
}
