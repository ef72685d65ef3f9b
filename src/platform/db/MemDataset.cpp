#include "MemDataset.h"

#include <algorithm>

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
    m_current = -1;
    first();
    emit recordsReset();
}

void MemDataset::close()
{
    if (!isOpen())
        return;
    cancel();
    setState(DatasetState::Inactive);
    m_current = -1;
    m_eof = m_bof = true;
    emit recordsReset();
}

void MemDataset::requireOpen() const
{
    if (!isOpen())
        throw DatasetError(QStringLiteral("Il data set \"%1\" è chiuso.").arg(objectName()));
}

void MemDataset::moveTo(int row)
{
    const int old = m_current;
    m_current = m_rows.empty() ? -1 : std::clamp(row, 0, int(m_rows.size()) - 1);
    if (m_current != old)
        emit scrolled();
}

void MemDataset::first()
{
    requireOpen();
    checkBrowseMode();
    m_bof = true;
    m_eof = m_rows.empty();
    moveTo(0);
}

void MemDataset::last()
{
    requireOpen();
    checkBrowseMode();
    m_eof = true;
    m_bof = m_rows.empty();
    moveTo(int(m_rows.size()) - 1);
}

void MemDataset::next()
{
    requireOpen();
    checkBrowseMode();
    if (m_current + 1 < int(m_rows.size())) {
        m_bof = m_eof = false;
        moveTo(m_current + 1);
    } else
        m_eof = true;
}

void MemDataset::prior()
{
    requireOpen();
    checkBrowseMode();
    if (m_current > 0) {
        m_bof = m_eof = false;
        moveTo(m_current - 1);
    } else
        m_bof = true;
}

void MemDataset::setRecNo(int recNo)
{
    requireOpen();
    checkBrowseMode();
    m_bof = m_eof = m_rows.empty();
    moveTo(recNo);
}

void MemDataset::clearRecords()
{
    cancel();
    m_rows.clear();
    m_current = -1;
    m_eof = m_bof = true;
    emit recordsReset();
    emit scrolled();
}

QVariant MemDataset::storedValue(int index) const
{
    if (m_current < 0)
        return {};
    return m_rows[size_t(m_current)].value(index);
}

void MemDataset::writeRecord(DatasetState state, QVariantList& buffer)
{
    switch (state) {
    case DatasetState::Edit:
        m_rows[size_t(m_current)] = buffer;
        emit recordChanged(m_current);
        return;
    case DatasetState::Insert:
        if (m_appending || m_current < 0) {
            m_rows.push_back(buffer);
            m_current = int(m_rows.size()) - 1;
        } else
            m_rows.insert(m_rows.begin() + m_current, buffer);
        break;
    case DatasetState::Delete:
        m_rows.erase(m_rows.begin() + m_current);
        m_current = m_rows.empty() ? -1 : std::min(m_current, int(m_rows.size()) - 1);
        break;
    default:
        return;
    }
    m_bof = m_eof = m_rows.empty();
    emit recordsReset();
}
