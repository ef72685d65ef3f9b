#include "AggiornamentoArchivio.h"
#include "ManutenzioneArchivio.h"
#include "ManutenzioneFixture.h"
#include "Uccisione.h"

#include "core/UiServices.h"
#include "db/DbConnection.h"
#include "db/fb/Database.h"
#include "db/fb/Transaction.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTextDocument>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <thread>

namespace {

class AggiornamentoArchivio : public MasterFixture<TMasterProva> {
protected:
    // The program folder's own archive, a copy of `origine` with the statements run on it.
    QString archivioDelProgramma(const QString& origine, const QStringList& istruzioni = {})
    {
        const QString file = programma.filePath("ARCHIVIO.GDB");
        CopiaArchivio(origine, file, istruzioni);
        scriviOpzioni({}, file);
        return file;
    }
    QStringList righe(const QString& sql)
    {
        fb::Transaction t(master->Conn->database());
        return TestArchive::rows(t, sql);
    }
    QStringList copie() const { return QDir(programma.filePath("BAK")).entryList({"*"}, QDir::Files, QDir::Name); }
    // What is left beside the archive and in TEMP besides what the program keeps.
    QStringList residui() const
    {
        QStringList nomi = QDir(programma.path()).entryList({"ARCHIVIO.GDB?*"}, QDir::Files);
        nomi << QDir(programma.filePath("TEMP")).entryList(QDir::Files);
        return nomi;
    }
};

// An archive of an earlier build, opened, has every update the program knows before anything
// uses it: the figures its data gave wrong are mended, the user is told what was applied, the
// archive as it was is kept as a proven backup and the status bar shows the new version.
TEST_F(AggiornamentoArchivio, AnArchiveOfAnEarlierBuildIsBroughtUpToDateBeforeUse)
{
    const struct {
        const char* commit;
        QStringList mancanti;
    } casi[] = {
        {"0a56c7c", {"0002-FATTURE-IVA-PER-ALIQUOTA", "0003-VISITE-EVENTI-ESAMI-TIPO", "0004-EVENTI-INDICI",
                     "0005-EVENTI-NOMI", "0006-VISITE-REPARTO-TIPI-EVENTI-IVA", "0007-EVENTI-RIEPILOGO-ESAMI"}},
        {"85b1202", {"0006-VISITE-REPARTO-TIPI-EVENTI-IVA", "0007-EVENTI-RIEPILOGO-ESAMI"}},
    };
    const QStringList noti = Aggiornamenti::DelProgramma().Nomi;
    ASSERT_GE(noti.size(), 7);
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.commit);
        const QString origine = ArchivioPrecedente(caso.commit);
        if (origine.isEmpty())
            GTEST_SKIP() << "the archive of the earlier build " << caso.commit << " was not made (no history)";
        QDir(programma.path()).removeRecursively();
        QDir().mkpath(programma.path());
        const QString file = archivioDelProgramma(origine, PraticaPrecedente);
        const QStringList registrati = RigheDelFile(file, "SELECT TRIM(NOMEFILE) FROM AGGIORNAMENTI ORDER BY 1");
        ASSERT_EQ(RigheDelFile(file, "SELECT MAJOR || '.' || MINOR FROM VERSIONE"), QStringList{"1.0"});

        const qsizetype prima = ui.messages().size();
        avvia();
        ASSERT_TRUE(master->Conn->isConnected());
        EXPECT_EQ(righe("SELECT TRIM(NOMEFILE) FROM AGGIORNAMENTI ORDER BY 1"), noti);
        // The practice's figures as the current schema computes them.
        EXPECT_EQ(righe("SELECT IMPOSTA || '|' || TOTALEIVATO FROM FATTURE"), QStringList{"0.67|3.73"});
        EXPECT_EQ(righe("SELECT C_ORIGINE || '|' || DATA FROM EVENTI WHERE C_LAVORATORE = 50"), QStringList{"61|2025-05-02"});
        EXPECT_EQ(righe("SELECT DES_TIPOVISITA FROM AZIENDE_LAVORATORI_VISITE ORDER BY CODICE"),
                  (QStringList{"preventiva", "periodica"}));
        // A new visit gets its type text from the archive, as the form no longer writes it.
        {
            fb::Transaction t(master->Conn->database());
            t.execute("INSERT INTO AZIENDE_LAVORATORI_VISITE (SIGLAAZIENDA, CODICE, C_LAVORATORE, DATA) "
                      "VALUES ('A1', 62, 50, DATE '2024-09-09')");
            t.commit();
        }
        EXPECT_EQ(righe("SELECT DES_TIPOVISITA FROM AZIENDE_LAVORATORI_VISITE WHERE CODICE = 62"), QStringList{"periodica"});

