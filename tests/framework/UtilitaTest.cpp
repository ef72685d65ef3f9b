#include "AboutBase.h"
#include "FakeSystemProbe.h"
#include "TestArchive.h"
#include "Utilita.h"
#include "core/Paths.h"
#include "db/fb/Database.h"
#include "db/fb/Statement.h"
#include "db/fb/Transaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// A program folder of its own, a machine described by the test and a splash that takes the log.
class AzioniTest : public ::testing::Test {
protected:
    // The program folder must be set before any action runs, because the actions look for
    // Opzioni.INI, files/NEW.GBK and the archive inside it.
    void SetUp() override
    {
        // A folder that could not be made would leave every later write without a place, so the
        // test stops here.
        ASSERT_TRUE(dir.isValid());
        Paths::setProgramDir(dir.path());
        // The splash's timers are ticked by hand in its own tests; here they must stay quiet.
        for (QTimer* timer : splash.findChildren<QTimer*>())
            timer->setInterval(24 * 3600 * 1000);
    }

    // The log is read from the child named MemoLog; if the splash lost that child or its name,
    // findChild would return null and this would crash.
    QString log() const { return splash.findChild<QPlainTextEdit*>(QStringLiteral("MemoLog"))->toPlainText(); }
    QString file(const QString& name) const { return dir.filePath(name); }
    // Missing parent folders are made first, so names like files/NEW.GBK work in an empty program
    // folder. The file closes when out leaves scope, so the bytes are on disk before an action
    // reads them.
    void write(const QString& name, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(file(name)).path());
        QFile out(file(name));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    // A stand-in gbak in the folder (relative to the program folder).
    void gbakIn(const QString& folder)
    {
        const QString name = folder + QStringLiteral("/gbak");
        write(name, "#!/bin/sh\n");
        // Only the owner may read, write and run it. Its body is just a shebang line: it exists to
        // be found, not to do anything.
        QFile::setPermissions(file(name), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // The list every plain action takes holds just the splash; parametriDB adds the user and
    // password that the database actions connect with.
    QVariantList parametri() { return TAzione::Parametri(&splash); }
    QVariantList parametriDB() { return TAzioneDB::Parametri(&splash, QStringLiteral("SYSDBA"), QStringLiteral("quillbark")); }

    // Members are built in this order and destroyed in reverse, so the splash goes first and the
    // temporary folder last.
    QTemporaryDir dir;
    FakeSystemProbe probe;
    TfrmAboutBASE splash;
};

// The case table fixes the precedence. An InterBase program outranks a Firebird unit, as the last
// case shows. A Firebird unit outranks a running firebird process, giving kind 4 rather than 3. A
// running Firebird program outranks the embedded engine, giving kind 3 although embedded is set.
// Kind 5 comes only when no server is found but the engine is embedded. Kind 0, "Nessuno", is the
// only case logged as ERRORE.
TEST_F(AzioniTest, ServerKindsInTheirOrder)
{
    struct Case {
        const char* what;
        QStringList processes;
        QStringList units;
        bool embedded;
        int kind;
        const char* name;
        const char* outcome;
    };
    const Case cases[] = {
        {"nothing", {}, {}, false, 0, "Nessuno", "ERRORE"},
        {"InterBase program", {"ibserver"}, {}, false, 1, "Interbase Application", "OK"},
        {"InterBase unit", {}, {"interbase.service"}, false, 2, "Interbase Service", "OK"},
        {"Firebird started by hand", {"FBGUARD", "firebird"}, {}, true, 3, "Firebird Application", "OK"},
        {"Firebird unit", {"firebird"}, {"firebird3.0.service"}, true, 4, "Firebird Service", "OK"},
        {"upstream Firebird unit", {}, {"firebird-superserver.service"}, false, 4, "Firebird Service", "OK"},
        {"embedded engine only", {"quorvata"}, {}, true, 5, "Firebird Portable", "OK"},
        {"InterBase program beside a Firebird unit", {"ibserver"}, {"firebird.service"}, false, 1,
         "Interbase Application", "OK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from no processes, a fresh unit set, an empty log and a zero question
        // count, so nothing leaks from the case before.
        probe.running.clear();
        for (const QString& name : c.processes)
            probe.addProcess(name);
        probe.activeUnits = QSet<QString>(c.units.begin(), c.units.end());
        probe.embedded = c.embedded;
        splash.findChild<QPlainTextEdit*>(QStringLiteral("MemoLog"))->clear();
        probe.servicesAsked = 0;

        const QVariantList result = TInterbaseAttivo::Esegui(parametri()).toList();
        EXPECT_EQ(result, (QVariantList{c.kind, QString::fromLatin1(c.name)}));
        // Every unit's state in one question: each is a program the system runs.
        EXPECT_EQ(probe.servicesAsked, 1);
        // The outcome follows the label with no separator, for example "Verifica esecuzione
        // gestore archivi...OK".
        EXPECT_EQ(log(), QStringLiteral("Verifica esecuzione gestore archivi...") + QLatin1String(c.outcome));
    }
}

// Four malformed lists (empty, a first item that is not a widget, a second item of the wrong kind,
// a second item that is text) make all four actions throw std::logic_error with the text
// "Assertion failure". A list holding only the splash is accepted by three actions, which return
// false and log nothing, while TInterbaseAttivo still throws. The base actions return true even
// for an empty list.
TEST_F(AzioniTest, WrongParametersAreAnAssertionAndASingleOneDoesNothing)
{
    QObject notAForm;
    QWidget form;
    const QVariantList wrong[] = {
        {},
        {QVariant::fromValue(&notAForm), QVariant::fromValue<QObject*>(QCoreApplication::instance())},
        {QVariant::fromValue<QObject*>(&form), QVariant::fromValue<QObject*>(&notAForm)},
        {QVariant::fromValue<QObject*>(&form), QStringLiteral("application")},
    };
    for (const QVariantList& parameters : wrong) {
        EXPECT_THROW(TInterbaseAttivo::Esegui(parameters), std::logic_error);
        EXPECT_THROW(TEsisteGBAKEXE::Esegui(parameters), std::logic_error);
        EXPECT_THROW(TDecompattaArchivio::Esegui(parameters), std::logic_error);
        EXPECT_THROW(TEsisteArchivio::Esegui(parameters), std::logic_error);
    }
    try {
        TEsisteGBAKEXE::Esegui({});
        ADD_FAILURE() << "no assertion";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Assertion failure");
    }

    const QVariantList single{QVariant::fromValue<QObject*>(&splash)};
    EXPECT_THROW(TInterbaseAttivo::Esegui(single), std::logic_error);
    // An initial archive is put in place so that the false result from TDecompattaArchivio cannot
    // come from a missing backup: with one parameter it still restores nothing.
    write(QStringLiteral("files/NEW.GBK"), "not a backup");
    EXPECT_EQ(TEsisteGBAKEXE::Esegui(single), QVariant(false));
    EXPECT_EQ(TDecompattaArchivio::Esegui(single), QVariant(false));
    EXPECT_EQ(TEsisteArchivio::Esegui(single), QVariant(false));
    // None of the calls with one parameter wrote to the log, including the one that threw.
    EXPECT_EQ(log(), QString());
    EXPECT_EQ(TAzione::Esegui({}), QVariant(true));
    EXPECT_EQ(TAzioneDB::Esegui({}), QVariant(true));
}

// With a plain widget as the form, the actions still work out their results (5 for the embedded
// engine, 0 for the computer kind), but nothing reaches the splash's log.
TEST_F(AzioniTest, ActionsLogOnlyIntoASplash)
{
    QWidget dialog;
    probe.embedded = true;
    EXPECT_EQ(TInterbaseAttivo::Esegui(TAzione::Parametri(&dialog)).toList().value(0), QVariant(5));
    EXPECT_EQ(TIsClientServer::Esegui(TAzione::Parametri(&dialog)).toList().value(0), QVariant(0));
    EXPECT_EQ(log(), QString());
}

// The places are searched in this order: the program folder, the GBAK key of the settings, the
// folder of the running server's executable, then the PATH. The settings path may use backslashes
// and comes back with forward slashes. Without a trailing delimiter, the gbak there is not found
// even though it exists.
TEST_F(AzioniTest, GbakIsLookedForInTheFolderTheSettingsBesideTheServerAndOnThePath)
{
    struct Case {
        const char* what;
        const char* gbakFolder;   // relative to the program folder; nullptr: none
        const char* settings;     // Opzioni.INI; %1 is the program folder
        const char* serverFolder; // where the running server's executable lies
        const char* pathFolder;   // the PATH
        const char* found;        // relative to the program folder, with its '/'
    };
    const Case cases[] = {
        {"program folder", ".", nullptr, nullptr, nullptr, ""},
        {"settings", "fb/bin", "[SERVER]\nGBAK=%1/fb/bin/\n", nullptr, nullptr, "fb/bin/"},
        {"settings with backslashes", "fb/bin", "[SERVER]\nGBAK=%1\\fb\\bin\\\n", nullptr, nullptr, "fb/bin/"},
        {"settings without the trailing delimiter", "fb/bin", "[SERVER]\nGBAK=%1/fb/bin\n", nullptr, nullptr, nullptr},
        {"beside the server", "opt/firebird", nullptr, "opt/firebird", nullptr, "opt/firebird/"},
        {"on the PATH", "usr/bin", nullptr, nullptr, "usr/bin", "usr/bin/"},
        {"folder first", ".", nullptr, "opt/firebird", ".", ""},
        {"nowhere", nullptr, nullptr, nullptr, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case uses a folder of its own in place of the fixture's one, so a gbak left by one
        // case cannot be found by the next.
        QTemporaryDir folder;
        Paths::setProgramDir(folder.path());
        const QString program = folder.path();
        auto at = [&](const char* relative) { return QDir(program).filePath(QString::fromLatin1(relative)); };
        if (c.gbakFolder) {
            QDir().mkpath(at(c.gbakFolder));
            QFile gbak(QDir(at(c.gbakFolder)).filePath(QStringLiteral("gbak")));
            ASSERT_TRUE(gbak.open(QIODevice::WriteOnly));
            gbak.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
        }
        if (c.settings) {
            QFile ini(at("Opzioni.INI"));
            ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
            // %1 becomes the real program folder, so the settings name an absolute path.
            ini.write(QString::fromLatin1(c.settings).replace(QStringLiteral("%1"), program).toUtf8());
        }
        probe.running.clear();
        if (c.serverFolder)
            probe.addProcess(QStringLiteral("firebird"), QDir(at(c.serverFolder)).filePath(QStringLiteral("firebird")));
        probe.path = c.pathFolder ? at(c.pathFolder) : QString();
        splash.findChild<QPlainTextEdit*>(QStringLiteral("MemoLog"))->clear();

        // For found "fb/bin/", expected is "<program>/fb/bin/"; cleanPath drops the trailing slash
        // and one is added back. For found "", this gives "<program>/". For nullptr, expected
        // stays empty, which must be the result when nothing is found.
        const QString expected = c.found ? program + QLatin1Char('/') + QLatin1String(c.found) : QString();
        EXPECT_EQ(Utilita::CartellaGBAK(program), QDir::cleanPath(expected) + (expected.isEmpty() ? "" : "/"));
        EXPECT_EQ(TEsisteGBAKEXE::Esegui(parametri()), QVariant(c.found != nullptr));
        EXPECT_EQ(log(), QStringLiteral("Verifica esistenza GBAK...") + (c.found ? "OK" : "ERRORE"));
    }
}

// An archive under another name in the program folder is enough to skip the restore: the result is
// false, the log says OK and no ARCHIVIO.GDB appears. In an empty folder, with no initial archive,
// the result is also false and no file is made.
TEST_F(AzioniTest, NoFirstArchiveWhenOneExistsOrThereIsNoInitialOne)
{
    write(QStringLiteral("files/NEW.GBK"), "never read");
    write(QStringLiteral("Studio.gdb"), "an archive of another name");
    EXPECT_EQ(TDecompattaArchivio::Esegui(parametriDB()), QVariant(false));
    EXPECT_EQ(log(), QStringLiteral("Controllo archivio...OK"));
    EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("ARCHIVIO.GDB"))));

    // The second case swaps in an empty program folder and clears the log, so only this call's
    // line is compared.
    QTemporaryDir empty;
    Paths::setProgramDir(empty.path());
    splash.findChild<QPlainTextEdit*>(QStringLiteral("MemoLog"))->clear();
    EXPECT_EQ(TDecompattaArchivio::Esegui(parametriDB()), QVariant(false));
    EXPECT_EQ(log(), QStringLiteral("Controllo archivio...OK"));
    EXPECT_EQ(QDir(empty.path()).entryList(QDir::Files), QStringList());
}

// This test runs only where the backup has been built. The backup is copied into FILES/new.gbk, in
// a different case, and the restore must still find it. Success logs a second line, leaves exactly
// one ARCHIVIO* file, and gives an archive with 8192-byte pages and one row in VERSIONE.
TEST_F(AzioniTest, FirstArchiveIsRestoredFromTheInitialOne)
{
    if (!TestArchive::newGbkAvailable())
        GTEST_SKIP() << "files/NEW.GBK has not been built";
    QDir().mkpath(file(QStringLiteral("FILES")));
    // The program's file names are case-blind.
    ASSERT_TRUE(QFile::copy(qEnvironmentVariable("QV_NEW_GBK"), file(QStringLiteral("FILES/new.gbk"))));
    // No gbak anywhere: the engine of this process does the restore.
    splash.AvviaProgresso(4);

    EXPECT_EQ(TDecompattaArchivio::Esegui(parametriDB()), QVariant(true));
    EXPECT_EQ(log(), QStringLiteral("Controllo archivio...\nCreazione archivio iniziale in corso...OK"));
    // Listing every file starting with ARCHIVIO would show any leftover under another name beside
    // the finished archive.
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("ARCHIVIO*")}, QDir::Files), QStringList{"ARCHIVIO.GDB"});

    fb::ConnectionParams params;
    params.database = file(QStringLiteral("ARCHIVIO.GDB"));
    fb::Database db;
    db.attach(params);
    EXPECT_EQ(db.pageSize(), 8192);
    fb::Transaction tr(db);
    fb::Statement version(tr, QStringLiteral("SELECT COUNT(*) FROM VERSIONE"));
    version.execute();
    ASSERT_TRUE(version.fetch());
    EXPECT_EQ(version.value(0).toInt(), 1);
}

