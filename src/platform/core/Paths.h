#pragma once

#include <QString>
#include <QStringList>

// The program folder and its subfolders. The program's files were named without regard to case
// (ARCHIVIO.GDB and Archivio.GDB are one file), so names are found case-blind here.
class Paths {
public:
    enum class Subfolder { Bak, Temp, Files, Modelli, ModelliBase, Documenti, Griglie, Stampe, Fatture, Aggiornamento };

    // "--dir DIR" (or "--dir=DIR") among the arguments, else the executable's folder.
    static void initFromArguments(const QStringList& arguments);
    static void setProgramDir(const QString& dir);
    // Without a trailing '/'.
    static QString programDir();
    // A file or folder in the program folder, found case-blind.
    static QString programFile(const QString& name);
    static QString subfolderName(Subfolder folder);
    static QString subfolder(Subfolder folder);

    // folder + name, each component of name matched case-blind against what exists; components
    // that do not exist are kept as given. An absolute name ignores folder.
    static QString resolve(const QString& folder, const QString& name);
    // Paths stored by the Windows program use backslashes.
    static QString fromStored(const QString& path);

private:
    static QString& dir();
};