        const int minore = noti.last().left(4).toInt();
        EXPECT_EQ(pannello("pnlDBVersioneBar"), master->FormattaVersioneDB(1, minore, QDate::currentDate()));

        // Told, with what was applied and where the archive as it was is kept.
        ASSERT_EQ(ui.messages().size(), prima + 1);
        const QString avviso = ui.messages().last().text;
        for (const QString& nome : caso.mancanti)
            EXPECT_TRUE(avviso.contains(nome)) << avviso.toStdString();
        EXPECT_FALSE(avviso.contains("0001-")) << avviso.toStdString();
        const QStringList bak = copie();
        ASSERT_EQ(bak.size(), 1) << bak.join(", ").toStdString();
        EXPECT_TRUE(avviso.contains(bak.first())) << avviso.toStdString();
        EXPECT_TRUE(residui().isEmpty()) << residui().join(", ").toStdString();

        // The backup restores into the archive as it was.
        const QString prova = programma.filePath("prova.GDB");
        Manutenzione::TGBak({"SYSDBA", {}}).Ripristina(programma.filePath("BAK/" + bak.first()), {QString(), prova});
        EXPECT_EQ(RigheDelFile(prova, "SELECT TRIM(NOMEFILE) FROM AGGIORNAMENTI ORDER BY 1"), registrati);
        EXPECT_EQ(RigheDelFile(prova, "SELECT COUNT(*) FROM FATTURE_DETT"), QStringList{"3"});

        master.reset();
        // The next start finds nothing to do.
        const qsizetype detti = ui.messages().size();
        avvia();
        EXPECT_EQ(ui.messages().size(), detti);
        EXPECT_EQ(copie().size(), 1);
        master.reset();
    }
}

