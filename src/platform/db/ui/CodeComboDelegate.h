#pragma once

#include <QList>
#include <QPair>
#include <QStyledItemDelegate>

// A grid column of fixed codes ("AA" "Anni"): the cell shows the code's text and is edited with a
// combo of the texts, writing the code.
class CodeComboDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    CodeComboDelegate(const QList<QPair<QString, QString>>& codes, QObject* parent = nullptr);

    QString displayText(const QVariant& value, const QLocale& locale) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    QList<QPair<QString, QString>> m_codes;
};
