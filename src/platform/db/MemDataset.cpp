#include "MemDataset.h"

MemDataset::MemDataset(QObject* parent) : AbstractDataset(parent) {}

Field* MemDataset::defineField(const QString& name, FieldType type, int size, int scale)
{
    if (isOpen())
        throw DatasetError(QStringLiteral("Il data set \"%1\" è aperto: non si possono aggiungere campi.").arg(objectName()));
    if (findField(name))
        throw DatasetError(QStringLiteral("Il campo \"%1\" esiste già.").arg(name), name);
    return addField(name, type, size, scale);
}

void MemDataset::open()
{
    if (isOpen())
        return;
    setState(DatasetState::Browse);
    emit recordsReset();
    resetCursor();
}

void MemDataset::close()
{
    if (!isOpen())
        return;
    cancel();
    setState(DatasetState::Inactive);
    emit recordsReset();
    resetCursor();
}

void MemDataset::clearRecords()
{
    cancel();
    m_rows.clear();
    emit recordsReset();
    resetCursor();
}

QVariant MemDataset::storedValue(int index) const
{
    return recNo() < 0 ? QVariant() : m_rows[size_t(recNo())].value(index);
}

void MemDataset::writeRecord(DatasetState state, QVariantList& buffer)
{
    const int current = recNo();
    switch (state) {
    case DatasetState::Edit:
        m_rows[size_t(current)] = buffer;
        emit recordChanged(current);
        return;
    case DatasetState::Insert:
        if (m_appending || current < 0) {
            m_rows.push_back(buffer);
            emit recordsReset();
            setCurrent(int(m_rows.size()) - 1);
        } else {
            m_rows.insert(m_rows.begin() + current, buffer);
            emit recordsReset();
        }
        return;
    case DatasetState::Delete:
        m_rows.erase(m_rows.begin() + current);
        emit recordsReset();
        setCurrent(current);
        return;
    default:
        return;
    }
}