// An archive the program cannot use as it is stays as it was: one that is no archive of the
// program, one that a later build updated, one whose update fails. Each is told once, by the
// connection-error dialog as it opens (the connection's balloon, hidden under a modal dialog,
// stays as the notice once it is closed), as for a missing archive.
TEST_F(AggiornamentoArchivio, AnArchiveThatCannotBeUsedAsItIsIsRefusedAndLeftAsItWas)
{
    const QString precedente = ArchivioPrecedente("0a56c7c");
    const struct {
        const char* nome;
        bool precedente; // of the earlier build, else of this one
        QStringList istruzioni;
        QString detto;
    } casi[] = {
        {"not the program's", false, {}, "non è un archivio del programma"},
        {"updated by a later build", false,
         {"INSERT INTO AGGIORNAMENTI (NOMEFILE) VALUES ('9999-DI-UNA-VERSIONE-FUTURA')"},
         "versione più recente del programma (9999-DI-UNA-VERSIONE-FUTURA)"},
        {"an update that fails", true,
         {"CREATE EXCEPTION E_GUASTO 'indice rifiutato'",
          "CREATE TRIGGER AGGIORNAMENTI_GUASTO FOR AGGIORNAMENTI BEFORE INSERT AS BEGIN "
          "IF (NEW.NOMEFILE STARTING WITH '0004') THEN EXCEPTION E_GUASTO; END"},
         "indice rifiutato"},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        if (caso.precedente && precedente.isEmpty())
            continue;
        QDir(programma.path()).removeRecursively();
        QDir().mkpath(programma.path());
        QString file;
        if (QString(caso.nome) == "not the program's") {
            TestArchive estraneo;
            estraneo.run({"CREATE TABLE CLIENTI (CODICE INTEGER NOT NULL PRIMARY KEY)", "INSERT INTO CLIENTI VALUES (1)"});
            estraneo.detach();
            file = archivioDelProgramma(estraneo.path());
        } else {
            file = archivioDelProgramma(caso.precedente ? precedente : qEnvironmentVariable("QV_NEW_GDB"), caso.istruzioni);
        }
        const QStringList tabelle = RigheDelFile(file, "SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE RDB$SYSTEM_FLAG = 0 ORDER BY 1");
        const QStringList procedure = RigheDelFile(file, "SELECT RDB$PROCEDURE_NAME || ':' || HASH(RDB$PROCEDURE_SOURCE) FROM RDB$PROCEDURES ORDER BY 1");
        const QStringList registrati = tabelle.contains("AGGIORNAMENTI") ? RigheDelFile(file, "SELECT NOMEFILE FROM AGGIORNAMENTI ORDER BY 1")
                                                                         : QStringList();

        int dialoghi = 0;
        ui.answerDialog([&](QDialog& dialogo) {
            ++dialoghi;
            EXPECT_EQ(dialogo.objectName(), "dlgErroreConnessione");
            // What the user reads first: the reason, before any check is asked for.
            QTextDocument avvisi;
            avvisi.setHtml(dialogo.findChild<QLabel*>("JvLinkLabel1")->text());
            EXPECT_TRUE(avvisi.toPlainText().contains(caso.detto)) << avvisi.toPlainText().toStdString();
            return int(QDialog::Rejected);
        });
        const qsizetype messaggi = ui.messages().size();
        avvia();
        EXPECT_FALSE(master->Conn->isConnected());
        EXPECT_TRUE(attendiDialogo([&] { return dialoghi > 0; }));
        EXPECT_EQ(dialoghi, 1);
        EXPECT_EQ(ui.messages().size(), messaggi) << "told in the balloon only";
        EXPECT_EQ(mostrati("ERRORE DURANTE LA CONNESSIONE"), 1);
        EXPECT_EQ(mostrati("ERRORE"), 0) << "no command ran on it";
        EXPECT_TRUE(testo("blInizializzazione").contains(caso.detto)) << testo("blInizializzazione").toStdString();
        EXPECT_TRUE(pannello("pnlDBVersioneBar").isEmpty());
        master.reset();

        EXPECT_EQ(RigheDelFile(file, "SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE RDB$SYSTEM_FLAG = 0 ORDER BY 1"), tabelle);
        EXPECT_EQ(RigheDelFile(file, "SELECT RDB$PROCEDURE_NAME || ':' || HASH(RDB$PROCEDURE_SOURCE) FROM RDB$PROCEDURES ORDER BY 1"), procedure);
        if (!registrati.isEmpty()) {
            EXPECT_EQ(RigheDelFile(file, "SELECT NOMEFILE FROM AGGIORNAMENTI ORDER BY 1"), registrati);
        }
        EXPECT_TRUE(residui().isEmpty()) << residui().join(", ").toStdString();
    }
}

namespace {

// Another copy of the program, as the engine sees it: the lock every engine takes on a file it has
// open, on an opening of the file of its own, taken at once or as soon as the file is free.
class AltraCopiaSulFile {
public:
    explicit AltraCopiaSulFile(const QString& file) : m_fd(::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC)) {}
    ~AltraCopiaSulFile()
    {
        if (m_attesa.joinable())
            m_attesa.join();
        ::close(m_fd);
    }
    bool apri() { return ::flock(m_fd, LOCK_EX | LOCK_NB) == 0; }
    void apriAppenaLibero()
    {
        if (!m_attesa.joinable())
            m_attesa = std::thread([fd = m_fd] { ::flock(fd, LOCK_EX); });
    }

private:
    int m_fd;
    std::thread m_attesa;
};

} // namespace

