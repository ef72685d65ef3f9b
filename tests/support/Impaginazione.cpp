/*
 * Checks the layout of a window that is already shown. Each public function returns a list of
 * readable defects for one kind of problem, empty when there is none. The problems are a window
 * off the screen, squeezed or overflowing controls, controls out of reach, short or narrow grids,
 * cut column titles or values, raw titles, columns out of view, empty bar bands, truncated bars
 * and Enter moving backwards. They share helpers: Controlli gathers the shown, uncollapsed
 * controls of the window, Intestazioni the horizontal headers with a model, and the width helpers
 * measure titles and cells with the style's metrics. Only InvioAllIndietro changes state: it moves
 * the focus, sends keys, then puts the focus back.
 */
#include "Impaginazione.h"

#include "db/AbstractDataset.h"
#include "db/ui/DatasetModel.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>
#include <QtTest/QTest>

#include <algorithm>

namespace {

// Object names from the window down, skipping unnamed controls and Qt's own qt_ parts; the
// window's name always comes first. A button "ok" in an unnamed frame inside "pannello" of "Main"
// gives "Main/pannello/ok".
QString Percorso(const QWidget* w, const QWidget& finestra)
{
    QStringList nomi;
    for (; w && w != &finestra; w = w->parentWidget())
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
            nomi.prepend(w->objectName());
    nomi.prepend(finestra.objectName());
    return nomi.join(QLatin1Char('/'));
}

// What the control says, to find it on the screen.
QString Testo(const QWidget* w)
{
    if (const auto* b = qobject_cast<const QAbstractButton*>(w))
        return b->text();
    if (const auto* l = qobject_cast<const QLabel*>(w))
        return l->text();
    if (const auto* g = qobject_cast<const QGroupBox*>(w))
        return g->title();
    return {};
}

QString Descrizione(const QWidget* w, const QWidget& finestra)
{
    // The path, then the class, then up to 40 characters of the control's text, which helps find
    // it on the screen.
    QString testo = Percorso(w, finestra) + QStringLiteral(" (") + QString::fromLatin1(w->metaObject()->className());
    if (const QString t = Testo(w); !t.isEmpty())
        testo += QStringLiteral(" \"%1\"").arg(t.left(40));
    return testo + QLatin1Char(')');
}

// Collapsed on purpose: fixed to a line or to nothing (a bar of height 0, a panel folded to one
// pixel), or given no room at all.
bool Chiuso(const QWidget* w)
{
    return w->maximumWidth() <= 1 || w->maximumHeight() <= 1 || w->width() <= 0 || w->height() <= 0;
}

// Shown, and nothing on the way up to the window collapsed.
bool AVista(const QWidget* w, const QWidget& finestra)
{
    // Walks up to the window. It answers false at any collapsed ancestor, and also when the window
    // is never reached because the control is not inside it.
    if (!w->isVisible())
        return false;
    for (; w; w = w->parentWidget()) {
        if (Chiuso(w))
            return false;
        if (w == &finestra)
            return true;
    }
    return false;
}

bool InLayout(const QLayout& layout, const QWidget* w)
{
    for (int i = 0; i < layout.count(); ++i) {
        const QLayoutItem* voce = layout.itemAt(i);
        if (voce->widget() == w)
            return true;
        // Nested layouts are searched as well. The const_cast is needed because
        // QLayoutItem::layout() is not const.
        if (const QLayout* interno = const_cast<QLayoutItem*>(voce)->layout(); interno && InLayout(*interno, w))
            return true;
    }
    return false;
}

// Placed by a layout, or by our own code in a plain container; not a part that a Qt control
// arranges inside itself.
bool PostoDaNoi(const QWidget* w)
{
    const QWidget* padre = w->parentWidget();
    if (!padre)
        return false;
    if (padre->layout() && InLayout(*padre->layout(), w))
        return true;
    // Only a parent of exactly the QWidget class counts as a plain container; a subclass does not.
    return padre->metaObject() == &QWidget::staticMetaObject && !padre->objectName().startsWith(QLatin1String("qt_"));
}

QList<const QWidget*> Controlli(const QWidget& finestra)
{
    QList<const QWidget*> controlli;
    // findChildren also finds controls inside child windows; comparing window() keeps just this
    // window's controls.
    for (const QWidget* w : finestra.findChildren<QWidget*>())
        if (w->window() == finestra.window() && AVista(w, finestra))
            controlli << w;
    return controlli;
}

QList<const QHeaderView*> Intestazioni(const QWidget& finestra)
{
    QList<const QHeaderView*> titoli;
    for (const QWidget* w : Controlli(finestra))
        if (const auto* h = qobject_cast<const QHeaderView*>(w); h && h->orientation() == Qt::Horizontal && h->model())
            titoli << h;
    return titoli;
}

QString TitoloColonna(const QHeaderView& h, int colonna)
{
    return h.model()->headerData(colonna, Qt::Horizontal, Qt::DisplayRole).toString();
}

// The width the header's style needs to show the whole title, as the header measures it.
int LarghezzaTitolo(const QHeaderView& h, int colonna)
{
    QStyleOptionHeader opzione;
    opzione.initFrom(&h);
    opzione.orientation = Qt::Horizontal;
    opzione.section = colonna;
    opzione.text = TitoloColonna(h, colonna);
    const QVariant carattere = h.model()->headerData(colonna, Qt::Horizontal, Qt::FontRole);
    QFont font = carattere.canConvert<QFont>() ? carattere.value<QFont>() : h.font();
    // Titles over a selected row are drawn bold.
    font.setBold(font.bold() || h.highlightSections());
    opzione.fontMetrics = QFontMetrics(font);
    // Only the column that shows the sort indicator gets room for it.
    if (h.isSortIndicatorShown() && h.sortIndicatorSection() == colonna)
        opzione.sortIndicator = QStyleOptionHeader::SortDown;
    return h.style()->sizeFromContents(QStyle::CT_HeaderSection, &opzione, QSize(), &h).width();
}

const QAbstractItemView* Vista(const QHeaderView& h)
{
    return qobject_cast<const QAbstractItemView*>(h.parentWidget());
}

// The columns shown, in their visual order.
QList<int> ColonneVisibili(const QHeaderView& h)
{
    QList<int> colonne;
    // Walks the visual positions and maps each to its logical column, skipping hidden and
    // zero-width columns.
    for (int v = 0; v < h.count(); ++v)
        if (const int c = h.logicalIndex(v); !h.isSectionHidden(c) && h.sectionSize(c) > 0)
            colonne << c;
    return colonne;
}

// The rows whose cells show in the view, at most a screenful.
QList<int> RigheAVista(const QAbstractItemView& vista, int colonna)
{
    QList<int> righe;
    const QAbstractItemModel* modello = vista.model();
    // Keeps the rows whose cell overlaps the viewport vertically, at most 60.
    for (int r = 0; r < modello->rowCount() && righe.size() < 60; ++r) {
        const QRect cella = vista.visualRect(modello->index(r, colonna, vista.rootIndex()));
        if (cella.isValid() && cella.bottom() >= 0 && cella.top() < vista.viewport()->height())
            righe << r;
    }
    return righe;
}

// The width a cell needs for its text on one line: the style's margins either side, and its
// picture where it has one.
int LarghezzaValore(const QAbstractItemView& vista, const QModelIndex& indice)
{
    const QVariant carattere = indice.data(Qt::FontRole);
    const QFontMetrics metriche(carattere.canConvert<QFont>() ? carattere.value<QFont>() : vista.font());
    // One more than the focus frame's horizontal margin. With a metric of 2 the margin is 3, so a
    // 50-pixel text needs 56.
    const int margine = vista.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &vista) + 1;
    int larghezza = metriche.horizontalAdvance(indice.data(Qt::DisplayRole).toString()) + 2 * margine;
    // The view's icon size is used when set, otherwise the style's small icon size.
    if (!indice.data(Qt::DecorationRole).isNull())
        larghezza += vista.iconSize().isValid() ? vista.iconSize().width() + margine
                                                : vista.style()->pixelMetric(QStyle::PM_SmallIconSize) + margine;
    return larghezza;
}

