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
        Qt::Key key;
    };
    const Spec specs[] = {
        {Command::Edit, "IB_ActionEdit", "Modifica", "Modifica il record", Qt::Key_F2},
        {Command::Insert, "IB_ActionNew", "Nuovo", "Inserisce un record", Qt::Key_F3},
        {Command::Delete, "IB_ActionDelete", "Elimina", "Cancella il record", Qt::Key_F4},
        {Command::Post, "IB_ActionPost", "Salva", "Salva le modifiche", Qt::Key_F5},
        {Command::Cancel, "IB_ActionCancel", "Annulla", "Annulla le modifiche", Qt::Key_F6},
        {Command::RefreshAll, "IB_ActionRefresh", "Aggiorna", "Rinfresca tutti i records", Qt::Key_F7},
        {Command::Search, "IB_ActionSearchSearch", "Ricerca", "Ricerca nell'archivio", Qt::Key_F8},
        {Command::First, "IB_ActionFirst", "Primo", "", Qt::Key_unknown},
        {Command::Prior, "IB_ActionPrior", "Precedente", "", Qt::Key_unknown},
        {Command::Next, "IB_ActionNext", "Prossimo", "", Qt::Key_unknown},
        {Command::Last, "IB_ActionLast", "Ultimo", "", Qt::Key_unknown},
    };
    for (const Spec& s : specs) {
        auto* a = new QAction(QString::fromUtf8(s.text), this);
        a->setObjectName(QLatin1String(s.name));
        a->setStatusTip(QString::fromUtf8(s.hint));
        a->setToolTip(QString::fromUtf8(s.hint));
        if (s.key != Qt::Key_unknown)
            a->setShortcut(QKeySequence(s.key));
        connect(a, &QAction::triggered, this, [this, c = s.command] {
            DatasetCommands::run(c, m_source ? m_source->dataset() : nullptr);
            updateActions();
        });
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
    return nullptr;
}

void DatasetActions::updateActions()
{
    for (const auto& [c, a] : m_actions)
        a->setEnabled(DatasetCommands::isEnabled(c, m_source ? m_source->dataset() : nullptr));
}
