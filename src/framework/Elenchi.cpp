/*
 * Builds the widgets that list forms share and runs their row count and similarity search.
 * CreaPannelliElenco creates the bars, filter notice, search panel, grid and status bar, each
 * parented to Form and given an object name, and leaves their layout to the form. CreaPagineElenco
 * must come after it: it extends the search panel that CreaPannelliElenco built and moves that
 * panel and the grid into the list page. ContaRighe and RicercaLike work on an open Dataset's
 * statement, parameters and where clause.
 */
#include "Elenchi.h"

#include "db/DataSource.h"
#include "db/Dataset.h"
#include "db/ui/DbGrid.h"
#include "db/ui/IncSearch.h"
#include "db/ui/NavigationBar.h"
#include "db/ui/SearchBar.h"
#include "db/ui/UpdateBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Backslashes are escaped first, so the backslashes added before % and _ are not doubled again.
// Example: "50%_a" becomes "50\%_a", then "50\%\_a", and is returned as "%50\%\_a%", which matches
// the ESCAPE character RicercaLike declares.
QString TestoLike(const QString& testo)
{
    QString t = testo;
    t.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    t.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    t.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return QLatin1Char('%') + t + QLatin1Char('%');
}

// The same name is written into the where clause and used to set the parameter, so the two always
// agree.
const char* const ParametroLike = "QV_RICERCALIKE";

QWidget* Pannello(QWidget* parent, const char* nome)
{
    auto* w = new QWidget(parent);
    w->setObjectName(QString::fromLatin1(nome));
    return w;
}

template <class T>
T* Componente(T* componente, const char* nome)
{
    componente->setObjectName(QString::fromLatin1(nome));
    return componente;
}

QToolButton* Pulsante(QWidget* parent, const char* nome, const QString& testo, const QString& suggerimento = {})
{
    auto* b = Componente(new QToolButton(parent), nome);
    b->setText(testo);
    b->setToolTip(suggerimento);
    return b;
}

} // namespace

// A closed Query gives an empty string and no other dataset is touched. qryStampa gets the full
// statement, while qryTotali gets the count form of the same statement.
QString ContaRighe(Dataset& Query, Dataset& qryTotali, Dataset& qryStampa)
{
    if (!Query.isOpen())
        return {};
    qryTotali.close();
    const DatasetSnapshot copia = Query.snapshot();
    qryStampa.setSql(copia.sql);
    qryTotali.setSql(copia.countSql());
    // paramNames and paramValues are parallel lists, copied pair by pair by index.
    for (qsizetype i = 0; i < copia.paramNames.size(); ++i)
        qryTotali.setParam(copia.paramNames[i], copia.paramValues[i]);
    qryTotali.open();
    // With no field or no row the answer is an empty string, not "0".
    const QString righe = qryTotali.fieldCount() > 0 && !qryTotali.isEmpty() ? qryTotali.field(0)->asString() : QString();
    qryTotali.close();
    return righe;
}

// Any earlier search's condition is cleared before a new one is set. An empty Testo therefore
// reopens the query on all rows.
void RicercaLike(Dataset& Query, const QString& Campo, const QString& Testo)
{
    Query.close();
    Query.setSqlWhere(QString());
    if (!Testo.isEmpty()) {
        // Campo is placed into the statement text as given, so it must be a column expression.
        // Testo reaches the server only through the parameter. Both sides are upper-cased, so case
        // is ignored.
        Query.setSqlWhere(QStringLiteral("UPPER(%1) LIKE UPPER(:%2) ESCAPE '\\'").arg(Campo, QLatin1String(ParametroLike)));
        Query.setParam(QLatin1String(ParametroLike), TestoLike(Testo));
    }
    Query.open();
}

