/*
 * Helpers shared by the archive forms. Factory functions build the usual widgets and bind each to
 * a field of a DataSource, and the page builders give every tab a heading of field panels above a
 * scrolling column of groups. Grid and drop-down columns come from strings of the form
 * "FIELD=width". Two event filters are parented to the object they serve and so die with it: one
 * keeps the user from changing tab while the form refuses, the other turns widgets into drop
 * targets ruled by a pair of callbacks. Other helpers position a form on a record, add a record
 * through the quick-insert wizard, copy a query for printing and read "KEY=value" text.
 */
#include "FunzioniArchivi.h"

#include "BasePageC.h"
#include "FunzioniCataloghi.h"
#include "HeaderBase.h"
#include "MasterBase.h"
#include "ScPanel.h"
#include "WizardInserimentoRapido.h"
#include "core/UiServices.h"
#include "db/AbstractDataset.h"
#include "db/DataSource.h"
#include "db/Dataset.h"
#include "db/ui/CodeComboBinder.h"
#include "db/ui/CodeComboDelegate.h"
#include "db/ui/DatasetModel.h"
#include "db/ui/DbGrid.h"
#include "db/ui/FieldPanel.h"
#include "db/ui/LineEditBinder.h"
#include "db/ui/LookupCombo.h"
#include "db/ui/LookupComboBinder.h"
#include "db/ui/MemoBinder.h"

#include <QComboBox>
#include <QDropEvent>
#include <QEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPixmap>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

// Stops the user's ways of changing page (a click on a tab, the keys, the mnemonics, the wheel)
// while the form says no.
class TFiltroPagine : public QObject {
public:
    // Parented to the tab widget, so it needs no deleting. It watches both the tab widget and its
    // bar: the bar gets the clicks, arrows, wheel and mnemonics, and the widget gets the Ctrl key
    // combinations.
    TFiltroPagine(QTabWidget& pagine, std::function<bool()> consenti)
        : QObject(&pagine), FBarra(pagine.tabBar()), FConsenti(std::move(consenti))
    {
        pagine.installEventFilter(this);
        FBarra->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The bar is kept from the start: events still arrive while the pages are being destroyed.
        QTabBar* barra = FBarra;
        // True only when the event would move to another page. Any other event passes without
        // asking the form.
        bool cambio = false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (watched == barra) {
                // tabAt gives -1 off every tab, and a click on the tab already shown changes
                // nothing. With page 1 current, a click on tab 2 gives 2, so it counts as a
                // change.
                const int pagina = barra->tabAt(static_cast<QMouseEvent*>(event)->position().toPoint());
                cambio = pagina >= 0 && pagina != barra->currentIndex();
            }
            break;
        case QEvent::Wheel:
        case QEvent::Shortcut:
            // On the bar, a Shortcut is a tab's mnemonic and the wheel steps through the tabs.
            cambio = watched == barra;
            break;
        case QEvent::KeyPress: {
            const auto* tasto = static_cast<QKeyEvent*>(event);
            const bool ctrl = tasto->modifiers() & Qt::ControlModifier;
            // The arrows, Home and End count only on the bar. The Ctrl combinations below count on
            // either object.
            if (watched == barra)
                cambio = tasto->key() == Qt::Key_Left || tasto->key() == Qt::Key_Right || tasto->key() == Qt::Key_Up
                         || tasto->key() == Qt::Key_Down || tasto->key() == Qt::Key_Home || tasto->key() == Qt::Key_End;
            cambio = cambio || (ctrl && (tasto->key() == Qt::Key_Tab || tasto->key() == Qt::Key_Backtab
                                         || tasto->key() == Qt::Key_PageUp || tasto->key() == Qt::Key_PageDown));
            break;
        }
        default:
            break;
        }
        // Returning true swallows the event. FConsenti is asked only when a change is about to
        // happen.
        return cambio && !FConsenti();
    }

