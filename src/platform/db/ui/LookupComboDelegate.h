#pragma once

#include <QPointer>
#include <QStringList>
#include <QStyledItemDelegate>

#include "db/DataSource.h"
#include "db/Dataset.h"

// A grid column edited with a lookup combo, as a LookupComboBinder edits its field outside the grid:
// picking a row writes its key and description columns into the current record. Opening the
// editor starts editing the record; closing it without a pick leaves the record as it was. The
// editor carries the delegate's object name.
class LookupComboDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    LookupComboDelegate(DataSource* source, Dataset* lookup, const QString& displayField, const QStringList& keyLinks,
                        const QStringList& descriptionLinks, QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;

private:
    QPointer<DataSource> m_source;
    QPointer<Dataset> m_lookup;
    QString m_displayField;
    QStringList m_keyLinks;
    QStringList m_descriptionLinks;
};