// What a column needs to show its title and the values shown whole.
int LarghezzaColonna(const QHeaderView& h, int colonna)
{
    int serve = LarghezzaTitolo(h, colonna);
    const QAbstractItemView* vista = Vista(h);
    for (int r : RigheAVista(*vista, colonna))
        serve = std::max(serve, LarghezzaValore(*vista, vista->model()->index(r, colonna, vista->rootIndex())));
    return serve;
}

// A value of a fixed shape: digits and their separators (a date, a time, an amount, a code).
bool NumeroOData(const QString& testo)
{
    // At least one digit, with nothing else but - + blank . , : / and %. "12/03", "1.250,00" and
    // "50%" match; "A12" and "--" do not.
    static const QRegularExpression forma(QStringLiteral("^[-+0-9 .,:/%]*[0-9][-+0-9 .,:/%]*$"));
    return forma.match(testo.trimmed()).hasMatch();
}

// The least width a layout gives the widget: the one set, else its hint.
int LarghezzaMinima(const QWidget& w)
{
    // A minimum width of 0 means none was set, so the hint is used instead.
    return w.minimumWidth() > 0 ? w.minimumWidth() : w.minimumSizeHint().width();
}

// The room a grid holds that its columns do not need for their titles and values: beyond the last
// column (but for a scroll bar's room) and in the text columns; a column of numbers or dates may be
// given its width.
struct Agio {
    QHash<int, int> avanzo; // by text column
    int testi = 0;
};

