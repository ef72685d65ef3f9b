#include "LookupComboDelegate.h"

#include "LookupCombo.h"
#include "LookupComboBinder.h"

namespace {

// Set on an editor that began the record's edit, and on one whose row was picked.
constexpr char IniziaModifica[] = "qvStartedEdit";
constexpr char Scelto[] = "qvPicked";

} // namespace

LookupComboDelegate::LookupComboDelegate(DataSource* source, Dataset* lookup, const QString& displayField,
                                         const QStringList& keyLinks, const QStringList& descriptionLinks, QObject* parent)
    : QStyledItemDelegate(parent), m_source(source), m_lookup(lookup), m_displayField(displayField), m_keyLinks(keyLinks),
      m_descriptionLinks(descriptionLinks)
{
}

QWidget* LookupComboDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    Q_UNUSED(option);
    Q_UNUSED(index);
    AbstractDataset* record = m_source ? m_source->dataset() : nullptr;
    if (!record || !m_lookup)
        return nullptr;
    // The binder writes into the record only while it is edited.
    const bool inizia = record->state() == DatasetState::Browse;
    if (inizia) {
        try {
            record->edit();
        } catch (const DatasetError&) {
            return nullptr; // as a cell the record refuses to edit
        }
    }
    auto* combo = new LookupCombo(parent);
    combo->setObjectName(objectName());
    combo->setProperty(IniziaModifica, inizia);
    connect(combo, &QComboBox::activated, combo, [combo] { combo->setProperty(Scelto, true); });
    new LookupComboBinder(combo, m_source, m_lookup, m_displayField, m_keyLinks, m_descriptionLinks);
    return combo;
}

void LookupComboDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    // The binder shows the record's row.
    Q_UNUSED(editor);
    Q_UNUSED(index);
}

void LookupComboDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    // The binder wrote the pick into the record.
    Q_UNUSED(editor);
    Q_UNUSED(model);
    Q_UNUSED(index);
}

void LookupComboDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const
{
    AbstractDataset* record = m_source ? m_source->dataset() : nullptr;
    if (record && editor->property(IniziaModifica).toBool() && !editor->property(Scelto).toBool()
        && record->state() == DatasetState::Edit)
        record->cancel();
    QStyledItemDelegate::destroyEditor(editor, index);
}
