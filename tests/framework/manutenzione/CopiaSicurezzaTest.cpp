/*
 * Tests the program's backup and restore, reached through master->CopiaSicurezza ("B" for a
 * backup, "R" for a restore) and through the menu commands. It also tests the reminder of an old
 * or missing backup. Each test first queues the scripted UI answers (ui.answer, answerFile,
 * answerDialog), then calls into master. It then checks the backup folder, the scratch folder, the
 * archive's folder, the connection and the REPARTI marker rows written with esegui and read with
 * righe. The tests that need an isql-fb binary or the right to mount a file system skip when the
 * host lacks them.
 */
#include "ManutenzioneFixture.h"

#include "Info.h"
#include "MenuBase.h"
#include "VoceMenu.h"
#include "core/UiServices.h"
#include "db/Dataset.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <sys/mount.h>
#include <sys/stat.h>
#include <QLabel>
#include <QMenuBar>

namespace {

// Rows in a catalogue the initial archive leaves empty mark the archive's state.
const QString Reparti = QStringLiteral("SELECT DESCRIZIONE FROM REPARTI ORDER BY DESCRIZIONE");

} // namespace

// Each helper queues the confirmation answer before the call, because the call asks for
// confirmation before doing anything. The first message a test sees is therefore the confirmation
// question.
class CopiaSicurezza : public ManutenzioneFixture {
protected:
    bool backup()
    {
        ui.answer(UiButton::Yes);
        return master->CopiaSicurezza("B", 0);
    }
    // A restore consumes two answers in order: Yes for the confirmation, then the path the file
    // chooser returns.
    bool ripristino(const QString& file)
    {
        ui.answer(UiButton::Yes);
        ui.answerFile(file);
        return master->CopiaSicurezza("R", 0);
    }
};

// Two backups on the same day are numbered _01 and _02. A restore of _01 brings back only the rows
// that existed when _01 was written.
TEST_F(CopiaSicurezza, ABackupIsTestedAndARestoreOfItLosesLaterRows)
{
    esegui("INSERT INTO REPARTI (DESCRIZIONE) VALUES ('PRIMA')");
    ASSERT_TRUE(backup());
    EXPECT_EQ(copie(), QStringList{"Bk20240131_01.GBK"});
    // REST.TMP is where the test restore of a new copy goes. It must be gone once the backup
    // succeeds.
    EXPECT_FALSE(QFile::exists(cartella("TEMP").filePath("REST.TMP")));
    // The path of the last copy is stored absolute, not relative to the program folder.
    EXPECT_EQ(master->GetParametri().FileUltimaCopia, cartella("BAK").absoluteFilePath("Bk20240131_01.GBK"));
    // The busy flag and the wait panel are both cleared after a successful run.
    EXPECT_FALSE(master->OperazioneInCorso());
    EXPECT_FALSE(master->pnlWait->isVisible());
    EXPECT_EQ(ui.messages().first().text, "Effettuo la copia di sicurezza dell'archivio?");

    // The name of an existing copy is never reused; the day's counter goes from 01 to 02.
    ASSERT_TRUE(backup());
    EXPECT_EQ(copie(), (QStringList{"Bk20240131_01.GBK", "Bk20240131_02.GBK"}));

    esegui("INSERT INTO REPARTI (DESCRIZIONE) VALUES ('DOPO')");
    ASSERT_EQ(righe(Reparti), (QStringList{"DOPO", "PRIMA"}));
    ASSERT_TRUE(ripristino(cartella("BAK").filePath("Bk20240131_01.GBK")));
    // The restore reconnects by itself: no explicit Connetti is needed before reading.
    ASSERT_TRUE(master->Conn->isConnected());
    EXPECT_EQ(righe(Reparti), QStringList{"PRIMA"});
    EXPECT_FALSE(master->OperazioneInCorso());
    // The old archive is not kept once the restored one is open.
    EXPECT_TRUE(cartella("TEMP").entryList({"TEST.GDB*"}, QDir::Files).isEmpty());
    EXPECT_EQ(ui.messages().last().text, "Ripristino la copia di sicurezza dell'archivio?\n"
                                         "ATTENZIONE!!! L'archivio corrente verrà sovrascritto.\nContinuo lo stesso ?");
}