TPannelliElenco CreaPannelliElenco(QWidget* Form, DataSource* Ds)
{
    TPannelliElenco p{};
    p.pnlMaster = Pannello(Form, "pnlMaster");
    auto* barre = new QHBoxLayout(p.pnlMaster);
    barre->setContentsMargins(0, 0, 0, 0);
    p.NavBar = Componente(new NavigationBar(p.pnlMaster), "NavBar");
    p.UpdBar = Componente(new UpdateBar(p.pnlMaster), "UpdBar");
    p.SrchBar = Componente(new SearchBar(p.pnlMaster), "SrchBar");
    for (DataBar* bar : std::initializer_list<DataBar*>{p.NavBar, p.UpdBar, p.SrchBar}) {
        bar->setDataSource(Ds);
        barre->addWidget(bar);
    }
    barre->addStretch();

    p.pnlFiltro = Pannello(Form, "pnlFiltro");
    auto* filtro = new QHBoxLayout(p.pnlFiltro);
    filtro->setContentsMargins(0, 0, 0, 0);
    p.lblFiltroN = Componente(new QLabel(QStringLiteral(" DATI FILTRATI"), p.pnlFiltro), "lblFiltroN");
    p.btnAnnullaFiltro = Pulsante(p.pnlFiltro, "btnAnnullaFiltro", QStringLiteral("Annulla filtro"));
    p.btnAnnullaFiltro->setAutoRaise(true);
    filtro->addWidget(p.lblFiltroN);
    filtro->addStretch();
    filtro->addWidget(p.btnAnnullaFiltro);
    p.pnlFiltro->hide();

    p.pnlRicerca = Pannello(Form, "pnlRicerca");
    auto* ricerca = new QHBoxLayout(p.pnlRicerca);
    ricerca->setContentsMargins(4, 2, 4, 2);
    ricerca->addWidget(Componente(new QLabel(QStringLiteral("Ricerca"), p.pnlRicerca), "lblRicerca"));
    // The global qualifier names the class, because the struct member has the same name.
    p.IncSearch = Componente(new ::IncSearch(Ds, p.pnlRicerca), "IncSearch");
    ricerca->addWidget(p.IncSearch, 1);

    // The grid is parented to Form for now; CreaPagineElenco later moves it into the list page.
    p.Griglia = Componente(new DbGrid(Form), "Griglia");
    p.Griglia->setDataSource(Ds);

    p.FriendlyStatusBar1 = Componente(new QStatusBar(Form), "FriendlyStatusBar1");
    p.FriendlyStatusBar1->setSizeGripEnabled(false);
    auto* pnlNumRighe = Pannello(p.FriendlyStatusBar1, "pnlNumRighe");
    auto* numRighe = new QHBoxLayout(pnlNumRighe);
    numRighe->setContentsMargins(2, 0, 2, 0);
    p.lblNumRighe = Componente(new QLabel(QStringLiteral("Numero righe"), pnlNumRighe), "lblNumRighe");
    p.stNumRighe = Componente(new QLabel(pnlNumRighe), "stNumRighe");
    numRighe->addWidget(p.lblNumRighe);
    numRighe->addWidget(p.stNumRighe);
    p.FriendlyStatusBar1->addWidget(pnlNumRighe);
    // With stretch 1 the progress bar takes the status bar's remaining width whenever it is shown.
    p.ProgBar = Componente(new QProgressBar(p.FriendlyStatusBar1), "ProgBar");
    p.ProgBar->hide();
    p.FriendlyStatusBar1->addWidget(p.ProgBar, 1);
    return p;
}

TPagineElenco CreaPagineElenco(QWidget* Form, QWidget* pnlRicerca, DbGrid* Griglia)
{
    TPagineElenco p{};
    p.PageC = Componente(new QTabWidget(Form), "PageC");
    p.tsElenco = Pannello(p.PageC, "tsElenco");
    p.tsDettagli = Pannello(p.PageC, "tsDettagli");
    p.PageC->addTab(p.tsElenco, QStringLiteral("&Elenco"));
    p.PageC->addTab(p.tsDettagli, QStringLiteral("&Dettagli"));

    // This requires pnlRicerca to carry the QHBoxLayout that CreaPannelliElenco gives it. The cast
    // is not checked.
    auto* ricerca = static_cast<QHBoxLayout*>(pnlRicerca->layout());
    ricerca->addWidget(Componente(new QLabel(QStringLiteral("Estesa"), pnlRicerca), "lblEstesa"));
    p.eRicercaLike = Componente(new QLineEdit(pnlRicerca), "eRicercaLike");
    ricerca->addWidget(p.eRicercaLike, 1);
    p.btnRicercaLike = Pulsante(pnlRicerca, "btnRicercaLike", QStringLiteral("Cerca"), QStringLiteral("Ricerca in base alla somiglianza"));
    p.btnAnnullaFiltroDescr = Pulsante(pnlRicerca, "btnAnnullaFiltroDescr", QStringLiteral("Annulla"), QStringLiteral("Annulla il filtro di ricerca"));
    ricerca->addWidget(p.btnRicercaLike);
    ricerca->addWidget(p.btnAnnullaFiltroDescr);

    // Adding pnlRicerca and Griglia to this layout reparents both to tsElenco, with the search
    // panel above the grid.
    auto* elenco = new QVBoxLayout(p.tsElenco);
    elenco->setContentsMargins(0, 0, 0, 0);
    elenco->setSpacing(0);
    elenco->addWidget(pnlRicerca);
    elenco->addWidget(Griglia, 1);
    return p;
}
