#include "Impaginazione.h"

#include "db/AbstractDataset.h"
#include "db/ui/DatasetModel.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTabWidget>
#include <QWidget>

namespace {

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
    return padre->metaObject() == &QWidget::staticMetaObject && !padre->objectName().startsWith(QLatin1String("qt_"));
}

QList<const QWidget*> Controlli(const QWidget& finestra)
{
    QList<const QWidget*> controlli;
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
    if (h.isSortIndicatorShown() && h.sortIndicatorSection() == colonna)
        opzione.sortIndicator = QStyleOptionHeader::SortDown;
    return h.style()->sizeFromContents(QStyle::CT_HeaderSection, &opzione, QSize(), &h).width();
}

} // namespace

QStringList ControlliSchiacciati(const QWidget& Finestra)
{
    QStringList difetti;
    for (const QWidget* w : Controlli(Finestra)) {
        // A page control needs the room of its largest page, shown or not: its pages are checked.
        if (!PostoDaNoi(w) || qobject_cast<const QStackedWidget*>(w) || qobject_cast<const QTabWidget*>(w))
            continue;
        const QSize minimo = w->minimumSizeHint();
        const QSizePolicy politica = w->sizePolicy();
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

QStringList TitoliTagliati(const QWidget& Finestra)
{
    QStringList difetti;
    for (const QHeaderView* h : Intestazioni(Finestra))
        for (int colonna = 0; colonna < h->count(); ++colonna) {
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