// A backup holds the archive's rows: nobody may read it who may not read the archive.
TEST_F(CopiaSicurezza, ABackupGetsNoAccessTheArchiveDoesNotGive)
{
    // Three archive modes are tried: owner only, owner plus group read/write, and owner plus read
    // for group and others.
    const QFile::Permissions proprietario = QFile::ReadOwner | QFile::WriteOwner;
    const QFile::Permissions modi[] = {proprietario, proprietario | QFile::ReadGroup | QFile::WriteGroup,
                                       proprietario | QFile::ReadGroup | QFile::ReadOther};
    for (const QFile::Permissions modo : modi) {
        SCOPED_TRACE(int(modo));
        // ReadUser/WriteUser are added so that the test process itself keeps access to the archive
        // whatever the mode.
        ASSERT_TRUE(QFile::setPermissions(archive->path(), modo | QFile::ReadUser | QFile::WriteUser));
        ASSERT_TRUE(backup());
        const QString copia = cartella("BAK").filePath(copie().last());
        // The User bits describe the calling process's own access, not what the file grants, so
        // they are masked out before comparing.
        const QFile::Permissions dati = QFile::permissions(copia) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
        // The copy may grant no bit the archive lacks. For example, with owner rw and group r, a
        // group write bit on the copy would show up here.
        EXPECT_EQ(dati & ~modo, QFile::Permissions()) << "more access than the archive gives";
        // The owner must still be able to read and write the copy.
        EXPECT_EQ(dati & proprietario, proprietario);
    }
}

