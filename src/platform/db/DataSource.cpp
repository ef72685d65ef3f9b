/*
 * Forwards one data set's signals under its own signals, so controls connect once to the source
 * and survive a change of data set.
 */
#include "DataSource.h"

DataSource::DataSource(AbstractDataset* dataset, QObject* parent) : QObject(parent)
{
    setDataset(dataset);
}

void DataSource::setDataset(AbstractDataset* dataset)
{
    // Setting the same data set again re-emits nothing.
    if (dataset == m_dataset)
        return;
    // Drops only the connections made here, so other objects' connections to the data set stay.
    for (const auto& c : m_connections)
        disconnect(c);
    m_connections.clear();
    m_dataset = dataset;
    if (dataset) {
        m_connections << connect(dataset, &AbstractDataset::stateChanged, this, &DataSource::stateChanged)
                      << connect(dataset, &AbstractDataset::scrolled, this, &DataSource::scrolled)
                      << connect(dataset, &AbstractDataset::fieldChanged, this, &DataSource::fieldChanged)
                      << connect(dataset, &AbstractDataset::recordsReset, this, &DataSource::recordsReset)
                      << connect(dataset, &AbstractDataset::recordChanged, this, &DataSource::recordChanged)
                      << connect(dataset, &AbstractDataset::fieldRefused, this, &DataSource::fieldRefused);
    }
    // Both signals are emitted also when set to null, so bound views see the Inactive state.
    emit datasetChanged(dataset);
    emit stateChanged(state());
}
