#pragma once

#include <QIcon>
#include <QString>

// The pictures of the commands (menu items, data-bar buttons) and of the named controls that show
// one, by object name: resources/icons/icons.txt says which picture each name has, and the build
// puts it into the program's resources in the sizes of menus and of bars (and a larger one where a
// control shows it).
namespace CommandIcons {

// Null when the name has no picture.
QIcon icon(const QString& name);

} // namespace CommandIcons