// With 3 copies to keep and four older copies already present, the new copy makes five. The two
// earliest names are removed and the three latest stay.
TEST_F(CopiaSicurezza, ABackupKeepsOnlyTheNumberOfCopiesSet)
{
    esegui("UPDATE VALORIDEFAULT SET NUMEROCOPIESICUREZZA = 3");
    QDir().mkpath(cartella("BAK").path());
    // Empty files are enough: the pruning goes by name only. The existing _01 of the last day
    // pushes the new copy to _02.
    for (const char* nome : {"Bk20240101_01.GBK", "Bk20240102_01.GBK", "Bk20240130_01.GBK", "Bk20240131_01.GBK"}) {
        QFile file(cartella("BAK").filePath(nome));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(backup());
    EXPECT_EQ(copie(), (QStringList{"Bk20240130_01.GBK", "Bk20240131_01.GBK", "Bk20240131_02.GBK"}));
}

// Every restore of a bad or missing file must fail and leave the live archive exactly as it was:
// connected, holding both rows, with no file beside it.
TEST_F(CopiaSicurezza, ARestoreThatFailsLeavesTheArchiveOpenWithItsRows)
{
    esegui("INSERT INTO REPARTI (DESCRIZIONE) VALUES ('PRIMA')");
    ASSERT_TRUE(backup());
    // value(0) is the only copy, written just before 'DOPO' is inserted. If the restore took
    // effect, 'DOPO' would disappear.
    QFile copia(cartella("BAK").filePath(copie().value(0)));
    ASSERT_TRUE(copia.open(QIODevice::ReadOnly));
    const QByteArray intera = copia.readAll();
    esegui("INSERT INTO REPARTI (DESCRIZIONE) VALUES ('DOPO')");
    // A backup cut short asks the restore for its next volume, wherever it is cut.
    const auto tagliata = [&](double parte) { return intera.left(qsizetype(intera.size() * parte)); };
    const struct {
        const char* nome;
        QByteArray contenuto;
    } casi[] = {
        {"non una copia.GBK", "questo non è un backup"},
        {"vuota.GBK", {}},
        {"mancante.GBK", {}},
        {"tagliata al 10.GBK", tagliata(0.1)},
        {"tagliata al 40.GBK", tagliata(0.4)},
        {"tagliata al 60.GBK", tagliata(0.6)},
        {"tagliata al 90.GBK", tagliata(0.9)},
        {"tagliata al 99,9.GBK", tagliata(0.999)},
    };
    for (const auto& caso : casi) {
        const QString file = programma.filePath(QString::fromUtf8(caso.nome));
        // "mancante.GBK" is never written, so the restore gets a path with no file behind it.
        if (QByteArrayView(caso.nome) != "mancante.GBK") {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(caso.contenuto);
        }
        EXPECT_FALSE(ripristino(file)) << caso.nome;
        ASSERT_TRUE(master->Conn->isConnected()) << caso.nome;
        EXPECT_EQ(righe(Reparti), (QStringList{"DOPO", "PRIMA"})) << caso.nome;
        EXPECT_FALSE(master->OperazioneInCorso());
        // Only TEST.GDB may remain in the archive's folder: a failed restore leaves no partial or
        // renamed file there.
        EXPECT_EQ(QDir(archive->folder()).entryList(QDir::Files), QStringList{"TEST.GDB"}) << caso.nome;
    }
}

TEST_F(CopiaSicurezza, ABackupThatCannotBeWrittenFailsAndLeavesNoFile)
{
    // A file where the backup folder should be: nothing can be written there.
    QFile intralcio(cartella("BAK").path());
    ASSERT_TRUE(intralcio.open(QIODevice::WriteOnly));
    intralcio.close();
    EXPECT_FALSE(backup());
    // The obstructing file is still a plain file: the failed backup neither removed it nor
    // replaced it with a folder.
    EXPECT_TRUE(QFileInfo(intralcio.fileName()).isFile());
    // A failed backup is not recorded as the last copy.
    EXPECT_TRUE(master->GetParametri().FileUltimaCopia.isEmpty());
    EXPECT_TRUE(master->Conn->isConnected());
    EXPECT_FALSE(master->OperazioneInCorso());
}

TEST_F(CopiaSicurezza, ABackupFailingItsTestRestoreLeavesNoCopy)
{
    // A folder where the test restore goes: the backup is written but cannot be proved.
    ASSERT_TRUE(QDir().mkpath(cartella("TEMP").filePath("REST.TMP/dentro")));
    EXPECT_FALSE(backup());
    // The copy that was written but not proved is deleted, so the backup folder holds no file at
    // all.
    EXPECT_TRUE(QDir(cartella("BAK")).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(master->GetParametri().FileUltimaCopia.isEmpty());
    EXPECT_TRUE(master->Conn->isConnected());
}

namespace {

// Empty files standing for what runs killed halfway left.
void CreaRimasti(const QDir& dir, const QStringList& nomi)
{
    // mkpath(".") creates the folder itself when it does not exist yet.
    dir.mkpath(".");
    for (const QString& nome : nomi) {
        QFile file(dir.filePath(nome));
        // Opening WriteOnly creates an empty file. A failing ASSERT here returns from this helper
        // only, so the calling test goes on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
}

} // namespace

// What runs killed halfway leave, which nothing lists, goes at the next run of the same kind; other
// files stay.
TEST_F(CopiaSicurezza, ABackupAndARestoreClearWhatRunsCutShortLeft)
{
    // These stay: a complete copy, a note beside it, and a partial whose name is not that of a
    // copy.
    const QStringList copieRestano{"Bk20240130_01.GBK", "Bk20240130_01.GBK.note", "altro.parziale"};
    // These two leftovers are a copy's name followed by .parziale, with or without trailing
    // digits.
    CreaRimasti(cartella("BAK"), copieRestano + QStringList{"Bk20240130_02.GBK.parziale", "Bk20240131_01.GBK.parziale1"});
    ASSERT_TRUE(backup());
    // The new copy is _01 even though the day's _01.GBK.parziale1 existed: a leftover does not use
    // up a copy's number.
    QStringList attese = copieRestano + QStringList{"Bk20240131_01.GBK"};
    attese.sort();
    EXPECT_EQ(cartella("BAK").entryList(QDir::Files, QDir::Name), attese);

    const QDir accanto(archive->folder());
    // Beside the archive, .ripristino with or without digits goes at the next restore;
    // .ripristino.txt is another kind of file and stays.
    CreaRimasti(accanto, {"TEST.GDB.ripristino", "TEST.GDB.ripristino7", "TEST.GDB.ripristino.txt"});
    ASSERT_TRUE(ripristino(cartella("BAK").filePath("Bk20240131_01.GBK")));
    EXPECT_EQ(accanto.entryList(QDir::Files, QDir::Name), (QStringList{"TEST.GDB", "TEST.GDB.ripristino.txt"}));
}

// What backups, restores and compactions killed halfway leave goes at the next start, before any
// of them runs again; other files stay.
TEST_F(CopiaSicurezza, TheNextStartClearsWhatMaintenanceCutShortLeft)
{
    // For each folder, rimasti must go at the next start and restano must stay.
    const QDir accanto(archive->folder());
    const struct {
        QDir cartella;
        QStringList rimasti;
        QStringList restano;
    } casi[] = {
        {cartella("BAK"), {"Bk20240130_02.GBK.parziale", "Bk20240131_01.GBK.parziale1"}, {"Bk20240130_01.GBK", "altro.parziale"}},
        {cartella("TEMP"), {"REST.TMP", "CBKa1B2c3.tmp", "CDBx9Y8z7.tmp", "TEST.GDB.20240130235959"}, {"CDB.tmp", "nota.txt"}},
        {accanto, {"TEST.GDB.ripristino", "TEST.GDB.ripristino3"}, {"TEST.GDB.ripristino.txt"}},
    };
    for (const auto& caso : casi)
        CreaRimasti(caso.cartella, caso.rimasti + caso.restano);
    // The running instance is destroyed and a new one is started, so the cleaning observed is the
    // one done at start.
    master.reset();
    avvia();
    ASSERT_TRUE(master->Conn->isConnected());
    for (const auto& caso : casi) {
        QStringList restano = caso.restano;
        // The archive's own folder also holds TEST.GDB, which the cleaning must leave.
        if (caso.cartella == accanto)
            restano << "TEST.GDB";
        restano.sort();
        EXPECT_EQ(caso.cartella.entryList(QDir::Files, QDir::Name), restano) << caso.cartella.path().toStdString();
    }
}

namespace {

// Another copy of the program: isql in a process of its own, with the archive open until it ends.
class AltraCopia {
public:
    // Standard error is merged into the output so that isql's errors end up in m_uscita. The
    // constructor waits until the marker row comes back or until 30 s pass without new output.
    explicit AltraCopia(const QString& archivio)
    {
        m_isql.setProcessChannelMode(QProcess::MergedChannels);
        m_isql.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), archivio});
        m_isql.write("SELECT 'APERTO' FROM RDB$DATABASE;\n");
        // The loop stops either on the marker or on a read timeout; aperto() then tells which of
        // the two happened.
        while (!m_uscita.contains("APERTO") && m_isql.waitForReadyRead(30000))
            m_uscita += m_isql.readAll();
    }
    // QUIT and closing the input let isql end on its own and release the archive. It is killed
    // only if it has not ended within 30 s.
    ~AltraCopia()
    {
        m_isql.write("QUIT;\n");
        m_isql.closeWriteChannel();
        if (!m_isql.waitForFinished(30000))
            m_isql.kill();
    }
    bool aperto() const { return m_uscita.contains("APERTO"); }
    QByteArray uscita() const { return m_uscita; }

private:
    QProcess m_isql;
    QByteArray m_uscita;
};

// Returns the file's inode, or 0 when stat fails. A file renamed over the archive would have a
// different inode.
ino_t Inode(const QString& file)
{
    struct stat info {};
    return ::stat(QFile::encodeName(file).constData(), &info) == 0 ? info.st_ino : 0;
}

} // namespace