Agio AgioGriglia(const QHeaderView& h)
{
    Agio agio;
    const QAbstractItemView* vista = Vista(h);
    // Room to the right of the last column, minus a scroll bar's width, never below zero. A
    // 500-wide viewport with 420 of columns and a 16-pixel bar gives 64.
    agio.testi = std::max(0, vista->viewport()->width() - h.length() - vista->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, vista));
    for (int c : ColonneVisibili(h)) {
        const QList<int> righe = RigheAVista(*vista, c);
        // A column that shows any number or date adds no surplus.
        if (std::any_of(righe.begin(), righe.end(), [&](int r) {
                return NumeroOData(vista->model()->index(r, c, vista->rootIndex()).data(Qt::DisplayRole).toString());
            }))
            continue;
        // A text column 120 wide that needs 90 adds 30.
        agio.avanzo[c] = std::max(0, h.sectionSize(c) - LarghezzaColonna(h, c));
        agio.testi += agio.avanzo[c];
    }
    return agio;
}

} // namespace

QStringList FinestraFuoriSchermo(const QWidget& Finestra)
{
    const QScreen* schermo = Finestra.screen();
    const QRect posto = Finestra.frameGeometry();
    // Only a window is checked, and only when its frame, title bar included, leaves the screen's
    // available area.
    if (!Finestra.isWindow() || !schermo || schermo->availableGeometry().contains(posto))
        return {};
    const QRect area = schermo->availableGeometry();
    return {QStringLiteral("%1: %2x%3 at %4,%5, the screen's room %6x%7 at %8,%9")
                .arg(Finestra.objectName())
                .arg(posto.width())
                .arg(posto.height())
                .arg(posto.x())
                .arg(posto.y())
                .arg(area.width())
                .arg(area.height())
                .arg(area.x())
                .arg(area.y())};
}

QStringList ControlliSchiacciati(const QWidget& Finestra)
{
    QStringList difetti;
    for (const QWidget* w : Controlli(Finestra)) {
        // A page control needs the room of its largest page, shown or not: its pages are checked.
        if (!PostoDaNoi(w) || qobject_cast<const QStackedWidget*>(w) || qobject_cast<const QTabWidget*>(w))
            continue;
        const QSize minimo = w->minimumSizeHint();
        const QSizePolicy politica = w->sizePolicy();
        // An Ignored policy lets the control take any size in that direction, so it is never
        // reported as squeezed.
        const bool stretto = politica.horizontalPolicy() != QSizePolicy::Ignored && w->width() < minimo.width();
        const bool basso = politica.verticalPolicy() != QSizePolicy::Ignored && w->height() < minimo.height();
        if (stretto || basso)
            difetti << QStringLiteral("%1: %2x%3, at least %4x%5")
                           .arg(Descrizione(w, Finestra))
                           .arg(w->width())
                           .arg(w->height())
                           .arg(minimo.width())
                           .arg(minimo.height());
    }
    return difetti;
}

