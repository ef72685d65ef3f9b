/*
 * Finds the program folder, and files in it, with names matched case-blind against the disk. The
 * folder is held in one static string. It is set by initFromArguments or setProgramDir, or from
 * the executable's folder when programDir is first called while it is empty. programFile and
 * subfolder build on resolve, which walks a name one component at a time.
 */
#include "Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

QString join(const QString& folder, const QString& name)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

} // namespace

QString& Paths::dir()
{
    static QString programDir;
    return programDir;
}

void Paths::initFromArguments(const QStringList& arguments)
{
    // Index 0 is the program itself, and the first --dir found wins. A --dir given last, with no
    // value after it, is skipped.
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument == QLatin1String("--dir") && i + 1 < arguments.size()) {
            setProgramDir(arguments.at(i + 1));
            return;
        }
        if (argument.startsWith(QLatin1String("--dir="))) {
            setProgramDir(argument.mid(6));
            return;
        }
    }
    setProgramDir(QCoreApplication::applicationDirPath());
}

void Paths::setProgramDir(const QString& programDir)
{
    // Backslashes become '/', a relative folder is made absolute, and cleanPath drops a trailing
    // '/' and any '.' or '..' parts.
    dir() = QDir::cleanPath(QDir(fromStored(programDir)).absolutePath());
}

QString Paths::programDir()
{
    if (dir().isEmpty())
        setProgramDir(QCoreApplication::applicationDirPath());
    return dir();
}

QString Paths::programFile(const QString& name)
{
    return resolve(programDir(), name);
}

QString Paths::subfolderName(Subfolder folder)
{
    switch (folder) {
    case Subfolder::Bak: return QStringLiteral("BAK");
    case Subfolder::Temp: return QStringLiteral("TEMP");
    case Subfolder::Files: return QStringLiteral("files");
    case Subfolder::Modelli: return QStringLiteral("Modelli");
    case Subfolder::ModelliBase: return QStringLiteral("ModelliBase");
    case Subfolder::Documenti: return QStringLiteral("Documenti");
    case Subfolder::Griglie: return QStringLiteral("Griglie");
    case Subfolder::Stampe: return QStringLiteral("Stampe");
    case Subfolder::Fatture: return QStringLiteral("Fatture");
    case Subfolder::Aggiornamento: return QStringLiteral("Aggiornamento");
    }
    // Reached only for a value outside the enum, which gives an empty name.
    return QString();
}

QString Paths::subfolder(Subfolder folder)
{
    return programFile(subfolderName(folder));
}

QString Paths::resolve(const QString& folder, const QString& name)
{
    const QString relative = fromStored(name);
    // An absolute name starts from the root and ignores folder.
    QString path = QDir::isAbsolutePath(relative) ? QStringLiteral("/") : fromStored(folder);
    const QStringList components = relative.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // Once a component is missing nothing can exist below it, so every later component is appended
    // as given and no more folders are listed.
    bool found = true;
    for (const QString& component : components) {
        QString next = join(path, component);
        // The exact spelling is checked first; the folder is listed only when it is missing. For
        // example, folder /p holding Archivio.GDB and the name ARCHIVIO.GDB give /p/Archivio.GDB.
        if (found && !QFileInfo::exists(next)) {
            found = false;
            // An exact spelling wins; among case-blind matches the first in name order.
            const QStringList entries = QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
            for (const QString& entry : entries) {
                if (entry.compare(component, Qt::CaseInsensitive) == 0) {
                    next = join(path, entry);
                    found = true;
                    break;
                }
            }
        }
        path = next;
    }
    return path;
}

QString Paths::fromStored(const QString& path)
{
    QString result = path;
    result.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return result;
}
