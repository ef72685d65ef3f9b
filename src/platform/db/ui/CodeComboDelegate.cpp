/*
 * Grid delegate for a code column. displayText maps the cell's trimmed code to its text and falls
 * back to the default text for an unknown code. The editor is a combo of the texts with the codes
 * as data, preselected from the trimmed edit value. setModelData writes the chosen code back.
 */
#include "CodeComboDelegate.h"

#include <QComboBox>

CodeComboDelegate::CodeComboDelegate(const QList<QPair<QString, QString>>& codes, QObject* parent)
    : QStyledItemDelegate(parent), m_codes(codes)
{
}

QString CodeComboDelegate::displayText(const QVariant& value, const QLocale& locale) const
{
    // Trimmed so that a code stored with trailing blanks, such as "AA ", still matches "AA".
    const QString code = value.toString().trimmed();
    for (const auto& [codice, testo] : m_codes)
        if (codice == code)
            return testo;
    return QStyledItemDelegate::displayText(value, locale);
}

QWidget* CodeComboDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    Q_UNUSED(option);
    Q_UNUSED(index);
    auto* combo = new QComboBox(parent);
    for (const auto& [codice, testo] : m_codes)
        combo->addItem(testo, codice);
    return combo;
}

void CodeComboDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* combo = static_cast<QComboBox*>(editor);
    // An edit value that matches no code gives index -1, leaving the combo with no selection.
    combo->setCurrentIndex(combo->findData(index.data(Qt::EditRole).toString().trimmed()));
}

void CodeComboDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    const auto* combo = static_cast<QComboBox*>(editor);
    // With no selection nothing is written, so an unknown code is left as it was.
    if (combo->currentIndex() >= 0)
        model->setData(index, combo->currentData(), Qt::EditRole);
}
