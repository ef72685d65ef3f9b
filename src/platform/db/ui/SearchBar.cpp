/*
 * Builds the search toolbar over a bound query. The ordering button opens a drop-down menu that is
 * rebuilt from the query's ordering items each time it opens. Each menu action carries a signed
 * item number: positive means ascending and negative means descending. Count is handled here, and
 * every other command goes to DataBar.
 */
#include "SearchBar.h"

#include "db/Dataset.h"

#include <QMenu>
#include <QToolButton>

using DatasetCommands::Command;

SearchBar::SearchBar(QWidget* parent)
    : DataBar(QStringLiteral("SrchBar"),
              {{Command::Order, "sbOrder", "Ordina"},
               {Command::Search, "sbSearch", "Cerca"},
               {Command::SaveSearch, "sbSave", "Salva Ric."},
               {Command::ClearSearch, "sbClear", "Pulisci"},
               {Command::RecallSearch, "sbRecall", "Richiama"},
               {Command::Count, "sbCount", "Conta"}},
              parent),
      m_orderMenu(new QMenu(this))
{
    m_orderMenu->setObjectName(QStringLiteral("mnuOrdina"));
    // Because the menu is rebuilt on every opening, it follows any change of the bound data set or
    // its ordering items without further notice.
    connect(m_orderMenu, &QMenu::aboutToShow, this, &SearchBar::fillOrderMenu);
    button(Command::Order)->setMenu(m_orderMenu);
    button(Command::Order)->setPopupMode(QToolButton::InstantPopup);
}

void SearchBar::fillOrderMenu()
{
    m_orderMenu->clear();
    auto* query = qobject_cast<Dataset*>(dataset());
    if (!query)
        return;
    const QStringList items = query->orderingItems();
    for (int i = 0; i < items.size(); ++i) {
        // Only the text before the first '=' names the item, so "Name = expr" gives the caption
        // "Name".
        const QString name = items[i].section(QLatin1Char('='), 0, 0).trimmed();
        for (int sign : {1, -1}) {
            QAction* a = m_orderMenu->addAction(sign > 0 ? name : name + QStringLiteral(" (decrescente)"));
            a->setCheckable(true);
            // Item i (counting from 0) is number i+1 ascending and -(i+1) descending. For example,
            // the second item gives 2 and -2, and only the action equal to the query's current
            // number is checked.
            a->setChecked(query->orderingItemNo() == sign * (i + 1));
            connect(a, &QAction::triggered, query, [query, n = sign * (i + 1)] {
                query->checkConnection();
                query->setOrderingItemNo(n);
            });
        }
    }
}

void SearchBar::runCommand(Command command)
{
    // With no Dataset bound, nothing is emitted.
    if (command == Command::Count) {
        if (auto* query = qobject_cast<Dataset*>(dataset())) {
            query->checkConnection();
            emit counted(query->searchCount());
        }
        return;
    }
    DataBar::runCommand(command);
}