private:
    QTabBar* FBarra;
    std::function<bool()> FConsenti;
};

} // namespace

// Each field gives one entry. For example, "DATA" becomes "DATA=DATA;DATA DESC".
QStringList VociOrdinamento(const QStringList& Campi)
{
    QStringList voci;
    for (const QString& campo : Campi)
        voci << campo + QLatin1Char('=') + campo + QLatin1Char(';') + campo + QStringLiteral(" DESC");
    return voci;
}

const QList<QPair<QString, QString>>& CodiciPeriodicita()
{
    // A function-local static is built once on the first call and shared after that. The pairs
    // keep the order written here.
    static const QList<QPair<QString, QString>> codici = {
        {QStringLiteral("UT"), QStringLiteral("Primo controllo e su richiesta")},
        {QStringLiteral("AO"), QStringLiteral("All'occorrenza")},
        {QStringLiteral("GG"), QStringLiteral("Giorni")},
        {QStringLiteral("SS"), QStringLiteral("Settimane")},
        {QStringLiteral("MM"), QStringLiteral("Mesi")},
        {QStringLiteral("AA"), QStringLiteral("Anni")},
    };
    return codici;
}

// An entry without "=width" has an empty width, and toInt turns that into 0, so that column keeps
// the grid's own width. For example, "SESSO=50" shows SESSO at 50 and "NOMINATIVO" keeps its
// default. The columns are set before the widths so that index i matches entry i.
void ColonneGriglia(DbGrid& Griglia, const QStringList& Colonne)
{
    QStringList campi;
    for (const QString& colonna : Colonne)
        campi << colonna.section(QLatin1Char('='), 0, 0);
    Griglia.datasetModel()->setColumns(campi);
    for (int i = 0; i < Colonne.size(); ++i)
        if (const int larghezza = Colonne[i].section(QLatin1Char('='), 1).toInt(); larghezza > 0)
            Griglia.setColumnWidth(i, larghezza);
}

void MostraImmagine(QLabel& Immagine, const QString& Percorso, bool Ridimensiona)
{
    // Clearing first means an empty path, a missing file or one that fails to load leaves the
    // label blank instead of showing the previous picture.
    Immagine.clear();
    Immagine.setScaledContents(Ridimensiona);
    Immagine.setAlignment(Qt::AlignCenter);
    QPixmap figura;
    if (!Percorso.isEmpty() && QFileInfo(Percorso).isFile() && figura.load(Percorso))
        Immagine.setPixmap(figura);
}

void ScegliImmagine(DataSource& Sorgente, const QString& Campo, const QString& Domanda, const QString& Titolo,
                    const QString& Cartella)
{
    AbstractDataset* dati = Sorgente.dataset();
    // Does nothing unless the record is being edited or inserted, because the field is written
    // directly.
    if (!dati || (dati->state() != DatasetState::Edit && dati->state() != DatasetState::Insert))
        return;
    Field* campo = dati->fieldByName(Campo);
    UiServices& ui = UiServices::instance();
    // An empty Cartella opens the dialog in the folder of the file already stored in the field.
    const QString file = ui.openFileName(Titolo, Cartella.isEmpty() ? QFileInfo(campo->asString()).absolutePath() : Cartella,
                                         QStringLiteral("Immagini (*.bmp *.jpg *.jpeg *.png *.gif);;Tutti i file (*)"));
    if (!file.isEmpty())
        campo->setValue(QFileInfo(file).absoluteFilePath());
    else if (!campo->asString().isEmpty() && ui.question(Domanda) == UiButton::Yes)
        campo->clear();
}

