#pragma once

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class DataSource;
class QFormLayout;

// One labelled edit per column of a column list, in one column: a line edit, or a plain-text
// edit for a memo. Columns the data set lacks or hides are left out.
class EditPanel : public QWidget {
    Q_OBJECT
public:
    explicit EditPanel(QWidget* parent = nullptr);

    void setDataSource(DataSource* source) { m_source = source; }
    DataSource* dataSource() const { return m_source; }
    // "NAME=Label" lines (the label defaults to the field's caption); builds the edits of the
    // data set the data source has now.
    void setColumns(const QStringList& columns);
    const QStringList& columns() const { return m_columns; }
    // The edit of a column; nullptr when it is not shown.
    QWidget* editor(const QString& column) const;

private:
    void clearEditors();

    QPointer<DataSource> m_source;
    QStringList m_columns;
    QFormLayout* m_layout;
    QHash<QString, QWidget*> m_editors; // by upper-case name
};
