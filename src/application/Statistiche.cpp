/*
 * Builds the filter bar shared by the summaries: a period combo whose choice sets the two date
 * pickers, a company lookup, and a totals row under the grid bound to the count query. Every
 * filter change closes and re-prepares Query, which empties the grid. Only btnVisualizzaClick
 * opens Query again, and at that point the subclass's beforeOpen handler reads the filters into
 * the parameters. TSceltaLookup wraps each lookup combo and keeps its dataset on the chosen row,
 * so the parameters can read fields from it.
 */
#include "Statistiche.h"

#include "FunzioniArchivi.h"
#include "FunzioniCataloghi.h"
#include "MasterBase.h"
#include "Utilita.h"
#include "core/DatePicker.h"
#include "core/Formats.h"
#include "core/WallClock.h"
#include "db/DataSource.h"
#include "db/Dataset.h"
#include "db/ui/FieldPanel.h"
#include "db/ui/LookupCombo.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

// The object is parented to the combo, so each filter's combo can be reached as the parent of its
// TSceltaLookup; the constructors rely on this with static_cast.
TSceltaLookup::TSceltaLookup(LookupCombo* Combo, Dataset* Lookup, const QString& Campo)
    : QObject(Combo), FCombo(Combo), FLookup(Lookup), FCampo(Campo)
{
    // Index 0 stays the empty entry, meaning no choice; real rows start at 1 and carry the
    // lookup's record number as item data.
    FCombo->addItem(QString());
    connect(FCombo, &LookupCombo::aboutToPopup, this, &TSceltaLookup::Ricarica);
    // Picking the empty entry leaves the lookup on its current row but still emits Cambiata, so
    // clearing a filter empties the grid too.
    connect(FCombo, &QComboBox::activated, this, [this](int indice) {
        if (indice > 0)
            FLookup->setRecNo(FCombo->itemData(indice).toInt());
        emit Cambiata();
    });
}

bool TSceltaLookup::Scelta() const
{
    return FCombo->currentIndex() > 0;
}

QString TSceltaLookup::Testo() const
{
    return Scelta() ? FCombo->currentText() : QString();
}

void TSceltaLookup::Svuota()
{
    FCombo->setCurrentIndex(0);
}

void TSceltaLookup::Ricarica()
{
    // Reading the lookup again on each drop-down shows rows added elsewhere since the last look.
    const QString scelto = Testo();
    FLookup->close();
    FLookup->open();
    FLookup->fetchAll();
    FCombo->fill(*FLookup, FCampo, true);
    // The choice stays when its row is still there, and the lookup on it.
    const int indice = scelto.isEmpty() ? 0 : std::max(0, FCombo->findText(scelto));
    // findText gives -1 for a row that is gone, and max turns that into 0, meaning no choice.
    // setCurrentIndex does not emit activated, so dropping the choice here emits no Cambiata.
    FCombo->setCurrentIndex(indice);
    if (indice > 0)
        FLookup->setRecNo(FCombo->itemData(indice).toInt());
}