QStringList ControlliOltreIlBordo(const QWidget& Finestra)
{
    QStringList difetti;
    for (const QWidget* w : Controlli(Finestra)) {
        const QWidget* padre = w->parentWidget();
        const QRect posto = w->geometry();
        // Only the horizontal edges are checked.
        if (posto.left() >= 0 && posto.right() <= padre->rect().right())
            continue;
        // right() + 1 gives the end past the last pixel.
        difetti << QStringLiteral("%1: from %2 to %3, in %4 wide")
                       .arg(Descrizione(w, Finestra))
                       .arg(posto.left())
                       .arg(posto.right() + 1)
                       .arg(padre->width());
    }
    return difetti;
}

// Each control's rectangle is carried up its ancestors in each parent's coordinates, and checking
// stops at the first parent it does not fit in. Within a scroll area's viewport, the room grows by
// whatever the scroll bars can reveal.
QStringList ControlliFuoriPortata(const QWidget& Finestra)
{
    QStringList difetti;
    for (const QWidget* w : Controlli(Finestra)) {
        QRect posto = w->rect();
        const QWidget* dove = w;
        QString fuori;
        for (; dove != &Finestra && fuori.isEmpty(); dove = dove->parentWidget()) {
            posto.translate(dove->pos());
            const QWidget* padre = dove->parentWidget();
            const auto* area = qobject_cast<const QAbstractScrollArea*>(padre->parentWidget());
            QRect vista = padre->rect();
            if (area && area->viewport() == padre) {
                // What the scroll bars can bring into the viewport.
                const QScrollBar* orizzontale = area->horizontalScrollBar();
                const QScrollBar* verticale = area->verticalScrollBar();
                // With a horizontal value of 30 and a maximum of 200, the room reaches 30 pixels
                // further left and 170 further right.
                vista.adjust(-orizzontale->value(), -verticale->value(), orizzontale->maximum() - orizzontale->value(),
                             verticale->maximum() - verticale->value());
            }
            const bool aPortata = vista.contains(posto);
            if (aPortata && area && area->viewport() == padre) {
                // Brought into the viewport, it is clipped by what holds the area.
                posto.moveTopLeft(QPoint(std::clamp(posto.left(), 0, std::max(0, padre->width() - posto.width())),
                                         std::clamp(posto.top(), 0, std::max(0, padre->height() - posto.height()))));
            }
            if (!aPortata)
                fuori = QStringLiteral("%1 %2x%3 at %4,%5 in %6x%7")
                            .arg(Percorso(padre, Finestra))
                            .arg(posto.width())
                            .arg(posto.height())
                            .arg(posto.x())
                            .arg(posto.y())
                            .arg(vista.width())
                            .arg(vista.height());
            // Only the part the parent shows is carried upward.
            posto &= padre->rect();
        }
        if (!fuori.isEmpty())
            difetti << QStringLiteral("%1: out of reach, %2").arg(Descrizione(w, Finestra), fuori);
    }
    return difetti;
}

QStringList GriglieBasse(const QWidget& Finestra)
{
    QStringList difetti;
    for (const QHeaderView* h : Intestazioni(Finestra)) {
        const auto* vista = qobject_cast<const QTableView*>(Vista(*h));
        // Only table views that show a DatasetModel through their own header are checked.
        if (!vista || vista->model() != h->model() || !qobject_cast<const DatasetModel*>(h->model()))
            continue;
        // Whole rows that fit; max(1, ...) guards against a zero row height. A viewport 90 high
        // with 30-pixel rows holds 3 rows, which is reported.
        const int righe = vista->viewport()->height() / std::max(1, vista->verticalHeader()->defaultSectionSize());
        if (righe < 4)
            difetti << QStringLiteral("%1: %2 high, %3 rows").arg(Percorso(vista, Finestra)).arg(vista->viewport()->height()).arg(righe);
    }
    return difetti;
}

