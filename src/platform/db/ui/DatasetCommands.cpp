/*
 * Keeps the command rules in one place. key maps the seven edit, refresh and search commands to F2
 * through F8. isEnabled decides from the data set's state, position and prevent flags whether a
 * command applies. run executes a command only when isEnabled allows it. Order and the search and
 * Count commands also require the data set to be a Dataset. For most commands run checks the
 * connection first and tests the rule again, since reattaching may reopen the data set in another
 * state.
 */
#include "DatasetCommands.h"

#include "db/Dataset.h"

namespace DatasetCommands {

QKeySequence key(Command command)
{
    switch (command) {
    case Command::Edit: return QKeySequence(Qt::Key_F2);
    case Command::Insert: return QKeySequence(Qt::Key_F3);
    case Command::Delete: return QKeySequence(Qt::Key_F4);
    case Command::Post: return QKeySequence(Qt::Key_F5);
    case Command::Cancel: return QKeySequence(Qt::Key_F6);
    case Command::RefreshAll: return QKeySequence(Qt::Key_F7);
    case Command::Search: return QKeySequence(Qt::Key_F8);
    default: return {};
    }
}

bool isEnabled(Command command, const AbstractDataset* ds)
{
    // Without a data set every command is disabled.
    if (!ds)
        return false;
    const DatasetState state = ds->state();
    const bool browsing = state == DatasetState::Browse;
    const bool searching = state == DatasetState::Search;
    const auto* query = qobject_cast<const Dataset*>(ds);
    switch (command) {
    case Command::First:
    case Command::JumpBack:
    case Command::Prior:
        // On the first record recNo is 0, so First, JumpBack and Prior are off.
        return browsing && !ds->isEmpty() && ds->recNo() > 0;
    case Command::Next:
    case Command::JumpForward:
    case Command::Last:
        // For example, with 20 rows fetched and recNo 19, 19 + 1 < 20 fails, so the forward moves
        // stay on only while more rows can be fetched.
        return browsing && !ds->isEmpty() && (ds->recNo() + 1 < ds->fetchedCount() || ds->canFetchMore());
    case Command::Edit:
        return browsing && !ds->isEmpty() && !ds->preventEditing();
    case Command::Delete:
        return browsing && !ds->isEmpty() && !ds->preventDeleting();
    case Command::Insert:
        // Unlike Edit and Delete, Insert works on an empty data set.
        return browsing && !ds->preventInserting();
    case Command::Post:
    case Command::Cancel:
        // Post and Cancel apply in search state as well as while a record is being modified.
        return ds->isModifying() || searching;
    case Command::RefreshAll:
    case Command::RefreshKeys:
    case Command::RefreshRows:
        return browsing;
    case Command::Order:
        return browsing && query && !query->orderingItems().isEmpty();
    case Command::Search:
        return query && (browsing || state == DatasetState::Prepared);
    case Command::SaveSearch:
        return query && searching;
    case Command::ClearSearch:
        return query && (searching || (browsing && query->hasSearchCriteria()));
    case Command::RecallSearch:
    case Command::Count:
        return query && (browsing || searching);
    }
    // Reached only by a value outside the enum.
    return false;
}

void run(Command command, AbstractDataset* ds)
{
    // A disabled command is ignored without an error.
    if (!isEnabled(command, ds))
        return;
    auto* query = qobject_cast<Dataset*>(ds);
    // Giving up a change needs no server; Order and Count are the bars' own.
    if (query && command != Command::Cancel && command != Command::Order && command != Command::Count) {
        query->checkConnection();
        // Attached again, the data set ran again: what it shows now decides.
        if (!isEnabled(command, ds))
            return;
    }
    switch (command) {
    case Command::First: ds->first(); break;
    // Moves JumpSize (10) records back; JumpForward moves 10 on.
    case Command::JumpBack: ds->moveBy(-JumpSize); break;
    case Command::Prior: ds->prior(); break;
    case Command::Next: ds->next(); break;
    case Command::JumpForward: ds->moveBy(JumpSize); break;
    case Command::Last: ds->last(); break;
    case Command::Edit: ds->edit(); break;
    case Command::Insert: ds->insert(); break;
    case Command::Delete: ds->deleteRecord(); break;
    case Command::Post: ds->post(); break;
    case Command::Cancel: ds->cancel(); break;
    // RefreshKeys runs the same refresh as RefreshAll. A data set that is not a Dataset ignores
    // the refresh commands.
    case Command::RefreshAll:
    case Command::RefreshKeys:
        if (query)
            query->refresh();
        break;
    case Command::RefreshRows:
        if (query)
            query->invalidateRows();
        break;
    // query is non-null here, because isEnabled admits the search commands only for a Dataset.
    case Command::Search: query->enterSearch(); break;
    case Command::SaveSearch: query->saveSearch(); break;
    case Command::ClearSearch: query->clearSearch(); break;
    case Command::RecallSearch: query->recallSearch(); break;
    case Command::Order:
    case Command::Count:
        break;
    }
}

} // namespace DatasetCommands
