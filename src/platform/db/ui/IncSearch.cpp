/*
 * Each edit of the line moves the bound query to the first row whose search field matches the
 * typed text, through Dataset::locate. The field comes from the query's current ordering item when
 * it has one, else from setSearchField.
 */
#include "IncSearch.h"

#include "db/DataSource.h"
#include "db/Dataset.h"

#include <QApplication>

IncSearch::IncSearch(DataSource* source, QWidget* parent) : QLineEdit(parent), m_source(source)
{
    connect(this, &QLineEdit::textEdited, this, &IncSearch::search);
}

QString IncSearch::searchField() const
{
    if (const AbstractDataset* query = m_source ? m_source->dataset() : nullptr) {
        // The sign of the ordering item number is dropped and it counts from 1, so 2 picks the
        // second item, and an item "NAME=..." gives NAME.
        const int n = std::abs(query->orderingItemNo());
        if (n > 0 && n <= query->orderingItems().size())
            return query->orderingItems().at(n - 1).section(QLatin1Char('='), 0, 0).trimmed();
    }
    return m_fieldName;
}

void IncSearch::search(const QString& text)
{
    auto* query = qobject_cast<Dataset*>(m_source ? m_source->dataset() : nullptr);
    const QString fieldName = searchField();
    // Nothing is searched outside Browse, so a record being edited is never moved away from; an
    // emptied line leaves the row where it is.
    if (!query || !query->isOpen() || query->state() != DatasetState::Browse || fieldName.isEmpty() || text.isEmpty())
        return;
    if (!query->locate(fieldName, {text}, true))
        QApplication::beep();
}
