#pragma once

#include "AbstractDataset.h"

// An in-memory data set for documents, selection lists and tests. Fields are defined while it is
// closed; records survive close and reopen until clearRecords(). Ordering items order the records
// ("COGNOME, NOME DESC": fields with an optional ASC/DESC, NULLs first ascending as the database
// orders them); search criteria show the records that meet them, as a query would.
class MemDataset : public AbstractDataset {
    Q_OBJECT
public:
    explicit MemDataset(QObject* parent = nullptr);

    // Throws DatasetError while open or for a name already defined.
    Field* defineField(const QString& name, FieldType type, int size = 0, int scale = 0);

    void open() override;
    void close() override;
    bool isOpen() const override { return state() != DatasetState::Inactive; }

    int fetchedCount() const override { return isOpen() ? int(m_shown.size()) : 0; }
    QVariant valueAt(int row, int column) override { return m_rows[size_t(m_shown[size_t(row)])].value(column); }

    void clearRecords();

protected:
    QVariant storedValue(int index) const override;
    void writeRecord(DatasetState state, QVariantList& buffer) override;
    void prepareNewRecord(bool atEnd) override { m_appending = atEnd; }
    void orderingChanged() override;
    void criteriaChanged(bool keepPosition) override;
    int countMatching(const QHash<int, QString>& criteria) override;

private:
    bool matches(const QVariantList& row, const QHash<int, QString>& criteria) const;
    // Which records are shown, in order; the current record stays current when it is still shown.
    void reshow(bool keepPosition);

    std::vector<QVariantList> m_rows;
    std::vector<int> m_shown; // indexes into m_rows
    bool m_appending = false;
};