// Another copy of the program has the archive open: from before the start, so that the program
// cannot attach, or from the moment the program lets it go to put the updated archive in its place,
// which it refuses as every replacement of a local archive. Until then the program's own attachment
// holds it. Either way the archive the other copy has open stays as it was, and the user is told why.
TEST_F(AggiornamentoArchivio, AnArchiveAnotherCopyHasOpenIsNotReplacedByItsUpdate)
{
    const QString origine = ArchivioPrecedente("0a56c7c");
    if (origine.isEmpty())
        GTEST_SKIP() << "the archive of the earlier build 0a56c7c was not made (no history)";
    const struct {
        const char* nome;
        bool prima; // from before the start, else from the replacement
        QString detto;
    } casi[] = {
        {"open before the start", true, "L'archivio è in uso da un'altra copia del programma o da un altro utente."},
        {"taken at the replacement", false, "L'archivio è aperto da un'altra copia del programma. Impossibile procedere."},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        QDir(programma.path()).removeRecursively();
        QDir().mkpath(programma.path());
        const QString file = archivioDelProgramma(origine, PraticaPrecedente);
        const QStringList registrati = RigheDelFile(file, "SELECT TRIM(NOMEFILE) FROM AGGIORNAMENTI ORDER BY 1");
        {
            AltraCopiaSulFile altra(file);
            if (caso.prima) {
                ASSERT_TRUE(altra.apri());
            }
            bool mostrato = false;
            ui.answerDialog([&mostrato](QDialog&) {
                mostrato = true;
                return int(QDialog::Rejected);
            });
            master = std::make_unique<TMasterProva>();
            master->FormCreate();
            // Called as the update begins, while the program has the archive open.
            master->Oggi = [&altra] {
                altra.apriAppenaLibero();
                return QDate::currentDate();
            };
            master->show();
            EXPECT_TRUE(attendiDialogo([&] { return mostrato; }));
            EXPECT_FALSE(master->Conn->isConnected());
            EXPECT_TRUE(master->CausaConnessione().contains(caso.detto)) << master->CausaConnessione().toStdString();
            master.reset();
        }
        EXPECT_EQ(RigheDelFile(file, "SELECT TRIM(NOMEFILE) FROM AGGIORNAMENTI ORDER BY 1"), registrati);
        EXPECT_TRUE(residui().isEmpty()) << residui().join(", ").toStdString();
    }
}

// An update killed before its end never shows in the archive: it is as it was, or has every
// update; the next start brings it up to date and nothing of the update cut short is left.
TEST_F(AggiornamentoArchivio, AnUpdateKilledBeforeItsEndIsWholeAfterTheNextStart)
{
    const QString origine = ArchivioPrecedente("0a56c7c");
    if (origine.isEmpty())
        GTEST_SKIP() << "the archive of the earlier build 0a56c7c was not made (no history)";
    const QStringList noti = Aggiornamenti::DelProgramma().Nomi;
    for (const int dopo : {0, 400, 1500}) {
        SCOPED_TRACE(dopo);
        QDir(programma.path()).removeRecursively();
        QDir().mkpath(programma.path());
        const QString file = archivioDelProgramma(origine, PraticaPrecedente);
        ASSERT_TRUE(UccidiDurante("AggiornamentoArchivio.DISABLED_Figlio", programma.path(), dopo));
        const QStringList registrati = RigheDelFile(file, "SELECT TRIM(NOMEFILE) FROM AGGIORNAMENTI ORDER BY 1");
        EXPECT_TRUE(registrati == QStringList{"0001-OPERATORI-PAROLACHIAVE"} || registrati == noti)
            << registrati.join(", ").toStdString();

        avvia();
        ASSERT_TRUE(master->Conn->isConnected());
        EXPECT_EQ(righe("SELECT TRIM(NOMEFILE) FROM AGGIORNAMENTI ORDER BY 1"), noti);
        EXPECT_EQ(righe("SELECT IMPOSTA || '|' || TOTALEIVATO FROM FATTURE"), QStringList{"0.67|3.73"});
        EXPECT_EQ(righe("SELECT C_ORIGINE || '|' || DATA FROM EVENTI WHERE C_LAVORATORE = 50"), QStringList{"61|2025-05-02"});
        EXPECT_EQ(righe("SELECT COUNT(*) FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME IN ('AZIENDE_LAVORATORI_VISITE_TIPO', "
                        "'AZIENDE_LAVORATORI_VISITE_DATA', 'AZIENDE_LAVORATORI_VISITE_EVT')"),
                  QStringList{"3"});
        EXPECT_TRUE(residui().isEmpty()) << residui().join(", ").toStdString();
        EXPECT_TRUE(QDir(programma.filePath("BAK")).entryList({"*.parziale*"}, QDir::Files).isEmpty());
        master.reset();
    }
}

// The start the test above kills, in a process of its own, on the folder it names.
TEST_F(AggiornamentoArchivio, DISABLED_Figlio)
{
    Paths::setProgramDir(qEnvironmentVariable("QV_UCCISIONE_CARTELLA"));
    avvia();
}

} // namespace