QStringList TitoliTagliati(const QWidget& Finestra)
{
    QStringList difetti;
    for (const QHeaderView* h : Intestazioni(Finestra))
        for (int colonna = 0; colonna < h->count(); ++colonna) {
            // Columns are checked by logical index; hidden and zero-width ones are skipped.
            if (h->isSectionHidden(colonna) || h->sectionSize(colonna) <= 0)
                continue;
            const int serve = LarghezzaTitolo(*h, colonna);
            if (h->sectionSize(colonna) < serve)
                difetti << QStringLiteral("%1: \"%2\" %3 wide, its title %4")
                               .arg(Percorso(h->parentWidget(), Finestra), TitoloColonna(*h, colonna))
                               .arg(h->sectionSize(colonna))
                               .arg(serve);
        }
    return difetti;
}

QStringList TitoliGrezzi(const QWidget& Finestra)
{
    // Titles that look like field names are flagged, such as "RAGIONE_SOCIALE", but not "Nome" or
    // "CODICE". A DatasetModel field with no display label is flagged whatever its title.
    static const QRegularExpression nome(QStringLiteral("^[A-Z][A-Z0-9]*(_[A-Z0-9]+)+$"));
    QStringList difetti;
    for (const QHeaderView* h : Intestazioni(Finestra)) {
        const auto* dati = qobject_cast<const DatasetModel*>(h->model());
        for (int colonna = 0; colonna < h->count(); ++colonna) {
            if (h->isSectionHidden(colonna))
                continue;
            const QString titolo = TitoloColonna(*h, colonna);
            const Field* campo = dati ? dati->fieldAt(colonna) : nullptr;
            if ((campo && campo->displayLabel.isEmpty()) || nome.match(titolo).hasMatch())
                difetti << QStringLiteral("%1: \"%2\"").arg(Percorso(h->parentWidget(), Finestra), titolo);
        }
    }
    return difetti;
}

QStringList ValoriTagliati(const QWidget& Finestra)
{
    QStringList difetti;
    for (const QHeaderView* h : Intestazioni(Finestra)) {
        const QAbstractItemView* vista = Vista(*h);
        if (!vista || vista->model() != h->model())
            continue;
        const Agio agio = AgioGriglia(*h);
        // The room the grids beside it in the same layout could give it, beyond their own least width.
        int vicini = 0;
        for (const QHeaderView* altro : Intestazioni(Finestra))
            if (const QAbstractItemView* accanto = Vista(*altro); accanto && accanto != vista && accanto->model() == altro->model()
                                                               && accanto->parentWidget() == vista->parentWidget())
                vicini += std::clamp(accanto->width() - LarghezzaMinima(*accanto), 0, AgioGriglia(*altro).testi);
        const int carattere = vista->fontMetrics().averageCharWidth();
        for (int c : ColonneVisibili(*h))
            for (int r : RigheAVista(*vista, c)) {
                const QModelIndex indice = vista->model()->index(r, c, vista->rootIndex());
                const int serve = LarghezzaValore(*vista, indice);
                const QString testo = indice.data(Qt::DisplayRole).toString();
                // A text is cut for nothing where the room could show it whole, or a character more.
                const int altrove = agio.testi - agio.avanzo.value(c) + vicini;
                if (serve <= h->sectionSize(c) || (!NumeroOData(testo) && altrove < std::min(serve - h->sectionSize(c), carattere)))
                    continue;
                difetti << QStringLiteral("%1: \"%2\" %3 wide, its value \"%4\" %5")
                               .arg(Percorso(vista, Finestra), TitoloColonna(*h, c))
                               .arg(h->sectionSize(c))
                               .arg(testo.left(40))
                               .arg(serve);
                // Each column is reported once, for its first cut value.
                break;
            }
    }
    return difetti;
}

QStringList GriglieStrette(const QWidget& Finestra)
{
    QStringList difetti;
    for (const QHeaderView* h : Intestazioni(Finestra)) {
        const QAbstractItemView* vista = Vista(*h);
        const QList<int> colonne = ColonneVisibili(*h);
        if (!vista || colonne.isEmpty())
            continue;
        const int mostra = vista->viewport()->width();
        // Only the first visible column is compared with the viewport's width.
        const int prima = h->sectionSize(colonne.first());
        if (prima <= mostra)
            continue;
        difetti << QStringLiteral("%1: %2 wide, its columns %3 (\"%4\" %5)")
                       .arg(Percorso(vista, Finestra))
                       .arg(mostra)
                       .arg(h->length())
                       .arg(TitoloColonna(*h, colonne.first()))
                       .arg(prima);
    }
    return difetti;
}