// A backup that is not one makes the restore fail: the result is false, the second line ends in
// ERRORE and no file at all is left at the top of the program folder. files/NEW.GBK sits in a
// subfolder, which QDir::Files does not list.
TEST_F(AzioniTest, AFailedRestoreLeavesNoArchive)
{
    write(QStringLiteral("files/NEW.GBK"), "this is no backup at all");
    EXPECT_EQ(TDecompattaArchivio::Esegui(parametriDB()), QVariant(false));
    EXPECT_EQ(log(), QStringLiteral("Controllo archivio...\nCreazione archivio iniziale in corso...ERRORE"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());
}

// The settings choose the archive. PATH may differ in case and use backslashes, SERVER may be
// missing, and a missing file or an empty PATH fails. After the loop, the same archive renamed
// ARCHIVIO.GDB connects with no settings at all.
TEST_F(AzioniTest, ConnectionTestFollowsTheSettings)
{
    // An archive of another name, named by the settings.
    fb::ConnectionParams params;
    params.database = file(QStringLiteral("Studio.fdb"));
    {
        fb::Database db;
        db.create(params);
    }
    struct Case {
        const char* what;
        const char* settings; // nullptr: no Opzioni.INI
        bool connected;
    };
    const Case cases[] = {
        {"no settings: the program folder's ARCHIVIO.GDB, which is missing", nullptr, false},
        {"path of the settings", "[DATABASE]\nSERVER=127.0.0.1\nPATH=%1/Studio.fdb\n", true},
        {"path in another case, stored with backslashes", "[DATABASE]\nSERVER=localhost\nPATH=%1\\STUDIO.FDB\n", true},
        {"no server", "[DATABASE]\nPATH=%1/Studio.fdb\n", true},
        {"missing file", "[DATABASE]\nPATH=%1/Altro.fdb\n", false},
        {"empty path: the program folder's Archivio.GDB", "[DATABASE]\nPATH=\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The settings are removed before every case, so a case with nullptr truly has none.
        QFile::remove(file(QStringLiteral("Opzioni.INI")));
        if (c.settings)
            write(QStringLiteral("Opzioni.INI"), QString::fromLatin1(c.settings).replace(QStringLiteral("%1"), dir.path()).toUtf8());
        splash.findChild<QPlainTextEdit*>(QStringLiteral("MemoLog"))->clear();
        EXPECT_EQ(TEsisteArchivio::Esegui(parametriDB()), QVariant(c.connected));
        EXPECT_EQ(log(), QStringLiteral("Verifica connessione archivio...") + (c.connected ? "OK" : "ERRORE"));
    }

    // Without settings it is the program folder's ARCHIVIO.GDB.
    QFile::remove(file(QStringLiteral("Opzioni.INI")));
    ASSERT_TRUE(QFile::rename(file(QStringLiteral("Studio.fdb")), file(QStringLiteral("ARCHIVIO.GDB"))));
    EXPECT_EQ(TEsisteArchivio::Esegui(parametriDB()), QVariant(true));
}

// The start-up keeps its test connection until released, so that the main window's attachment
// finds the archive open; a failed test keeps none, and one test lets the last one go.
TEST_F(AzioniTest, TheStartUpsTestConnectionIsKeptUntilReleased)
{
    fb::ConnectionParams params;
    params.database = file(QStringLiteral("ARCHIVIO.GDB"));
    {
        fb::Database db;
        db.create(params);
    }
    // The other attachments to the archive, seen from one more.
    const auto altre = [&] {
        fb::Database db;
        db.attach(params);
        int n = -1;
        {
            fb::Transaction t(db);
            fb::Statement st(t, QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION "
                                              "AND MON$SYSTEM_FLAG = 0"));
            st.execute();
            if (st.fetch())
                n = st.value(0).toInt();
            t.commit();
        }
        db.detach();
        return n;
    };
    // A plain call connects and lets go, leaving no attachment behind.
    EXPECT_EQ(TEsisteArchivio::Esegui(parametriDB()), QVariant(true));
    EXPECT_FALSE(TEsisteArchivio::Tiene());
    EXPECT_EQ(altre(), 0);

    // With Tenuta the connection is kept. A second Tenuta call does not add one, one Rilascia
    // drops it, and a second Rilascia with nothing held is harmless.
    EXPECT_EQ(TEsisteArchivio::Esegui(parametriDB(), TEsisteArchivio::Tenuta), QVariant(true));
    EXPECT_TRUE(TEsisteArchivio::Tiene());
    EXPECT_EQ(altre(), 1);
    EXPECT_EQ(TEsisteArchivio::Esegui(parametriDB(), TEsisteArchivio::Tenuta), QVariant(true));
    EXPECT_EQ(altre(), 1);
    TEsisteArchivio::Rilascia();
    EXPECT_FALSE(TEsisteArchivio::Tiene());
    EXPECT_EQ(altre(), 0);
    TEsisteArchivio::Rilascia();

    // Once the archive is renamed away, a Tenuta call fails and keeps nothing.
    ASSERT_TRUE(QFile::rename(params.database, file(QStringLiteral("Altro.fdb"))));
    EXPECT_EQ(TEsisteArchivio::Esegui(parametriDB(), TEsisteArchivio::Tenuta), QVariant(false));
    EXPECT_FALSE(TEsisteArchivio::Tiene());
}

TEST_F(AzioniTest, ComputerKindFromTheSettingsServer)
{
    struct Case {
        const char* settings; // nullptr: no Opzioni.INI
        int kind;
        const char* name;
    };
    const Case cases[] = {
        {nullptr, 0, "SCONOSCIUTO"},
        {"[DATABASE]\nSERVER=127.0.0.1\n", 0, "SCONOSCIUTO"},
        {"[DATABASE]\nSERVER=LocalHost\n", 0, "SCONOSCIUTO"},
        {"[DATABASE]\nSERVER=\n", 0, "SCONOSCIUTO"},
        {"[DATABASE]\nPATH=x.gdb\n", 0, "SCONOSCIUTO"},
        {"[DATABASE]\nSERVER=STUDIO\n", 2, "SERVER"},
        {"[DATABASE]\nSERVER=segreteria\n", 1, "CLIENT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings ? c.settings : "no settings");
        QFile::remove(file(QStringLiteral("Opzioni.INI")));
        if (c.settings)
            write(QStringLiteral("Opzioni.INI"), c.settings);
        splash.findChild<QPlainTextEdit*>(QStringLiteral("MemoLog"))->clear();
        EXPECT_EQ(TIsClientServer::Esegui(parametri()), QVariant(QVariantList{c.kind, QString::fromLatin1(c.name)}));
        EXPECT_EQ(log(), QStringLiteral("Verifica tipologia computer...") + QLatin1String(c.name));
    }
    // It asserts nothing about its parameters.
    EXPECT_EQ(TIsClientServer::Esegui({}).toList().value(0), QVariant(1));
}

// The fake probe numbers processes from 1000 in the order they are added, so bash is 1000 and
// fbguard 1001.
TEST(Utilita, ProcessesServicesAndFiles)
{
    FakeSystemProbe probe;
    probe.addProcess(QStringLiteral("bash"), QStringLiteral("/usr/bin/bash"));
    probe.addProcess(QStringLiteral("fbguard"));
    // A shorter, upper-case name still finds fbguard, and a name with no match gives 0.
    EXPECT_EQ(Utilita::TrovaProcesso(QStringLiteral("FBGUA")), 1001);
    EXPECT_EQ(Utilita::TrovaProcesso(QStringLiteral("ibserver")), 0);
    EXPECT_EQ(Utilita::PercorsoProcesso(1000), QStringLiteral("/usr/bin/bash"));
    // The path is known only for bash, the process added with one; the other process, and an id
    // the probe lacks, make the lookup throw.
    EXPECT_THROW(Utilita::PercorsoProcesso(1001), std::runtime_error); // another user's process
    EXPECT_THROW(Utilita::PercorsoProcesso(4242), std::runtime_error);

    probe.activeUnits = {QStringLiteral("firebird3.0.service")};
    EXPECT_EQ(Utilita::StatoServizio(QString(), QStringLiteral("firebird3.0.service")), 4);
    EXPECT_EQ(Utilita::StatoServizio(QString(), QStringLiteral("firebird.service")), 0);
    // A non-empty machine name gives 0 even for a unit that is active here.
    EXPECT_EQ(Utilita::StatoServizio(QStringLiteral("server1"), QStringLiteral("firebird3.0.service")), 0);
    EXPECT_FALSE(Utilita::UACAttivo());
    EXPECT_EQ(Utilita::VersioneFile(QStringLiteral("/usr/bin/gbak")), QString());

    QTemporaryDir dir;
    QFile archive(dir.filePath(QStringLiteral("Archivio.gdb")));
    ASSERT_TRUE(archive.open(QIODevice::WriteOnly));
    archive.close();
    // The upper-case pattern matches the lower-case ".gdb" file, and a pattern with no match gives
    // false.
    EXPECT_TRUE(Utilita::TrovaFile(dir.filePath(QStringLiteral("*.GDB"))));
    EXPECT_FALSE(Utilita::TrovaFile(dir.filePath(QStringLiteral("*.GBK"))));
    EXPECT_TRUE(Utilita::FileApribile(archive.fileName()));
    EXPECT_THROW(Utilita::FileApribile(dir.filePath(QStringLiteral("Altro.gdb"))), std::runtime_error);
}

// The arguments go to the program as they are. With Attendi the call returns the exit code, and a
// program that cannot start gives -1 whether or not it waits. Without Attendi, "true" gives 0.
TEST(Utilita, ProgramsRunWithTheirArgumentsAndTheirExitCode)
{
    QTemporaryDir dir;
    // The name holds a space and a semicolon; if a shell split it, a file named c would appear and
    // the marker would not.
    const QString marker = dir.filePath(QStringLiteral("a b; touch c"));
    // The arguments reach the program as they are: no shell splits or interprets them.
    EXPECT_EQ(Utilita::EseguiShell(QStringLiteral("touch"), {marker}, Utilita::Nascosto | Utilita::Attendi), 0);
    EXPECT_TRUE(QFileInfo::exists(marker));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("c"))));
    EXPECT_EQ(Utilita::EseguiShell(QStringLiteral("false"), {}, Utilita::Attendi), 1);
    EXPECT_EQ(Utilita::EseguiShell(QStringLiteral("/no/such/program"), {}, Utilita::Attendi), -1);
    EXPECT_EQ(Utilita::EseguiShell(QStringLiteral("/no/such/program"), {}, 0), -1);
    EXPECT_EQ(Utilita::EseguiShell(QStringLiteral("true"), {}, 0), 0);
}

} // namespace

