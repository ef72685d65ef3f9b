#include "CommandIcons.h"

#include <QFile>
#include <QHash>

namespace CommandIcons {

QIcon icon(const QString& name)
{
    // Made once per name: every form's bars ask for the same pictures as they open. The pictures
    // live in the resources, so they cannot change while the program runs; kept to the end (no
    // picture outlives the application object).
    static auto* made = new QHash<QString, QIcon>;
    if (const auto found = made->constFind(name); found != made->constEnd())
        return *found;
    QIcon result;
    // Drawn for these sizes (the larger one for a control that shows it); others are scaled from the
    // nearest.
    for (const int size : {16, 32, 128}) {
        const QString file = QStringLiteral(":/icons/%1/%2.png").arg(size).arg(name);
        if (QFile::exists(file))
            result.addFile(file, QSize(size, size));
    }
    made->insert(name, result);
    return result;
}

} // namespace CommandIcons