QStringList ColonneFuoriVista(const QWidget& Finestra)
{
    QStringList difetti;
    for (const QHeaderView* h : Intestazioni(Finestra)) {
        const QAbstractItemView* vista = Vista(*h);
        if (!vista || vista->model() != h->model() || !qobject_cast<const DatasetModel*>(h->model()))
            continue;
        const QList<int> colonne = ColonneVisibili(*h);
        // What each column cannot do without: its title, and its values where they are dates or numbers.
        int servono = 0;
        for (int c : colonne) {
            int serve = LarghezzaTitolo(*h, c);
            for (int r : RigheAVista(*vista, c))
                if (const QModelIndex indice = vista->model()->index(r, c, vista->rootIndex());
                    NumeroOData(indice.data(Qt::DisplayRole).toString()))
                    serve = std::max(serve, LarghezzaValore(*vista, indice));
            servono += serve;
        }
        const int mostra = vista->viewport()->width();
        // When the columns' needs fit the viewport, a column that ends past its right edge is
        // reported. Only the first such column is given.
        if (colonne.isEmpty() || servono > mostra)
            continue;
        for (int c : colonne)
            if (h->sectionPosition(c) + h->sectionSize(c) > mostra) {
                difetti << QStringLiteral("%1: \"%2\" from %3 to %4, the grid %5 wide, its titles %6")
                               .arg(Percorso(vista, Finestra), TitoloColonna(*h, c))
                               .arg(h->sectionPosition(c))
                               .arg(h->sectionPosition(c) + h->sectionSize(c))
                               .arg(mostra)
                               .arg(servono);
                break;
            }
    }
    return difetti;
}

QStringList ColonneCorte(const QWidget& Finestra)
{
    QStringList difetti;
    for (const QHeaderView* h : Intestazioni(Finestra)) {
        const QAbstractItemView* vista = Vista(*h);
        if (!vista || vista->model() != h->model() || !qobject_cast<const DatasetModel*>(h->model()) || ColonneVisibili(*h).isEmpty())
            continue;
        const int vuoto = vista->viewport()->width() - h->length();
        // Empty room to the right of the columns wider than a scroll bar is reported.
        if (vuoto > vista->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, vista))
            difetti << QStringLiteral("%1: its columns %2 wide, the grid %3").arg(Percorso(vista, Finestra)).arg(h->length()).arg(vista->viewport()->width());
    }
    return difetti;
}