// A second copy of the program, which could not connect because the first has the archive open,
// restores a backup: the archive the first copy writes into is never replaced under it.
TEST_F(CopiaSicurezza, ARestoreIsRefusedWhileAnotherProcessHasTheArchiveOpen)
{
    if (QStandardPaths::findExecutable(QStringLiteral("isql-fb")).isEmpty())
        GTEST_SKIP() << "isql-fb is not installed";
    ASSERT_TRUE(backup());
    esegui("INSERT INTO REPARTI (DESCRIZIONE) VALUES ('DOPO')");
    // The test's own instance is closed first, so that isql is the only one holding the archive.
    master.reset();
    const ino_t prima = Inode(archive->path());
    {
        const AltraCopia altra(archive->path());
        ASSERT_TRUE(altra.aperto()) << altra.uscita().toStdString();
        // The first rejection answers the dialog the refused connection shows at start.
        ui.answerDialog([](QDialog&) { return int(QDialog::Rejected); });
        avvia();
        ASSERT_FALSE(master->Conn->isConnected());
        // A second rejection is queued for the dialog the restore may show.
        ui.answerDialog([](QDialog&) { return int(QDialog::Rejected); });
        EXPECT_FALSE(ripristino(cartella("BAK").filePath(copie().value(0))));
        EXPECT_EQ(master->CausaErrore(), "L'archivio è aperto da un'altra copia del programma. Impossibile procedere.");
        // The same inode proves the archive file was not swapped for the restored copy.
        EXPECT_EQ(Inode(archive->path()), prima) << "the archive was replaced";
        EXPECT_EQ(QDir(archive->folder()).entryList(QDir::Files), QStringList{"TEST.GDB"});
    }
    // Out of the scope, isql has ended. The archive can be reached again and still holds the row
    // written after the backup.
    master->Connetti();
    ASSERT_TRUE(master->Conn->isConnected());
    EXPECT_EQ(righe(Reparti).count("DOPO"), 1);
}