void ColonnaPeriodicita(DbGrid& Griglia)
{
    // A single delegate is kept per grid, found by its object name among the grid's direct
    // children. Only the first call creates it.
    auto* delegato = Griglia.findChild<CodeComboDelegate*>(QStringLiteral("PeriodicitaGriglia"), Qt::FindDirectChildrenOnly);
    if (!delegato) {
        delegato = new CodeComboDelegate(CodiciPeriodicita(), &Griglia);
        delegato->setObjectName(QStringLiteral("PeriodicitaGriglia"));
    }
    // A layout may have moved the column since the last time.
    for (int c = 0; c < Griglia.datasetModel()->columnCount(); ++c)
        if (Griglia.itemDelegateForColumn(c) == delegato)
            Griglia.setItemDelegateForColumn(c, nullptr);
    // The delegate goes only on the column of TIPOPERIODICITA. A grid without that field, or
    // without a dataset, is left with no periodicity delegate.
    AbstractDataset* dati = Griglia.datasetModel()->dataset();
    if (const Field* periodicita = dati ? dati->findField(QStringLiteral("TIPOPERIODICITA")) : nullptr)
        if (const int colonna = Griglia.datasetModel()->columnOf(periodicita); colonna >= 0)
            Griglia.setItemDelegateForColumn(colonna, delegato);
}

void ControllaCambioPagina(QTabWidget& Pagine, std::function<bool()> Consenti)
{
    // The filter belongs to Pagine as its QObject parent, so nothing holds or frees it here.
    new TFiltroPagine(Pagine, std::move(Consenti));
}

void ColonneLavoratori(LookupComboBinder& Lookup)
{
    Dataset* lavoratori = Lookup.lookup();
    lavoratori->whenFieldsReady(&Lookup, [lavoratori] {
        TitoliCampi(*lavoratori, {{"NOMINATIVO", "Lavoratore"}, {"SESSO", "Sesso"}, {"DATANASCITA", "Data nascita"}, {"NOTEBREVI", "Note"}});
    });
    // Uses the same "FIELD=width" form that ColonneGriglia reads.
    Lookup.setDropDownColumns(ColonneTendinaLavoratori());
}

QStringList ColonneTendinaAziende()
{
    return {QStringLiteral("SIGLAUTENTE=100"), QStringLiteral("RAGIONESOCIALE"), QStringLiteral("DES_COMUNE=200")};
}

QStringList ColonneTendinaLavoratori()
{
    return {QStringLiteral("NOMINATIVO"), QStringLiteral("SESSO=50"), QStringLiteral("DATANASCITA=90"), QStringLiteral("NOTEBREVI")};
}

void PosizionaScheda(TfrmBasePageC* Form, const QString& Chiavi, const QVariantList& Valori)
{
    if (!Form)
        return;
    // While the form is in the middle of an operation, the cursor is left where it is and the user
    // is warned.
    if (!Form->NessunaModifica()) {
        UiServices::instance().warning(QStringLiteral("La schermata è occupata da un'operazione sulle registrazioni."));
        return;
    }
    // On a match the details page is shown. A miss only beeps and leaves the form as it was.
    if (Form->Query->locate(Chiavi, Valori))
        Form->PageC->setCurrentWidget(Form->tsDettagli);
    else
        UiServices::instance().beep();
}

int InserimentoRapido(TTabella::Numero Tipo)
{
    TfrmWizardInserimentoRapido wizard;
    QString codice;
    // Gives 0 when the wizard returns false or the code is not a number, because toInt yields 0 on
    // failure.
    return wizard.Inserisci(Tipo, codice) ? codice.toInt() : 0;
}

void NuovoInLookup(TTabella::Numero Tipo, LookupComboBinder& Lookup, const DataSource& Sorgente)
{
    const int codice = InserimentoRapido(Tipo);
    // 0 or less means nothing was added.
    if (codice <= 0)
        return;
    // Refreshing the lookup lets the new record appear in the list. The current value is set only
    // while Sorgente is editing or inserting, so a form that is only browsing keeps its value.
    Lookup.lookup()->refresh();
    if (Sorgente.state() == DatasetState::Edit || Sorgente.state() == DatasetState::Insert)
        Lookup.positionOn(codice);
}

