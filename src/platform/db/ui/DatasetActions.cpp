/*
 * Makes one QAction per command in a fixed table, each with its text, hint and function key.
 * Triggering an action runs its command on the current source's data set and re-evaluates every
 * action. setDataSource swaps three connections to the source (state, scroll, data set) and
 * re-evaluates. With no source every action is disabled, because isEnabled answers false for a
 * null data set.
 */
#include "DatasetActions.h"

#include "db/DataSource.h"

#include <QAction>

using DatasetCommands::Command;

DatasetActions::DatasetActions(QObject* parent) : QObject(parent)
{
    struct Spec {
        Command command;
        const char* name;
        const char* text;
        const char* hint;
    };
    // The table's order is the order of actions(). Commands missing from it, such as JumpBack or
    // Order, have no action here.
    const Spec specs[] = {
        {Command::Edit, "IB_ActionEdit", "Modifica", "Modifica il record"},
        {Command::Insert, "IB_ActionNew", "Nuovo", "Inserisce un record"},
        {Command::Delete, "IB_ActionDelete", "Elimina", "Cancella il record"},
        {Command::Post, "IB_ActionPost", "Salva", "Salva le modifiche"},
        {Command::Cancel, "IB_ActionCancel", "Annulla", "Annulla le modifiche"},
        {Command::RefreshAll, "IB_ActionRefresh", "Aggiorna", "Rinfresca tutti i records"},
        {Command::Search, "IB_ActionSearchSearch", "Ricerca", "Ricerca nell'archivio"},
        {Command::First, "IB_ActionFirst", "Primo", ""},
        {Command::Prior, "IB_ActionPrior", "Precedente", ""},
        {Command::Next, "IB_ActionNext", "Prossimo", ""},
        {Command::Last, "IB_ActionLast", "Ultimo", ""},
    };
    for (const Spec& s : specs) {
        // Parented to this object, so the actions are deleted with it.
        auto* a = new QAction(QString::fromUtf8(s.text), this);
        a->setObjectName(QLatin1String(s.name));
        a->setStatusTip(QString::fromUtf8(s.hint));
        a->setToolTip(QString::fromUtf8(s.hint));
        // The four moves get an empty key sequence from key(), so they have no shortcut.
        a->setShortcut(DatasetCommands::key(s.command));
        connect(a, &QAction::triggered, this, [this, c = s.command] {
            // A destroyed source reads as null through the QPointer, and run then does nothing.
            DatasetCommands::run(c, m_source ? m_source->dataset() : nullptr);
            updateActions();
        });
        // Kept in table order; action() searches this list linearly.
        m_actions.emplace_back(s.command, a);
    }
    updateActions();
}

void DatasetActions::setDataSource(DataSource* source)
{
    for (const auto& c : m_connections)
        disconnect(c);
    m_connections.clear();
    m_source = source;
    if (source)
        m_connections << connect(source, &DataSource::stateChanged, this, &DatasetActions::updateActions)
                      << connect(source, &DataSource::scrolled, this, &DatasetActions::updateActions)
                      << connect(source, &DataSource::datasetChanged, this, &DatasetActions::updateActions);
    updateActions();
}

QList<QAction*> DatasetActions::actions() const
{
    QList<QAction*> list;
    for (const auto& [c, a] : m_actions)
        list << a;
    return list;
}

QAction* DatasetActions::action(Command command) const
{
    for (const auto& [c, a] : m_actions)
        if (c == command)
            return a;
    // Null for a command the table does not hold.
    return nullptr;
}

void DatasetActions::updateActions()
{
    // Each action is enabled by the same isEnabled rule the bars use.
    for (const auto& [c, a] : m_actions)
        a->setEnabled(DatasetCommands::isEnabled(c, m_source ? m_source->dataset() : nullptr));
}