// A No to the confirmation, an empty file choice and an unknown mode letter each return false.
// None of them writes a copy or drops the connection.
TEST_F(CopiaSicurezza, NoAnswerDoesNothing)
{
    ui.answer(UiButton::No);
    EXPECT_FALSE(master->CopiaSicurezza("B", 0));
    ui.answer(UiButton::Yes);
    ui.answerFile({});
    EXPECT_FALSE(master->CopiaSicurezza("R", 0));
    EXPECT_FALSE(master->CopiaSicurezza("X", 0));
    EXPECT_TRUE(copie().isEmpty());
    EXPECT_TRUE(master->Conn->isConnected());
}

// The fixture runs on TMasterConMenu, so the tests can drive it by menu command name through
// comanda.
class MenuCopiaSicurezza : public ManutenzioneDi<TMasterConMenu> {};

// Strumenti, "Crea copia sicurezza", the backup cut short, "Ripristina copia sicurezza" of it.
TEST_F(MenuCopiaSicurezza, ABackupCutShortIsNotRestoredAndTheArchiveKeepsItsRows)
{
    esegui("INSERT INTO REPARTI (DESCRIZIONE) VALUES ('PRIMA')");
    ui.answer(UiButton::Yes);
    master->comanda("mnuCreaCopia");
    ASSERT_EQ(ui.messageTexts().last(), "Copia di sicurezza effettuata correttamente");
    esegui("INSERT INTO REPARTI (DESCRIZIONE) VALUES ('DOPO')");
    const QString intera = cartella("BAK").filePath("Bk20240131_01.GBK");
    const QString tagliata = cartella("BAK").filePath("Bk20240131_02.GBK");
    // The truncated copy is a file-level copy of the good one cut to 40% of its size.
    ASSERT_TRUE(QFile::copy(intera, tagliata));
    ASSERT_TRUE(QFile(tagliata).resize(QFileInfo(intera).size() * 4 / 10));

    ui.answer(UiButton::Yes);
    ui.answerFile(tagliata);
    master->comanda("mnuRipristinaCopia");
    EXPECT_EQ(ui.messageTexts().last(),
              "IMPOSSIBILE ripristinare la copia di sicurezza\n\nLa copia di sicurezza è incompleta o non valida.");
    // After the refused restore, the archive is connected, keeps both rows, and has no file beside
    // it.
    ASSERT_TRUE(master->Conn->isConnected());
    EXPECT_EQ(righe(Reparti), (QStringList{"DOPO", "PRIMA"}));
    EXPECT_EQ(QDir(archive->folder()).entryList(QDir::Files), QStringList{"TEST.GDB"});

    ui.answer(UiButton::Yes);
    ui.answerFile(intera);
    master->comanda("mnuRipristinaCopia");
    // The untouched copy then restores normally, which drops 'DOPO'.
    EXPECT_EQ(ui.messageTexts().last(), "Ripristino della copia di sicurezza effettuato correttamente");
    ASSERT_TRUE(master->Conn->isConnected());
    EXPECT_EQ(righe(Reparti), QStringList{"PRIMA"});
}

