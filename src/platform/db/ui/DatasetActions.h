#pragma once

#include "DatasetCommands.h"

#include <QObject>
#include <QPointer>

#include "db/DataSource.h"
class QAction;
class QWidget;

// The keyboard actions of the archive forms, bound to the current data source: F2 edit, F3 new,
// F4 delete, F5 post, F6 cancel, F7 refresh, F8 search, and the four moves without shortcuts.
// Add actions() to a window (or a menu) to give them their shortcuts there.
class DatasetActions : public QObject {
    Q_OBJECT
public:
    explicit DatasetActions(QObject* parent = nullptr);

    void setDataSource(DataSource* source);
    DataSource* dataSource() const { return m_source; }
    QList<QAction*> actions() const;
    QAction* action(DatasetCommands::Command command) const;

private:
    void updateActions();

    std::vector<std::pair<DatasetCommands::Command, QAction*>> m_actions;
    QPointer<DataSource> m_source;
    QList<QMetaObject::Connection> m_connections;
};
