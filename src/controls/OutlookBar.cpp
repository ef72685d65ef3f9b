/*
 * Builds a toolbox whose pages are icon lists. AddPage adds a list page and AddItem adds icon
 * items to a page. A click on an item emits ItemClick with the page caption and the item text.
 * AdattaGriglia sizes each list's grid cells to the bar's width, once when a page is made and
 * again on every resize.
 */
#include "OutlookBar.h"

#include <QListWidget>
#include <QStyle>

#include <algorithm>

TOutlookBar::TOutlookBar(QWidget* parent) : QToolBox(parent)
{
    // Pale yellow pages under orange page buttons.
    setStyleSheet(QStringLiteral("TOutlookBar { background: rgb(255, 255, 179); }"
                                 "TOutlookBar::tab { background: rgb(255, 200, 145); font: 11px \"Verdana\";"
                                 " border: 1px solid rgb(160, 120, 80); padding: 3px; }"
                                 "QListWidget { background: rgb(255, 255, 179); border: none; font: 13px \"Arial\"; }"
                                 "QListWidget::item:selected { color: black; background: rgb(255, 230, 160); }"));
}

void TOutlookBar::Clear()
{
    while (count() > 0) {
        // removeItem does not delete the page widget, so it is deleted here. Index 0 is used each
        // time because removal shifts the remaining pages.
        QWidget* pagina = widget(0);
        removeItem(0);
        delete pagina;
    }
}

int TOutlookBar::AddPage(const QString& caption)
{
    auto* pagina = new QListWidget(this);
    pagina->setViewMode(QListView::IconMode);
    // Items run in one column from top to bottom, with no wrapping or dragging. Adjust lays the
    // items out again when the list resizes.
    pagina->setFlow(QListView::TopToBottom);
    pagina->setWrapping(false);
    pagina->setWordWrap(true);
    pagina->setMovement(QListView::Static);
    pagina->setResizeMode(QListView::Adjust);
    pagina->setIconSize(QSize(32, 32));
    pagina->setSelectionMode(QAbstractItemView::SingleSelection);
    pagina->setEditTriggers(QAbstractItemView::NoEditTriggers);
    pagina->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pagina->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    connect(pagina, &QListWidget::itemClicked, this, [this, pagina](QListWidgetItem* voce) {
        // The page index is looked up at click time, so the caption is right even after earlier
        // pages were removed.
        emit ItemClick(itemText(indexOf(pagina)), voce->text());
    });
    AdattaGriglia(pagina);
    const int indice = addItem(pagina, caption);
    if (count() == 1)
        setCurrentIndex(0);
    return indice;
}

QListWidgetItem* TOutlookBar::AddItem(int page, const QString& caption, const QIcon& icon, bool enabled)
{
    QListWidget* pagina = Page(page);
    // Page returns null for an index out of range or a page that is not a QListWidget; then
    // nothing is added and null comes back.
    if (!pagina)
        return nullptr;
    auto* voce = new QListWidgetItem(icon, caption, pagina);
    voce->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
    if (!enabled)
        voce->setFlags(voce->flags() & ~Qt::ItemIsEnabled);
    return voce;
}

QListWidget* TOutlookBar::Page(int index) const
{
    return qobject_cast<QListWidget*>(widget(index));
}

void TOutlookBar::resizeEvent(QResizeEvent* event)
{
    QToolBox::resizeEvent(event);
    for (int i = 0; i < count(); ++i)
        AdattaGriglia(Page(i));
}

void TOutlookBar::AdattaGriglia(QListWidget* pagina) const
{
    // Room for the scroll bar, so that a long page does not scroll sideways.
    const int larghezza = std::max(40, width() - pagina->style()->pixelMetric(QStyle::PM_ScrollBarExtent) - 8);
    pagina->setGridSize(QSize(larghezza, 70));
}