QStringList BandeVuote(const QWidget& Finestra)
{
    QStringList difetti;
    for (const QWidget* w : Controlli(Finestra)) {
        // A bar floating over its parent takes no band of its own.
        const QWidget* padre = w->parentWidget();
        // Only status bars and tool bars that a layout places count, since they take a band of the
        // window.
        if ((!qobject_cast<const QStatusBar*>(w) && !qobject_cast<const QToolBar*>(w)) || !padre->layout() || !InLayout(*padre->layout(), w))
            continue;
        int alto = 0;
        for (const QWidget* dentro : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (dentro->isVisible() && !dentro->objectName().startsWith(QLatin1String("qt_")))
                alto = std::max(alto, std::min(std::max(dentro->sizeHint().height(), dentro->minimumHeight()), dentro->maximumHeight()));
        const int riga = w->fontMetrics().height();
        // A bar 40 high that needs 22, with 16-pixel lines, wastes 18, which is more than a line
        // and is reported.
        if (w->height() - alto > riga)
            difetti << QStringLiteral("%1: %2 high, what it shows %3").arg(Descrizione(w, Finestra)).arg(w->height()).arg(alto);
    }
    return difetti;
}

QStringList BarreTroncate(const QWidget& Finestra)
{
    QStringList difetti;
    for (const QWidget* w : Controlli(Finestra)) {
        // Only tab bars along the top are compared with their hint width.
        if (const auto* schede = qobject_cast<const QTabBar*>(w); schede && schede->shape() == QTabBar::RoundedNorth
                                                                     && schede->sizeHint().width() > schede->width()) {
            difetti << QStringLiteral("%1: %2 wide, its tabs %3").arg(Descrizione(schede, Finestra)).arg(schede->width()).arg(schede->sizeHint().width());
            continue;
        }
        const auto* barra = qobject_cast<const QToolBar*>(w);
        // Qt shows this extension button only when the bar's actions do not all fit. The report
        // then lists each visible action whose button is hidden.
        const auto* freccia = barra ? barra->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"), Qt::FindDirectChildrenOnly) : nullptr;
        if (!freccia || !freccia->isVisible())
            continue;
        QStringList nascosti;
        for (QAction* a : barra->actions())
            if (const QWidget* pulsante = barra->widgetForAction(a); a->isVisible() && pulsante && !pulsante->isVisible())
                nascosti << (a->text().isEmpty() ? a->objectName() : a->text());
        difetti << QStringLiteral("%1: %2 wide, hides %3").arg(Descrizione(barra, Finestra)).arg(barra->width()).arg(nascosti.join(QStringLiteral(", ")));
    }
    return difetti;
}

namespace {

// The form whose Enter moves the focus from the control.
const QWidget* FormDellInvio(const QWidget* w)
{
    // The nearest control, itself included, that has a direct child named "TastoInvio".
    for (; w; w = w->parentWidget())
        if (w->findChild<QObject*>(QStringLiteral("TastoInvio"), Qt::FindDirectChildrenOnly))
            return w;
    return nullptr;
}

bool FermataInvio(const QWidget* w, const QWidget* form)
{
    // A stop is a visible, enabled descendant of the form that Tab can reach and that has no focus
    // proxy.
    return w != form && form->isAncestorOf(w) && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)
           && !w->focusProxy();
}

// Where the control stands in its window.
QRect Posto(const QWidget* w)
{
    return QRect(w->mapTo(w->window(), QPoint()), w->size());
}

// Whether b is read before a: above it and not in a column to its right, or on its line to its left.
bool LettoPrima(const QRect& b, const QRect& a)
{
    // With b at (0,0)-(50,20) and a at (0,40)-(50,60), b is above a and starts left of a's right
    // edge, so b is read first.
    const bool sopra = b.bottom() < a.top();
    const bool stessaRiga = b.top() <= a.bottom() && b.bottom() >= a.top();
    return (sopra && b.left() < a.right()) || (stessaRiga && b.right() < a.left());
}

} // namespace

QStringList InvioAllIndietro(QWidget& Finestra)
{
    QStringList difetti;
    QWidget* prima = Finestra.focusWidget();
    QList<QWidget*> forms;
    for (QObject* tasto : Finestra.findChildren<QObject*>(QStringLiteral("TastoInvio")))
        if (auto* form = qobject_cast<QWidget*>(tasto->parent()); form && form->isVisible())
            forms << form;
    for (QWidget* form : std::as_const(forms)) {
        // The first stop that follows the form in the focus chain; a form with no stop is skipped.
        QWidget* inizio = form->nextInFocusChain();
        while (inizio != form && !FermataInvio(inizio, form))
            inizio = inizio->nextInFocusChain();
        if (inizio == form)
            continue;
        inizio->setFocus(Qt::TabFocusReason);
        QList<QWidget*> visti{inizio};
        for (QWidget* da = inizio;;) {
            QTest::keyClick(da, Qt::Key_Return);
            QWidget* a = Finestra.focusWidget();
            // The walk ends when the focus stays put, is lost, or leaves the form.
            if (!a || a == da || FormDellInvio(a) != form || !form->isAncestorOf(a))
                break;
            // Coming back to the first stop is the wrap at the end of the form, so it is not
            // reported.
            if (a != inizio && LettoPrima(Posto(a), Posto(da)))
                difetti << QStringLiteral("Enter from %1 goes back to %2").arg(Descrizione(da, Finestra), Descrizione(a, Finestra));
            // A control seen before ends the walk, so it cannot loop forever.
            if (visti.contains(a))
                break;
            visti << a;
            da = a;
        }
    }
    // The focus goes back to the control that had it before the walk.
    if (prima)
        prima->setFocus();
    return difetti;
}
