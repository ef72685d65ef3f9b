#pragma once

#include "AbstractDataset.h"

// An in-memory data set for documents, selection lists and tests. Fields are defined while it is
// closed; records survive close and reopen until clearRecords().
class MemDataset : public AbstractDataset {
    Q_OBJECT
public:
    explicit MemDataset(QObject* parent = nullptr);

    // Throws DatasetError while open or for a name already defined.
    Field* defineField(const QString& name, FieldType type, int size = 0, int scale = 0);

    void open() override;
    void close() override;
    bool isOpen() const override { return state() != DatasetState::Inactive; }

    void first() override;
    void next() override;
    void prior() override;
    void last() override;
    bool eof() const override { return m_eof; }
    bool bof() const override { return m_bof; }
    bool isEmpty() const override { return m_rows.empty(); }
    int recordCount() override { return int(m_rows.size()); }
    int recNo() const override { return m_current; }
    // Moves to a 0-based record number, clamped to the records there are.
    void setRecNo(int recNo);

    void clearRecords();

protected:
    QVariant storedValue(int index) const override;
    void writeRecord(DatasetState state, QVariantList& buffer) override;
    void prepareNewRecord(bool atEnd) override { m_appending = atEnd; }

private:
    void requireOpen() const;
    void moveTo(int row);

    std::vector<QVariantList> m_rows;
    int m_current = -1;
    bool m_eof = true;
    bool m_bof = true;
    bool m_appending = false;
};
