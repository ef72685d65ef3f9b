#pragma once

#include "AbstractDataset.h"

#include <QPointer>

// Links controls, grids and bars to a data set and passes on its signals, so that they can be bound
// before the data set exists or moved to another one. It never starts an edit or an insert by itself.
class DataSource : public QObject {
    Q_OBJECT
public:
    explicit DataSource(QObject* parent = nullptr) : QObject(parent) {}
    explicit DataSource(AbstractDataset* dataset, QObject* parent = nullptr);

    void setDataset(AbstractDataset* dataset);
    AbstractDataset* dataset() const { return m_dataset; }
    // Inactive without a data set.
    DatasetState state() const { return m_dataset ? m_dataset->state() : DatasetState::Inactive; }

signals:
    void datasetChanged(AbstractDataset* dataset);
    void stateChanged(DatasetState state);
    void scrolled();
    void fieldChanged(Field* field);
    void recordsReset();
    void recordChanged(int recNo);
    void fieldRefused(Field* field);

private:
    QPointer<AbstractDataset> m_dataset;
    QList<QMetaObject::Connection> m_connections;
};
