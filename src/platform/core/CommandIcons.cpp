#include "CommandIcons.h"

#include <QFile>

namespace CommandIcons {

QIcon icon(const QString& name)
{
    QIcon result;
    // Drawn for these sizes; others are scaled from the nearest.
    for (const int size : {16, 32}) {
        const QString file = QStringLiteral(":/icons/%1/%2.png").arg(size).arg(name);
        if (QFile::exists(file))
            result.addFile(file, QSize(size, size));
    }
    return result;
}

} // namespace CommandIcons
