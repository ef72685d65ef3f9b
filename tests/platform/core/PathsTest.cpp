/*
 * Tests Paths: resolving names against a folder without regard to case, choosing the program
 * folder from command-line arguments, and turning stored backslash paths into slash paths.
 * initFromArguments sets the state that programDir, subfolder and programFile read, so each call
 * changes what the later calls return.
 */
#include "core/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// Creates an empty file. ASSERT_TRUE in a void helper returns only from the helper, so the calling
// test goes on even if the file was not created.
void touch(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

TEST(Paths, ResolveFindsExistingNamesWithoutRegardToCase)
{
    QTemporaryDir tmp;
    const QString root = tmp.path();
    QDir(root).mkpath("Modelli/Aziende");
    touch(root + "/Archivio.GDB");
    touch(root + "/Modelli/Aziende/Scheda.RTF");
    touch(root + "/Doppio.txt");
    touch(root + "/DOPPIO.TXT");

    // Each existing part of a name takes its spelling on disk, and both slash and backslash
    // separate parts. Parts that do not exist keep the spelling given. Of two files differing only
    // in case, an exact match wins, and doppio.txt resolves to DOPPIO.TXT.
    const std::pair<const char*, QString> cases[] = {
        {"ARCHIVIO.GDB", root + "/Archivio.GDB"},
        {"archivio.gdb", root + "/Archivio.GDB"},
        {"Archivio.GDB", root + "/Archivio.GDB"},
        {"MODELLI", root + "/Modelli"},
        {"modelli/aziende/SCHEDA.rtf", root + "/Modelli/Aziende/Scheda.RTF"},
        {"MODELLI\\AZIENDE\\scheda.rtf", root + "/Modelli/Aziende/Scheda.RTF"},
        {"Modelli/Aziende/Nuovo.rtf", root + "/Modelli/Aziende/Nuovo.rtf"},
        {"modelli/NUOVA/Altro.rtf", root + "/Modelli/NUOVA/Altro.rtf"},
        {"DOPPIO.TXT", root + "/DOPPIO.TXT"},
        {"Doppio.txt", root + "/Doppio.txt"},
        {"doppio.txt", root + "/DOPPIO.TXT"},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(Paths::resolve(root, name), expected) << name;

    // An absolute name ignores the base folder but is still matched without regard to case.
    EXPECT_EQ(Paths::resolve("/elsewhere", root + "/ARCHIVIO.gdb"), root + "/Archivio.GDB");
}

TEST(Paths, ProgramFolderFromTheDirArgumentAndItsSubfolders)
{
    QTemporaryDir tmp;
    QDir(tmp.path()).mkdir("bak");
    // The folder comes from --dir with a separate argument or from --dir=; with neither, it is the
    // executable's folder. Subfolders and files are joined to it whether or not they exist, as
    // ModelliBase shows.
    Paths::initFromArguments({"quorvata", "--dir", tmp.path()});
    EXPECT_EQ(Paths::programDir(), tmp.path());
    EXPECT_EQ(Paths::subfolder(Paths::Subfolder::Bak), tmp.path() + "/bak");
    EXPECT_EQ(Paths::subfolder(Paths::Subfolder::ModelliBase), tmp.path() + "/ModelliBase");
    EXPECT_EQ(Paths::programFile("Opzioni.INI"), tmp.path() + "/Opzioni.INI");

    Paths::initFromArguments({"quorvata", "--dir=" + tmp.path() + "/bak"});
    EXPECT_EQ(Paths::programDir(), tmp.path() + "/bak");

    Paths::initFromArguments({"quorvata"});
    EXPECT_EQ(Paths::programDir(), QCoreApplication::applicationDirPath());
}

TEST(Paths, StoredBackslashesBecomeSlashes)
{
    EXPECT_EQ(Paths::fromStored("C:\\Programmi\\Quorvata\\Archivio.GDB"), "C:/Programmi/Quorvata/Archivio.GDB");
    EXPECT_EQ(Paths::fromStored("/già/giusto"), QString::fromUtf8("/già/giusto"));
}

} // namespace
