#pragma once

#include <QLineEdit>
#include <QPointer>

#include "db/DataSource.h"

// Incremental search: each key moves the bound query to the first row whose search field starts
// with the typed text (case ignored). The search field is the one of the current ordering item,
// else the one given. A miss leaves the row where it is and beeps.
class IncSearch : public QLineEdit {
    Q_OBJECT
public:
    explicit IncSearch(DataSource* source, QWidget* parent = nullptr);

    void setSearchField(const QString& fieldName) { m_fieldName = fieldName; }
    QString searchField() const;

private:
    void search(const QString& text);

    QPointer<DataSource> m_source;
    QString m_fieldName;
};