namespace {

// A small file system of its own (tmpfs) mounted over a folder while it lives; unavailable without
// the right to mount.
class DiscoPiccolo {
public:
    // mount returns 0 on success, and only then is m_montato set. A failed mount leaves the folder
    // as an ordinary empty directory.
    DiscoPiccolo(const QString& cartella, const char* dimensione) : m_cartella(cartella)
    {
        QDir().mkpath(cartella);
        const QByteArray opzioni = QByteArray("size=") + dimensione;
        m_montato = ::mount("tmpfs", QFile::encodeName(cartella).constData(), "tmpfs", 0, opzioni.constData()) == 0;
    }
    // MNT_DETACH unmounts even while files on the disk are still open.
    ~DiscoPiccolo()
    {
        if (m_montato)
            ::umount2(QFile::encodeName(m_cartella).constData(), MNT_DETACH);
    }
    bool montato() const { return m_montato; }

private:
    QString m_cartella;
    bool m_montato = false;
};

} // namespace

// A program folder on a nearly full disk: the backup and the compaction fail, each saying why, the
// program goes on with its archive whole and connected.
TEST_F(MenuCopiaSicurezza, OnAFullDiskBackupAndCompactionFailSayingWhyAndTheProgramGoesOn)
{
    // The backups and the scratch files go to the small disk, the archive stays where it is.
    const QString disco = programma.filePath("disco");
    // 3 MB is the whole capacity of the disk holding the backups and the scratch files.
    const DiscoPiccolo piccolo(disco, "3m");
    if (!piccolo.montato())
        GTEST_SKIP() << "no right to mount a small file system here";
    // The program's BAK and TEMP are replaced by symbolic links to folders on the small disk.
    for (const char* nome : {"BAK", "TEMP"}) {
        QDir(cartella(nome)).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(QDir(disco).filePath(nome)));
        ASSERT_TRUE(QFile::link(QDir(disco).filePath(nome), cartella(nome).path()));
    }
    // An archive of some MB, as a practice's: what is rebuilt of it does not fit.
    esegui("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 30000) DO BEGIN "
           "INSERT INTO COMUNI (DESCRIZIONE, PROVINCIA, STATO) VALUES ('COMUNE ' || :I, 'PROVINCIA ' || :I, 'STATO ' || :I); "
           "I = I + 1; END END");
    const QStringList prima = righe("SELECT COUNT(*) FROM COMUNI");
    const struct {
        const char* comando;
        const char* messaggio;
    } casi[] = {
        {"mnuCreaCopia", "IMPOSSIBILE effettuare la copia di sicurezza"},
        {"mnuCompattaArchivio", "Impossibile compattare l'archivio"},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.comando);
        ui.answer(UiButton::Yes);
        master->comanda(caso.comando);
        // Each message must begin with the operation's own failure text, followed by the disk-full
        // reason after a blank line.
        EXPECT_TRUE(ui.messageTexts().last().startsWith(QString::fromLatin1(caso.messaggio) + "\n\nSpazio su disco esaurito."))
            << ui.messageTexts().last().toStdString();
        ASSERT_TRUE(master->Conn->isConnected());
        // The row count before and after proves the archive is whole once each operation has
        // failed.
        EXPECT_EQ(righe("SELECT COUNT(*) FROM COMUNI"), prima);
    }
    // The failed backup left no copy on the small disk.
    EXPECT_TRUE(copie().isEmpty());
}

// ---- The reminder -----------------------------------------------------------------------------

class Promemoria : public ManutenzioneFixture {
protected:
    // The notice shown, empty when none.
    QString avviso()
    {
        // Every info window that is a child of master is read, checked and deleted, so the next
        // call starts with none. When there are several, the text of the last one is returned.
        QString testo;
        for (TfrmInfo* info : master->findChildren<TfrmInfo*>()) {
            testo = info->MemoTesto->text();
            EXPECT_EQ(info->pnlCaption->text(), "Attenzione");
            EXPECT_FALSE(info->pnlBottoni->isVisibleTo(info));
            delete info;
        }
        return testo;
    }
};

