#pragma once

#include <QKeySequence>

class AbstractDataset;

// The commands of the data bars and of the F2-F8 actions, with the rule that enables each: one place,
// so a bar button and its action never disagree.
namespace DatasetCommands {

enum class Command {
    First, JumpBack, Prior, Next, JumpForward, Last,
    Edit, Insert, Delete, Post, Cancel, RefreshAll, RefreshKeys, RefreshRows,
    Order, Search, SaveSearch, ClearSearch, RecallSearch, Count,
};

// Records a jump moves.
constexpr int JumpSize = 10;

bool isEnabled(Command command, const AbstractDataset* dataset);
// The function key of the command (F2 edit, F3 insert, F4 delete, F5 post, F6 cancel, F7 refresh,
// F8 search); empty for the others.
QKeySequence key(Command command);
// Runs the command; errors reach the caller (fb::Error, DatasetError). Order and Count do nothing
// here: the bars show the ordering menu and report the count themselves, each checking the
// connection first as the others do here (Dataset::checkConnection), except Cancel: giving up a
// change needs no server.
void run(Command command, AbstractDataset* dataset);

} // namespace DatasetCommands
