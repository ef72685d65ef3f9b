/*
 * Builds one labelled editor per line of a column list, against the data set the data source holds
 * when setColumns is called. Each line names a field and optionally a label; a memo field gets a
 * low plain-text edit and any other visible field a line edit, each handed to a binder that ties
 * it to the field. A call rebuilds the whole panel, so the data source must be set first or only
 * the list is kept. Editors are found again by upper-cased field name.
 */
#include "EditPanel.h"

#include "LineEditBinder.h"
#include "MemoBinder.h"
#include "db/AbstractDataset.h"
#include "db/DataSource.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <algorithm>

EditPanel::EditPanel(QWidget* parent) : QWidget(parent), m_layout(new QFormLayout(this))
{
}

void EditPanel::setColumns(const QStringList& columns)
{
    // Rows go first, so a second call replaces the panel instead of adding below it.
    clearEditors();
    m_columns = columns;
    const AbstractDataset* dataset = m_source ? m_source->dataset() : nullptr;
    // Without a data set the list is still remembered, but no editor is built until setColumns
    // runs again.
    if (!dataset)
        return;
    for (const QString& line : columns) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // E.g. " CODE = Customer code" gives the name "CODE" and the label " Customer code"; only
        // the name is trimmed.
        const QString name = (equals < 0 ? line : line.left(equals)).trimmed();
        const Field* field = dataset->findField(name);
        if (!field || !field->visible)
            continue;
        const QString label = equals < 0 ? field->caption() : line.mid(equals + 1);
        QWidget* editor;
        if (field->type() == FieldType::Memo) {
            auto* memo = new QPlainTextEdit(this);
            // Low, but with room for its whole scroll bar.
            memo->setFixedHeight(std::max(60, memo->minimumSizeHint().height()));
            new MemoBinder(memo, m_source, field->name());
            editor = memo;
        } else {
            auto* edit = new QLineEdit(this);
            new LineEditBinder(edit, m_source, field->name());
            editor = edit;
        }
        editor->setObjectName(QStringLiteral("edt") + field->name());
        m_layout->addRow(label, editor);
        // Upper-cased, so editor("code") finds the edit of "CODE".
        m_editors.insert(field->name().toUpper(), editor);
    }
}

QWidget* EditPanel::editor(const QString& column) const
{
    return m_editors.value(column.toUpper());
}

void EditPanel::clearEditors()
{
    // QFormLayout::removeRow deletes the row's label and editor widgets as well.
    while (m_layout->rowCount() > 0)
        m_layout->removeRow(0);
    m_editors.clear();
}