// The notice appears only when all three hold: the operator is an administrator, the check is
// switched on, and a company exists. With a 7-day limit, a copy exactly 7 days old is silent and
// one 8 days old is reported.
TEST_F(Promemoria, OnlyAnAdministratorIsToldOfAnOldOrMissingBackup)
{
    const struct {
        const char* amministratore;
        const char* controllo;
        bool aziendaEAnno;
        QStringList copie;
        QString atteso;
    } casi[] = {
        {"S", "S", true, {"Bk20240124_01.GBK"}, {}}, // exactly 7 days
        {"S", "S", true, {"Bk20240123_03.GBK"}, "L'ultima copia di sicurezza risale al giorno 23/01/2024"},
        {"S", "S", true, {"Bk20240110_01.GBK", "Bk20240123_01.GBK"}, "L'ultima copia di sicurezza risale al giorno 23/01/2024"},
        {"S", "S", true, {}, "IMPOSSIBILE DETERMINARE LA DATA DELL'ULTIMA COPIA DI SICUREZZA"},
        {"S", "S", true, {"Bk_altro.GBK"}, "IMPOSSIBILE DETERMINARE LA DATA DELL'ULTIMA COPIA DI SICUREZZA"},
        {"N", "S", true, {}, {}},
        {"S", "N", true, {}, {}},
        {"S", "S", false, {}, {}},
    };
    for (const auto& caso : casi) {
        esegui(QStringLiteral("DELETE FROM OPERATORI"));
        esegui(QStringLiteral("DELETE FROM AZIENDE"));
        esegui(QStringLiteral("INSERT INTO OPERATORI (CODICE, NOMINATIVO, AMMINISTRATORE) VALUES (1, 'A', '%1')").arg(caso.amministratore));
        esegui(QStringLiteral("UPDATE VALORIDEFAULT SET CONTROLLOBACKUP = '%1', GGCONTROLLOBACKUP = 7").arg(caso.controllo));
        if (caso.aziendaEAnno)
            esegui("INSERT INTO AZIENDE (SIGLA, SIGLAUTENTE, RAGIONESOCIALE) VALUES ('1', 'A1', 'PROVA')");
        // The backup folder is rebuilt for each case, so that no copy from an earlier case is
        // seen.
        QDir(cartella("BAK").path()).removeRecursively();
        QDir().mkpath(cartella("BAK").path());
        for (const QString& nome : caso.copie) {
            QFile file(cartella("BAK").filePath(nome));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        // The datasets are reopened so that master reads the rows just written to the archive.
        for (Dataset* q : {master->Operatori, master->ValoriDefault, master->Aziende}) {
            q->close();
            q->open();
        }
        const int beep = ui.beeps();
        master->ControlloCopiaSicurezza();
        EXPECT_EQ(avviso(), caso.atteso) << caso.amministratore << caso.controllo << caso.aziendaEAnno
                                         << qPrintable(caso.copie.join(','));
        // A beep comes exactly when a notice is shown.
        EXPECT_EQ(ui.beeps() > beep, !caso.atteso.isEmpty());
    }
}

TEST_F(Promemoria, TheDateOfTheLastBackupIsReadFromTheBackupFolderSetting)
{
    const QString altrove = programma.filePath("Copie altrove");
    QDir().mkpath(altrove);
    QFile(altrove + "/Bk20231105_02.GBK").open(QIODevice::WriteOnly);
    TParametriProgramma parametri = master->GetParametri();
    // The folder setting ends with a slash. The copy found there, and not in the default BAK,
    // gives the date.
    parametri.CartellaCopie = altrove + "/";
    master->SetParametri(parametri);
    QDate data;
    ASSERT_TRUE(master->DataUltimaCopia(data));
    EXPECT_EQ(data, QDate(2023, 11, 5));
    // DataUltimaCopia also stores the date it found in the program parameters.
    EXPECT_EQ(master->GetParametri().DataUltimaCopia.date(), QDate(2023, 11, 5));
}