bool InModifica(const DataSource* Sorgente)
{
    // A null source counts as Inactive, so both helpers return false for it. InModifica also
    // counts Delete, while InScrittura does not.
    const DatasetState s = Sorgente ? Sorgente->state() : DatasetState::Inactive;
    return s == DatasetState::Edit || s == DatasetState::Insert || s == DatasetState::Delete;
}

bool InScrittura(const DataSource* Sorgente)
{
    const DatasetState s = Sorgente ? Sorgente->state() : DatasetState::Inactive;
    return s == DatasetState::Edit || s == DatasetState::Insert;
}

AbstractDataset* CopiaPerStampa(const Dataset& Origine, Dataset& Stampa)
{
    // Only the query text and its parameters are copied, never the rows. The SQL is replaced only
    // when it differs.
    const DatasetSnapshot copia = Origine.snapshot();
    if (Stampa.sql() != copia.sql)
        Stampa.setSql(copia.sql);
    for (int i = 0; i < copia.paramNames.size(); ++i)
        Stampa.setParam(copia.paramNames[i], copia.paramValues.value(i));
    return &Stampa;
}

QHash<QString, QString> ChiaviAppunto(const QString& Dati)
{
    QHash<QString, QString> chiavi;
    // Lines without "=", or starting with it, are skipped, and a later duplicate key overwrites an
    // earlier one. Keys are trimmed and upper-cased, and trimming also drops a trailing "\r". For
    // example, " codice = 12\r" gives "CODICE" → "12".
    for (const QString& riga : Dati.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (const qsizetype uguale = riga.indexOf(QLatin1Char('=')); uguale > 0)
            chiavi.insert(riga.left(uguale).trimmed().toUpper(), riga.mid(uguale + 1).trimmed());
    return chiavi;
}

bool TrovaUguale(AbstractDataset& Dati, const QStringList& Campi, const QStringList& Valori)
{
    // Scans from the first row and compares exact strings. The cursor stays on the match, or past
    // the last row when there is none. Valori needs at least as many entries as Campi. An empty
    // Campi matches the first row of a dataset that is not empty.
    for (Dati.first(); !Dati.eof(); Dati.next()) {
        bool uguale = true;
        for (int i = 0; i < Campi.size() && uguale; ++i)
            uguale = Dati.fieldByName(Campi[i])->asString() == Valori[i];
        if (uguale)
            return true;
    }
    return false;
}

void CopiaRiga(const AbstractDataset& Origine, AbstractDataset& Destinazione, const char* Esclusi)
{
    // A false result becomes an exception, so the caller's flow stops instead of going on with a
    // half-copied row.
    if (!FormMaster()->CopiaCampi(Origine, Destinazione, QString::fromLatin1(Esclusi)))
        throw std::runtime_error("copia dei campi non riuscita");
}

QToolButton* NuovoPulsante(QWidget* Parent, const char* Nome, const char* Testo)
{
    auto* b = new QToolButton(Parent);
    b->setObjectName(QString::fromLatin1(Nome));
    b->setText(QString::fromUtf8(Testo));
    return b;
}

QGroupBox* NuovoGruppo(QWidget* Parent, const char* Titolo, QFormLayout*& Campi)
{
    auto* g = new QGroupBox(QString::fromUtf8(Titolo), Parent);
    Campi = new QFormLayout(g);
    return g;
}

QLineEdit* NuovoEdit(QWidget* Parent, DataSource* Sorgente, const char* Campo)
{
    auto* e = new QLineEdit(Parent);
    // The name is "e" followed by the field, so "DATA" gives "eDATA".
    e->setObjectName(QStringLiteral("e") + QLatin1String(Campo));
    new LineEditBinder(e, Sorgente, QLatin1String(Campo));
    return e;
}

LookupCombo* NuovoCombo(QWidget* Parent, const char* Nome)
{
    auto* c = new LookupCombo(Parent);
    c->setObjectName(QString::fromLatin1(Nome));
    return c;
}

QPlainTextEdit* NuovoMemo(QWidget* Parent, DataSource* Sorgente, const char* Nome, const char* Campo)
{
    auto* m = new QPlainTextEdit(Parent);
    m->setObjectName(QString::fromLatin1(Nome));
    new MemoBinder(m, Sorgente, QLatin1String(Campo));
    return m;
}

QComboBox* NuovaPeriodicita(QWidget* Parent, DataSource* Sorgente, const char* Campo)
{
    auto* c = new QComboBox(Parent);
    // The name is "cb" followed by the field, and the combo offers the CodiciPeriodicita pairs.
    c->setObjectName(QStringLiteral("cb") + QLatin1String(Campo));
    new CodeComboBinder(c, Sorgente, QLatin1String(Campo), CodiciPeriodicita());
    return c;
}

DbGrid* NuovaGriglia(QWidget* Parent, const char* Nome, DataSource* Sorgente)
{
    auto* g = new DbGrid(Parent);
    g->setObjectName(QString::fromLatin1(Nome));
    g->setDataSource(Sorgente);
    return g;
}

QWidget* Affiancati(QWidget* Parent, std::initializer_list<QWidget*> Elementi)
{
    auto* r = new QWidget(Parent);
    auto* l = new QHBoxLayout(r);
    l->setContentsMargins(0, 0, 0, 0);
    QWidget* prima = nullptr;
    for (QWidget* w : Elementi) {
        // Each widget is moved into the row. Tool buttons keep their own width, while the other
        // widgets share the rest through stretch factor 1.
        w->setParent(r);
        l->addWidget(w, qobject_cast<QToolButton*>(w) ? 0 : 1);
        // Tab goes along the row as it reads, whichever was made first.
        if (prima)
            QWidget::setTabOrder(prima, w);
        prima = w;
    }
    return r;
}

QVBoxLayout* ColonnaDettagli(TScrollPanel* Pannello, QWidget*& Colonna)
{
    // The column fills the scroll panel's contents, and its object name lets it be found there.
    Colonna = new QWidget(Pannello->Contents());
    Colonna->setObjectName(QStringLiteral("pnlColonnaDettagli"));
    Vcl::SetAlign(Colonna, Vcl::alClient);
    return new QVBoxLayout(Colonna);
}

QVBoxLayout* NuovaPagina(TfrmBasePageC* Form, QWidget*& Pagina, const char* Nome, const char* Titolo,
                         const QStringList& Intestazione)
{
    // The tab is added first, then the heading and scrolling column are built inside it.
    Pagina = PaginaVuota(Form, Nome, Titolo);
    return ColonnaPagina(Form, Pagina, Intestazione);
}

QWidget* PaginaVuota(TfrmBasePageC* Form, const char* Nome, const char* Titolo)
{
    auto* pagina = new QWidget(Form->PageC);
    pagina->setObjectName(QString::fromLatin1(Nome));
    Form->PageC->addTab(pagina, QString::fromUtf8(Titolo));
    return pagina;
}

QVBoxLayout* ColonnaPagina(TfrmBasePageC* Form, QWidget* Pagina, const QStringList& Intestazione)
{
    auto* pagina = new QVBoxLayout(Pagina);
    auto* intestazione = new QWidget(Pagina);
    intestazione->setObjectName(QStringLiteral("pnlIntestazione"));
    auto* riga = new QHBoxLayout(intestazione);
    riga->setContentsMargins(0, 0, 0, 0);
    // No stretch factors: each field takes the width of its value, a long one giving way first.
    for (const QString& campo : Intestazione)
        riga->addWidget(new FieldPanel(Form->Ds, campo, intestazione));
    pagina->addWidget(intestazione);
    // A page with no heading fields hides the heading, which takes no room.
    intestazione->setVisible(!Intestazione.isEmpty());
    // The heading stays in sight; what is below scrolls when the form is smaller than the page.
    auto* pannello = new TScrollPanel(Pagina);
    pannello->setObjectName(QStringLiteral("ScrollPanel") + Pagina->objectName());
    pannello->SetBevelOuter(Vcl::bvNone);
    // Stretch factor 1 gives the scroll panel all the height the heading leaves.
    pagina->addWidget(pannello, 1);
    QWidget* colonna = nullptr;
    QVBoxLayout* gruppi = ColonnaDettagli(pannello, colonna);
    gruppi->setContentsMargins(0, 0, 0, 0);
    return gruppi;
}

QWidget* IntestazionePagina(const QWidget* Pagina)
{
    // Gives null for a page that ColonnaPagina did not build.
    return Pagina->findChild<QWidget*>(QStringLiteral("pnlIntestazione"), Qt::FindDirectChildrenOnly);
}

bool GrigliaZoom(const QObject* Sorgente, int Tipo)
{
    // The lookup forms carry their kind in "Quale".
    const auto* griglia = qobject_cast<const DbGrid*>(Sorgente);
    if (!griglia)
        return false;
    // The nearest ancestor that has "Quale" decides the answer. Ancestors further up are never
    // looked at.
    for (const QObject* o = griglia->parent(); o; o = o->parent())
        if (o->property("Quale").isValid())
            return o->property("Quale").toInt() == Tipo;
    return false;
}

namespace {

// One instance serves every target given to BersagliTrascinamento, so all the targets share a
// single rule and a single drop action.
class TBersagliTrascinamento : public QObject {
public:
    TBersagliTrascinamento(QObject* proprietario, std::function<bool(QObject*)> regola, std::function<void(QObject*)> rilascio)
        : QObject(proprietario), FRegola(std::move(regola)), FRilascio(std::move(rilascio)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type tipo = event->type();
        if (tipo != QEvent::DragEnter && tipo != QEvent::DragMove && tipo != QEvent::Drop)
            return QObject::eventFilter(watched, event);
        auto* evento = static_cast<QDropEvent*>(event);
        // A refused source is ignored and the event is swallowed, so the target's own drag
        // handling cannot accept it either.
        if (!FRegola(evento->source())) {
            evento->ignore();
            return true;
        }
        evento->acceptProposedAction();
        // DragEnter and DragMove only accept. FRilascio runs once, on the Drop.
        if (tipo == QEvent::Drop)
            FRilascio(evento->source());
        return true;
    }

private:
    std::function<bool(QObject*)> FRegola;
    std::function<void(QObject*)> FRilascio;
};

} // namespace

void BersagliTrascinamento(QObject* Proprietario, std::initializer_list<QWidget*> Bersagli,
                           std::function<bool(QObject* Sorgente)> Regola, std::function<void(QObject* Sorgente)> Rilascio)
{
    // The filter is a child of Proprietario and lives as long as it does. The targets only point
    // to it.
    auto* filtro = new TBersagliTrascinamento(Proprietario, std::move(Regola), std::move(Rilascio));
    for (QWidget* bersaglio : Bersagli) {
        // Without setAcceptDrops the target would not receive drag events, so the filter would
        // never see them.
        bersaglio->setAcceptDrops(true);
        bersaglio->installEventFilter(filtro);
    }
}

bool FormatoImporti(AbstractDataset& Dati)
{
    bool cambiato = false;
    for (int i = 0; i < Dati.fieldCount(); ++i) {
        Field* f = Dati.field(i);
        // Only two-decimal BCD or currency fields that have no display format yet get the pattern.
        // A format already set is kept.
        if ((f->type() == FieldType::Bcd || f->type() == FieldType::Currency) && f->scale() == 2 && f->displayFormat.isEmpty()) {
            f->displayFormat = QStringLiteral("#,##0.00");
            cambiato = true;
        }
    }
    // True when at least one field received the format.
    return cambiato;
}