TfrmStatistiche::TfrmStatistiche(QWidget* parent, bool Futuro, const QStringList& Voci)
    : TfrmStatisticheBASE(parent), FFuturo(Futuro)
{
    // Clienti is ordered by the user-typed sigla, its only ordering item.
    Clienti = new Dataset(QStringLiteral("Clienti"), Tran, QStringLiteral("SELECT *\nFROM AZIENDE"), this);
    Clienti->setOrderingItems(VociOrdinamento({QStringLiteral("SIGLAUTENTE")}));
    Clienti->setOrderingItemNo(1);
    DsClienti = new DataSource(Clienti, this);
    DsClienti->setObjectName(QStringLiteral("DsClienti"));
    ValoriDefault = new Dataset(QStringLiteral("ValoriDefault"), Tran, QStringLiteral("SELECT *\nFROM VALORIDEFAULT"), this);
    DsTotali = new DataSource(qryTotali, this);
    DsTotali->setObjectName(QStringLiteral("DsTotali"));

    Periodo = new QLabel(QStringLiteral("Periodo"), pnlFiltriCorpo);
    Periodo->setObjectName(QStringLiteral("Periodo"));
    cboPeriodo = new QComboBox(pnlFiltriCorpo);
    cboPeriodo->setObjectName(QStringLiteral("cboPeriodo"));
    // With three Voci the combo has four items, and index 3 is "Data libera"; cboPeriodoChange
    // relies on that count.
    cboPeriodo->addItems(Voci + QStringList{QStringLiteral("Data libera")});
    Periodo->setBuddy(cboPeriodo);
    TfrmStatisticheBASE::AggiungiFiltro(Periodo, cboPeriodo);
    auto data = [this](const char* nome) {
        auto* d = new DatePicker(pnlFiltriCorpo);
        d->setObjectName(QString::fromLatin1(nome));
        // Any date edit empties the grid through LUAziendaChange.
        connect(d, &QDateEdit::dateChanged, this, &TfrmStatistiche::LUAziendaChange);
        return d;
    };
    dtpDal = data("dtpDal");
    Label1 = new QLabel(QStringLiteral("Dal"), pnlFiltriCorpo);
    Label1->setObjectName(QStringLiteral("Label1"));
    TfrmStatisticheBASE::AggiungiFiltro(Label1, dtpDal);
    dtpAl = data("dtpAl");
    Label2 = new QLabel(QStringLiteral("Al"), pnlFiltriCorpo);
    Label2->setObjectName(QStringLiteral("Label2"));
    TfrmStatisticheBASE::AggiungiFiltro(Label2, dtpAl);
    SceltaAzienda = NuovaScelta("LUAzienda", QStringLiteral("Azienda"), Clienti, QStringLiteral("SIGLAUTENTE"), ColonneTendinaAziende());
    LUAzienda = static_cast<LookupCombo*>(SceltaAzienda->parent());

    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto* totali = new QHBoxLayout(Panel2);
    totali->setContentsMargins(4, 2, 4, 2);
    totali->addStretch();
    // Panel2 sits just above the status bar; the stretch added first pushes every total added
    // later to the right.
    LayoutForm()->insertWidget(LayoutForm()->indexOf(FriendlyStatusBar1), Panel2);

    connect(cboPeriodo, &QComboBox::currentIndexChanged, this, &TfrmStatistiche::cboPeriodoChange);
    connect(btnVisualizza, &QPushButton::clicked, this, &TfrmStatistiche::btnVisualizzaClick);
}

QLabel* TfrmStatistiche::AggiungiFiltro(const QString& Etichetta, QWidget* Controllo)
{
    auto* etichetta = new QLabel(Etichetta, pnlFiltriCorpo);
    etichetta->setBuddy(Controllo);
    TfrmStatisticheBASE::AggiungiFiltro(etichetta, Controllo);
    return etichetta;
}

TSceltaLookup* TfrmStatistiche::NuovaScelta(const char* Nome, const QString& Etichetta, Dataset* Lookup, const QString& Campo,
                                            const QStringList& Colonne)
{
    auto* combo = NuovoCombo(pnlFiltriCorpo, Nome);
    if (!Colonne.isEmpty())
        combo->setDropDownColumns(Colonne);
    combo->setMinimumWidth(120);
    AggiungiFiltro(Etichetta, combo);
    auto* scelta = new TSceltaLookup(combo, Lookup, Campo);
    connect(scelta, &TSceltaLookup::Cambiata, this, &TfrmStatistiche::LUAziendaChange);
    return scelta;
}

QLabel* TfrmStatistiche::AggiungiTotale(const char* Nome, const QString& Etichetta, const char* Campo)
{
    auto* riga = static_cast<QHBoxLayout*>(Panel2->layout());
    // The FieldPanel reads Campo from DsTotali, the count query's source. It is handed back as a
    // QLabel, so subclasses can read its text for printing.
    auto* valore = new FieldPanel(DsTotali, QLatin1String(Campo), Panel2);
    valore->setObjectName(QLatin1String(Nome));
    valore->setMinimumWidth(100);
    valore->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    riga->addWidget(new QLabel(Etichetta, Panel2));
    riga->addWidget(valore);
    return valore;
}