namespace {

// Months moved back and forward: the same day, the month's last day past its end, one year wrapped.
TEST(MesiTest, MonthsMovedKeepTheDayOrTakeTheMonthsLastOne)
{
    struct Caso {
        bool indietro;
        int mesi;
        QDate da;
        QDate atteso;
    };
    // 30 December 1899 is what both helpers return for 13 months back and 25 forward.
    const QDate zero(1899, 12, 30);
    const Caso casi[] = {
        {true, 1, QDate(2024, 1, 15), QDate(2023, 12, 15)},
        {true, 3, QDate(2024, 5, 31), QDate(2024, 2, 29)},
        {true, 3, QDate(2023, 5, 31), QDate(2023, 2, 28)},
        {true, 6, QDate(2024, 6, 30), QDate(2023, 12, 30)},
        {true, 12, QDate(2024, 3, 10), QDate(2023, 3, 10)},
        {true, 13, QDate(2024, 1, 10), zero},
        {false, 1, QDate(2023, 1, 31), QDate(2023, 2, 28)},
        {false, 1, QDate(2024, 1, 31), QDate(2024, 2, 29)},
        {false, 6, QDate(2024, 7, 15), QDate(2025, 1, 15)},
        {false, 12, QDate(2024, 12, 15), QDate(2025, 12, 15)},
        {false, 1, QDate(2024, 12, 31), QDate(2025, 1, 31)},
        {false, 1, QDate(2024, 3, 31), QDate(2024, 4, 30)},
        {false, 25, QDate(2024, 1, 10), zero},
    };
    // Each failure prints its direction, count and start date, so a broken case can be told apart
    // from the others.
    for (const Caso& c : casi)
        EXPECT_EQ(c.indietro ? Utilita::SottraiMesi(c.mesi, c.da) : Utilita::AggiungiMesi(c.mesi, c.da), c.atteso)
            << (c.indietro ? "- " : "+ ") << c.mesi << " da " << c.da.toString(Qt::ISODate).toStdString();
}

} // namespace