void TfrmStatistiche::FormCreate()
{
    dtpDal->setDate(WallClock::today());
    dtpAl->setDate(WallClock::today());
    // cboPeriodoChange runs here before Query is prepared, so its LUAziendaChange stops at the
    // guard and only the dates and enabled states are set.
    cboPeriodo->setCurrentIndex(0);
    cboPeriodoChange();
    TfrmStatisticheBASE::FormCreate();
    RegistraQuery(Clienti, TTabella::Aziende);
    // These are opened after the base FormCreate and after Clienti is registered; subclasses
    // change the list through DaAprire.
    for (Dataset* q : DaAprire())
        q->open();
    TitoliCampi(*Clienti, {{"SIGLAUTENTE", "Sigla"}, {"RAGIONESOCIALE", "Ragione sociale"}, {"DES_COMUNE", "Comune"}});
    // Query is prepared last, and from then on LUAziendaChange empties the grid.
    Query->prepare();
    FormatoImporti(*Query);
}

QWidget* TfrmStatistiche::PrimoControllo()
{
    return cboPeriodo;
}

void TfrmStatistiche::cboPeriodoChange()
{
    // These are the months for items 0 to 2. Example: with Futuro false and item 1, Dal becomes
    // today minus 3 months and Al today; with Futuro true, Dal is today and Al is today plus 3
    // months.
    static const int Mesi[] = {1, 3, 6};
    const int voce = cboPeriodo->currentIndex();
    const QDate oggi = WallClock::today();
    {
        // The grid is emptied once, below.
        const QSignalBlocker dal(dtpDal);
        const QSignalBlocker al(dtpAl);
        if (voce >= 0 && voce < 3) {
            dtpDal->setDate(FFuturo ? oggi : Utilita::SottraiMesi(Mesi[voce], oggi));
            dtpAl->setDate(FFuturo ? Utilita::AggiungiMesi(Mesi[voce], oggi) : oggi);
        } else if (voce == 3) {
            dtpDal->setDate(oggi);
            dtpAl->setDate(oggi);
        }
    }
    // The pickers can be edited only on the last item; an index of -1 leaves the dates untouched.
    const bool libera = voce == cboPeriodo->count() - 1;
    dtpDal->setEnabled(libera);
    dtpAl->setEnabled(libera);
    LUAziendaChange();
}

void TfrmStatistiche::LUAziendaChange()
{
    // Before FormCreate prepares Query there is nothing to empty.
    if (!Query->isPrepared())
        return;
    // Closing and preparing again leaves the grid empty, with Query ready for the next open.
    Query->close();
    Query->prepare();
}

void TfrmStatistiche::btnVisualizzaClick()
{
    // Reopening fires the subclass's beforeOpen handler, which reads the current filters into the
    // parameters.
    Query->close();
    Query->open();
}

QVariant TfrmStatistiche::SiglaScelta() const
{
    // The value is the archive key SIGLA of the row the company lookup was moved to, not the
    // SIGLAUTENTE shown in the combo; NULL leaves the procedures' company parameter empty.
    return SceltaAzienda->Scelta() ? Clienti->fieldByName(QStringLiteral("SIGLA"))->value() : QVariant();
}

QString TfrmStatistiche::DataTesto(const QDateEdit* Data) const
{
    // This day/month/year text is used in the print titles.
    return Data->date().toString(QStringLiteral("dd/MM/yyyy"));
}

void TfrmStatistiche::AggiornaNumeroRighe()
{
    TfrmStatisticheBASE::AggiornaNumeroRighe();
    // The totals' fields exist from their first count on: that one is shown again with the format.
    if (qryTotali->isOpen() && FormatoImporti(*qryTotali))
        qryTotali->refresh();
}

AbstractDataset* TfrmStatistiche::DatasetStampa()
{
    // Printing reads qryStampa, loaded with Query's current snapshot.
    qryStampa->setSnapshot(Query->snapshot());
    return qryStampa;
}
