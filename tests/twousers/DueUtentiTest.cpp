// Two users of one archive on a real server, each with the program's own data layer: an attachment,
// a form's transaction and its data sets, errors reported as the forms report them. Run by
// due-utenti.sh, which starts the server and names it in QV_SERVER (host/port) and the archive in
// QV_ARCHIVIO; the program folder QV_CARTELLA holds the Opzioni.INI that names the user.
#include "AggiornamentoArchivio.h"
#include "ErroriArchivio.h"
#include "ManutenzioneArchivio.h"
#include "MasterProva.h"
#include "manutenzione/ManutenzioneFixture.h"
#include "manutenzione/Uccisione.h"
#include "core/AdminCredentials.h"
#include "core/IniFile.h"
#include "core/Paths.h"
#include "core/ScriptedUi.h"
#include "db/DbConnection.h"
#include "db/DbTransaction.h"
#include "db/Dataset.h"
#include "db/fb/ConnectionParams.h"
#include "db/fb/Database.h"
#include "db/fb/Error.h"
#include "db/fb/Statement.h"
#include "db/fb/Transaction.h"
#include "db/DataSource.h"
#include "db/ui/DatasetCommands.h"
#include "db/ui/SearchBar.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace {

QString ambiente(const char* nome)
{
    const QString valore = qEnvironmentVariable(nome);
    if (valore.isEmpty())
        throw std::runtime_error(std::string(nome) + " is not set: run this through due-utenti.sh");
    return valore;
}

Manutenzione::TCredenziali Credenziali()
{
    const IniFile opzioni(QDir(ambiente("QV_CARTELLA")).filePath(QStringLiteral("Opzioni.INI")));
    return {AdminCredentials::userName(opzioni), AdminCredentials::password()};
}

Manutenzione::TArchivio Archivio()
{
    return {ambiente("QV_SERVER"), ambiente("QV_ARCHIVIO")};
}

// One user: the program's attachment, a form's transaction and one data set over a table.
struct Utente {
    DbConnection conn;
    std::unique_ptr<DbTransaction> tran;
    std::unique_ptr<Dataset> query;

    explicit Utente(const QString& sql)
    {
        conn.attach(Manutenzione::Parametri(Credenziali(), Archivio().Nome()));
        tran = std::make_unique<DbTransaction>(conn);
        query = std::make_unique<Dataset>(QStringLiteral("Query"), tran.get(), sql, nullptr);
        query->setErrorHandler(GestoreErroriArchivio(query.get()));
        query->open();
    }
    ~Utente()
    {
        query.reset();
        tran.reset();
        conn.detach();
    }
    QString valore(const char* campo) const { return query->fieldByName(QLatin1String(campo))->asString(); }
    void scrivi(const char* campo, const QString& testo) { query->fieldByName(QLatin1String(campo))->setValue(testo); }
};

// Statements of an attachment of their own, committed.
void Esegui(const QStringList& istruzioni)
{
    const fb::ConnectionParams p = Manutenzione::Parametri(Credenziali(), Archivio().Nome());
    fb::Database db;
    db.attach(p);
    fb::Transaction t(db);
    for (const QString& istruzione : istruzioni)
        t.execute(istruzione);
    t.commit();
}

// The rows both users edit: one company and one of its workers; and a company with a list of
// workers to move in.
void Semina()
{
    QStringList istruzioni{
        QStringLiteral("INSERT INTO AZIENDE (SIGLA, SIGLAUTENTE, RAGIONESOCIALE) VALUES ('DU1', 'DUE', 'ACQUE DELL''ADDA')"),
        QStringLiteral("INSERT INTO AZIENDE_LAVORATORI (SIGLAAZIENDA, CODICE, COGNOME, NOME) VALUES ('DU1', 1, 'D''ANGELO', 'NICCOLÒ')"),
        QStringLiteral("INSERT INTO AZIENDE (SIGLA, SIGLAUTENTE, RAGIONESOCIALE) VALUES ('DU2', 'ELENCO', 'FILANDA DEL SERIO')"),
    };
    for (int codice = 1; codice <= 5; ++codice)
        istruzioni << QStringLiteral("INSERT INTO AZIENDE_LAVORATORI (SIGLAAZIENDA, CODICE, COGNOME, NOME) "
                                     "VALUES ('DU2', %1, 'ELENCO %1', 'RIGA')").arg(codice);
    Esegui(istruzioni);
}

const QString Elenco = QStringLiteral("SELECT * FROM AZIENDE_LAVORATORI WHERE SIGLAAZIENDA = 'DU2' ORDER BY CODICE");

struct Tabella {
    const char* sql;
    const char* campoConteso; // both users change it
    const char* campoPrimo;   // only the first user changes it
    const char* campoSecondo; // only the second user changes it
};

const Tabella Tabelle[] = {
    {"SELECT * FROM AZIENDE WHERE SIGLA = 'DU1'", "RAGIONESOCIALE", "TELEFONO1", "EMAIL"},
    {"SELECT * FROM AZIENDE_LAVORATORI WHERE SIGLAAZIENDA = 'DU1'", "COGNOME", "TELEFONO1", "EMAIL"},
};

const QString MessaggioInUso = QStringLiteral("La registrazione è in uso da un altro utente: riprovare più tardi.");
const QString Modificata = QStringLiteral("La registrazione è stata modificata da un altro utente");
const QString Cancellata = QStringLiteral("La registrazione è stata cancellata da un altro utente");

// What a save says when another user saved the same field, or deleted the row, after this user
// read it.
void AttendiRifiuto(Dataset& query, const QString& inizio = Modificata)
{
    try {
        query.post();
        ADD_FAILURE() << "the save overwrote the other user's";
    } catch (const DatasetError& e) {
        EXPECT_TRUE(e.message().startsWith(inizio)) << e.what();
    }
}

// Stops or starts the test's server (due-utenti.sh).
void Server(const char* azione)
{
    ASSERT_EQ(QProcess::execute(ambiente("QV_SERVER_CTL"), {QLatin1String(azione)}), 0) << azione;
}

struct DueUtenti : ::testing::Test {
    static void SetUpTestSuite() { Semina(); }
};

} // namespace

TEST_F(DueUtenti, TheSecondSaveOfARowInUseSaysSoWithinTheLockTimeoutAndNeverOverwritesTheFirst)
{
    const int attesa = fb::TransactionOptions().lockTimeout;
    for (const Tabella& t : Tabelle) {
        SCOPED_TRACE(t.sql);
        Utente primo(QLatin1String(t.sql));
        Utente secondo(QLatin1String(t.sql));

        // The first user's save is not committed yet, as in a form's own transaction.
        primo.tran->startTransaction();
        primo.query->edit();
        primo.scrivi(t.campoConteso, QStringLiteral("PRIMO È QUI"));
        primo.scrivi(t.campoPrimo, QStringLiteral("011 1234"));
        primo.query->post();

        secondo.query->edit();
        secondo.scrivi(t.campoConteso, QStringLiteral("SECONDO L'HA CAMBIATO"));
        secondo.scrivi(t.campoSecondo, QStringLiteral("secondo@studio.it"));
        ScriptedUi ui;
        QElapsedTimer tempo;
        tempo.start();
        EXPECT_THROW(secondo.query->post(), SilentAbort);
        EXPECT_LT(tempo.elapsed(), (attesa + 5) * 1000) << "never longer than the lock timeout";
        EXPECT_EQ(ui.messageTexts(), QStringList{MessaggioInUso});
        EXPECT_EQ(secondo.query->state(), DatasetState::Edit) << "the second user is still editing";
        EXPECT_EQ(secondo.valore(t.campoConteso), QStringLiteral("SECONDO L'HA CAMBIATO"));
        EXPECT_EQ(secondo.valore(t.campoSecondo), QStringLiteral("secondo@studio.it"));

        // Once the first commits, the second's save would overwrite the first's: it is refused, and
        // after a refresh the second sees the first's change and saves its own field.
        primo.tran->commit();
        AttendiRifiuto(*secondo.query);
        EXPECT_EQ(secondo.query->state(), DatasetState::Edit);
        EXPECT_EQ(secondo.valore(t.campoConteso), QStringLiteral("SECONDO L'HA CAMBIATO"));
        secondo.query->cancel();
        secondo.query->refresh();
        EXPECT_EQ(secondo.valore(t.campoConteso), QStringLiteral("PRIMO È QUI"));
        secondo.query->edit();
        secondo.scrivi(t.campoSecondo, QStringLiteral("secondo@studio.it"));
        secondo.query->post();
        primo.query->refresh();
        EXPECT_EQ(primo.valore(t.campoConteso), QStringLiteral("PRIMO È QUI"));
        EXPECT_EQ(primo.valore(t.campoPrimo), QStringLiteral("011 1234")) << "the first user's other change stays";
        EXPECT_EQ(primo.valore(t.campoSecondo), QStringLiteral("secondo@studio.it"));
    }
}

// Both users edit the same row; the second saves first. The first's save of the same field is
// refused with its typed values kept, and a refresh shows the second's; a field only one of them
// changed is saved by each without a refresh.
TEST_F(DueUtenti, ASaveOverAnotherUsersLaterSaveIsRefusedAndOtherFieldsBothStay)
{
    for (const Tabella& t : Tabelle) {
        SCOPED_TRACE(t.sql);
        Utente primo(QLatin1String(t.sql));
        Utente secondo(QLatin1String(t.sql));
        primo.query->edit();
        primo.scrivi(t.campoConteso, QStringLiteral("VIA UNO 1"));
        secondo.query->edit();
        secondo.scrivi(t.campoConteso, QStringLiteral("VIA DUE 2"));
        secondo.query->post();
        AttendiRifiuto(*primo.query);
        EXPECT_EQ(primo.query->state(), DatasetState::Edit);
        EXPECT_EQ(primo.valore(t.campoConteso), QStringLiteral("VIA UNO 1")) << "the typed value stays";
        primo.query->cancel();
        primo.query->refresh();
        EXPECT_EQ(primo.valore(t.campoConteso), QStringLiteral("VIA DUE 2"));

        primo.query->edit();
        primo.scrivi(t.campoPrimo, QStringLiteral("011 2222"));
        secondo.query->edit();
        secondo.scrivi(t.campoSecondo, QStringLiteral("due@studio.it"));
        secondo.query->post();
        primo.query->post();
        Utente terzo(QLatin1String(t.sql));
        EXPECT_EQ(terzo.valore(t.campoConteso), QStringLiteral("VIA DUE 2"));
        EXPECT_EQ(terzo.valore(t.campoPrimo), QStringLiteral("011 2222"));
        EXPECT_EQ(terzo.valore(t.campoSecondo), QStringLiteral("due@studio.it"));
    }
}

// The server stops while a user is editing: each save says the connection was lost, without ending
// anything, and keeps the edit; once the server answers again the next save attaches again and
// saves it, and the other data sets of the connection run again.
TEST_F(DueUtenti, AnEditOutlivesALostServerAndIsSavedOnceItAnswersAgain)
{
    const Tabella& t = Tabelle[1];
    Utente utente(QLatin1String(t.sql));
    Dataset aziende(QStringLiteral("Aziende"), utente.tran.get(), QLatin1String(Tabelle[0].sql), nullptr);
    aziende.setErrorHandler(GestoreErroriArchivio(&aziende));
    aziende.open();
    utente.query->edit();
    utente.scrivi(t.campoPrimo, QStringLiteral("0341 999"));

    Server("stop");
    for (int tentativo = 0; tentativo < 2; ++tentativo) {
        ScriptedUi ui;
        EXPECT_THROW(utente.query->post(), SilentAbort);
        EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("Connessione all'archivio interrotta.")});
        EXPECT_EQ(utente.query->state(), DatasetState::Edit);
        EXPECT_EQ(utente.valore(t.campoPrimo), QStringLiteral("0341 999"));
    }

    Server("start");
    ScriptedUi ui;
    utente.query->post();
    EXPECT_TRUE(ui.messageTexts().isEmpty()) << ui.messageTexts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(utente.query->state(), DatasetState::Browse);
    EXPECT_EQ(utente.valore(t.campoPrimo), QStringLiteral("0341 999"));
    Utente altro(QLatin1String(t.sql));
    EXPECT_EQ(altro.valore(t.campoPrimo), QStringLiteral("0341 999")) << "saved on the server";

    aziende.edit();
    aziende.fieldByName(QStringLiteral("TELEFONO1"))->setValue(QStringLiteral("0341 888"));
    aziende.post();
    aziende.refresh();
    EXPECT_EQ(aziende.fieldByName(QStringLiteral("TELEFONO1"))->asString(), QStringLiteral("0341 888"));
}

// The server stops and starts again between two commands of a user who only looks: the first
// refresh finds the old attachment gone and says so, the next attaches again and shows the rows.
TEST_F(DueUtenti, ARefreshAfterTheServerCameBackSaysSoOnceThenShowsTheRowsAgain)
{
    const Tabella& t = Tabelle[1];
    Utente utente(QLatin1String(t.sql));
    const QString prima = utente.valore(t.campoConteso);
    Server("stop");
    Server("start");
    {
        ScriptedUi ui;
        EXPECT_THROW(utente.query->refresh(), SilentAbort);
        EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("Connessione all'archivio interrotta.")});
    }
    ScriptedUi ui;
    utente.query->refresh();
    EXPECT_TRUE(ui.messageTexts().isEmpty()) << ui.messageTexts().join(QLatin1Char('\n')).toStdString();
    ASSERT_FALSE(utente.query->isEmpty());
    EXPECT_EQ(utente.valore(t.campoConteso), prima);
}

// A row this user is editing that another user deleted meanwhile: the save says it was deleted,
// and the typed values stay.
TEST_F(DueUtenti, ASaveOverARowAnotherUserDeletedSaysItWasDeleted)
{
    Esegui({QStringLiteral("INSERT INTO AZIENDE_LAVORATORI (SIGLAAZIENDA, CODICE, COGNOME, NOME) VALUES ('DU2', 9, 'DA CANCELLARE', 'RIGA')")});
    const QString riga = QStringLiteral("SELECT * FROM AZIENDE_LAVORATORI WHERE SIGLAAZIENDA = 'DU2' AND CODICE = 9");
    Utente primo(riga);
    Utente secondo(riga);
    primo.query->edit();
    primo.scrivi("TELEFONO1", QStringLiteral("035 1111"));
    secondo.query->deleteRecord();
    secondo.query->post();
    AttendiRifiuto(*primo.query, Cancellata);
    EXPECT_EQ(primo.query->state(), DatasetState::Edit);
    EXPECT_EQ(primo.valore("TELEFONO1"), QStringLiteral("035 1111")) << "the typed value stays";
}

// The server stops and starts again while a user looks at a list, who sees nothing of it: the next
// command of the data bars checks the connection first, so it runs on a new attachment, says
// nothing of the outage, and the list stays on its row.
TEST_F(DueUtenti, ACommandAfterAnUnseenOutageRunsOnANewAttachmentAndKeepsTheRow)
{
    using DatasetCommands::Command;
    const auto comando = [](Command comando) { return [comando](Dataset& query) { DatasetCommands::run(comando, &query); }; };
    // "Conta" of the search bar, which counts on its own.
    const auto conta = [](Dataset& query) {
        DataSource fonte(&query);
        SearchBar barra;
        barra.setDataSource(&fonte);
        int contate = -1;
        QObject::connect(&barra, &SearchBar::counted, [&contate](int righe) { contate = righe; });
        barra.action(Command::Count)->trigger();
        EXPECT_EQ(contate, 5);
    };
    const struct {
        const char* nome;
        std::function<void(Dataset&)> esegui;
        const char* telefono; // typed before the outage, saved by the command
        int codice;           // the row current afterwards
    } casi[] = {
        {"refresh", comando(Command::RefreshAll), nullptr, 3},
        {"next", comando(Command::Next), nullptr, 4},
        {"save", comando(Command::Post), "035 2222", 3},
        {"count", conta, nullptr, 3},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        Utente utente(Elenco);
        ASSERT_TRUE(utente.query->locate(QStringLiteral("CODICE"), {3}));
        if (caso.telefono) {
            utente.query->edit();
            utente.scrivi("TELEFONO1", QLatin1String(caso.telefono));
        }
        Server("stop");
        Server("start");
        ScriptedUi ui;
        EXPECT_NO_THROW(caso.esegui(*utente.query));
        EXPECT_TRUE(ui.messageTexts().isEmpty()) << ui.messageTexts().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(utente.query->state(), DatasetState::Browse);
        EXPECT_EQ(utente.query->fieldByName(QStringLiteral("CODICE"))->asInteger(), caso.codice);
        if (caso.telefono) {
            Utente altro(Elenco);
            ASSERT_TRUE(altro.query->locate(QStringLiteral("CODICE"), {3}));
            EXPECT_EQ(altro.valore("TELEFONO1"), QLatin1String(caso.telefono)) << "saved on the server";
        }
    }
}

TEST_F(DueUtenti, ACommittedChangeReachesTheOtherUserOnRefresh)
{
    for (const Tabella& t : Tabelle) {
        SCOPED_TRACE(t.sql);
        Utente primo(QLatin1String(t.sql));
        Utente secondo(QLatin1String(t.sql));
        primo.query->edit();
        primo.scrivi(t.campoPrimo, QStringLiteral("02 5555"));
        primo.query->post();
        EXPECT_NE(secondo.valore(t.campoPrimo), QStringLiteral("02 5555")) << "not before the refresh";
        secondo.query->refresh();
        EXPECT_EQ(secondo.valore(t.campoPrimo), QStringLiteral("02 5555"));

        secondo.query->edit();
        secondo.scrivi(t.campoSecondo, QStringLiteral("altro@studio.it"));
        secondo.query->post();
        primo.query->refresh();
        EXPECT_EQ(primo.valore(t.campoSecondo), QStringLiteral("altro@studio.it"));
        EXPECT_EQ(primo.valore(t.campoPrimo), QStringLiteral("02 5555"));
    }
}

// gbak through the server, the password passed in a file (due-utenti.sh watches every command line).
// A restore proves the backup in a scratch database beside the archive before it replaces the
// archive: a truncated backup leaves the archive as it was, still open.
TEST_F(DueUtenti, BackupAndRestoreGoThroughTheServerAndABadBackupLeavesTheArchive)
{
    Paths::setProgramDir(ambiente("QV_CARTELLA"));
    const Manutenzione::TGBak gbak(Credenziali());
    const QString copia = QDir(ambiente("QV_CARTELLA")).filePath(QStringLiteral("copia.GBK"));
    auto utente = std::make_unique<Utente>(QLatin1String(Tabelle[0].sql));
    const QString salvata = utente->valore("RAGIONESOCIALE");
    gbak.Backup(Archivio(), copia);
    utente->query->edit();
    utente->scrivi("RAGIONESOCIALE", QStringLiteral("DOPO LA COPIA"));
    utente->query->post();

    const QString troncata = QDir(ambiente("QV_CARTELLA")).filePath(QStringLiteral("troncata.GBK"));
    ASSERT_TRUE(QFile::copy(copia, troncata));
    ASSERT_TRUE(QFile(troncata).resize(QFileInfo(copia).size() / 2));
    bool liberato = false;
    EXPECT_ANY_THROW(gbak.RipristinaSuServer(troncata, Archivio(), [&] { liberato = true; }));
    EXPECT_FALSE(liberato) << "the program keeps its archive";
    utente->query->refresh();
    EXPECT_EQ(utente->valore("RAGIONESOCIALE"), QStringLiteral("DOPO LA COPIA")) << "the archive as it was";

    // The server's archive is replaced once the program has let it go: nobody may be attached.
    gbak.RipristinaSuServer(copia, Archivio(), [&] { utente.reset(); });
    EXPECT_FALSE(utente);
    Utente dopo(QLatin1String(Tabelle[0].sql));
    EXPECT_EQ(dopo.valore("RAGIONESOCIALE"), salvata) << "the archive as it was backed up";
    fb::Database prova;
    const fb::ConnectionParams p = Manutenzione::Parametri(Credenziali(), Archivio().Nome() + QStringLiteral(".ripristino"));
    EXPECT_THROW(prova.attach(p), fb::Error) << "the scratch database is dropped";
}

namespace {

QString Ripristino() { return Archivio().Path + QStringLiteral(".ripristino"); }

// A backup of the server's archive as it is now.
QString CopiaDelServer(const Manutenzione::TGBak& gbak)
{
    const QString copia = QDir(ambiente("QV_CARTELLA")).filePath(QStringLiteral("intera.GBK"));
    QFile::remove(copia);
    gbak.Backup(Archivio(), copia);
    return copia;
}

QString Scrivi(const char* nome, const QByteArray& contenuto)
{
    const QString file = QDir(ambiente("QV_CARTELLA")).filePath(QLatin1String(nome));
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(contenuto) != contenuto.size())
        throw std::runtime_error("cannot write " + file.toStdString());
    return file;
}

// Another user of the archive: isql in a process of its own, attached until it is destroyed. The
// password reaches it in the environment (ISC_PASSWORD), never on its command line.
class AltroUtente {
public:
    explicit AltroUtente(const Manutenzione::TArchivio& archivio = Archivio())
    {
        m_isql.setProcessChannelMode(QProcess::MergedChannels);
        m_isql.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-user"), Credenziali().Utente, archivio.Nome()});
        m_isql.write("SELECT 'COLLEGATO' FROM RDB$DATABASE;\n");
        QElapsedTimer tempo;
        tempo.start();
        while (!m_uscita.contains("COLLEGATO") && tempo.elapsed() < 60000 && m_isql.waitForReadyRead(1000))
            m_uscita += m_isql.readAll();
        if (!m_uscita.contains("COLLEGATO"))
            throw std::runtime_error("isql did not attach: " + m_uscita.toStdString());
    }
    ~AltroUtente()
    {
        m_isql.write("QUIT;\n");
        m_isql.closeWriteChannel();
        if (!m_isql.waitForFinished(30000))
            m_isql.kill();
        m_isql.waitForFinished();
    }

private:
    QProcess m_isql;
    QByteArray m_uscita;
};

} // namespace

// gbak on the server asks for a next volume where a backup ends early: wherever it is cut, the
// archive stays as it was, the program keeps it, and no scratch database stays on the server.
TEST_F(DueUtenti, ABackupCutShortNeverReplacesTheServersArchiveWhereverItIsCut)
{
    Paths::setProgramDir(ambiente("QV_CARTELLA"));
    const Manutenzione::TGBak gbak(Credenziali());
    QFile copia(CopiaDelServer(gbak));
    ASSERT_TRUE(copia.open(QIODevice::ReadOnly));
    const QByteArray intera = copia.readAll();
    Utente utente(QLatin1String(Tabelle[0].sql));
    utente.query->edit();
    utente.scrivi("TELEFONO1", QStringLiteral("DOPO LA COPIA"));
    utente.query->post();
    for (const double parte : {0.1, 0.4, 0.6, 0.9, 0.999}) {
        SCOPED_TRACE(parte);
        const QString tagliata = Scrivi("tagliata.GBK", intera.left(qsizetype(intera.size() * parte)));
        bool liberato = false;
        EXPECT_ANY_THROW(gbak.RipristinaSuServer(tagliata, Archivio(), [&] { liberato = true; }));
        EXPECT_FALSE(liberato);
        EXPECT_FALSE(QFileInfo::exists(Ripristino())) << "the scratch database is dropped";
        utente.query->refresh();
        EXPECT_EQ(utente.valore("TELEFONO1"), QStringLiteral("DOPO LA COPIA"));
    }
}

// A restore replaces the server's archive, which nobody else may hold: one attached before is
// refused at once, one attached while the backup restored beside the archive is refused before the
// archive is touched. Neither leaves a scratch database; the program's own attachments do not count.
TEST_F(DueUtenti, AServerRestoreWithAnotherUserAttachedIsRefusedAndLeavesNoScratch)
{
    Paths::setProgramDir(ambiente("QV_CARTELLA"));
    const Manutenzione::TGBak gbak(Credenziali());
    const QString copia = CopiaDelServer(gbak);
    Utente utente(QLatin1String(Tabelle[0].sql));
    utente.query->edit();
    utente.scrivi("TELEFONO1", QStringLiteral("NON RIPRISTINATA"));
    utente.query->post();

    bool liberato = false;
    {
        AltroUtente altro;
        EXPECT_THROW(gbak.RipristinaSuServer(copia, Archivio(), [&] { liberato = true; }), Manutenzione::TUtentiCollegati);
        EXPECT_FALSE(liberato);
        EXPECT_FALSE(QFileInfo::exists(Ripristino()));
    }
    std::unique_ptr<AltroUtente> arrivato;
    EXPECT_THROW(gbak.RipristinaSuServer(copia, Archivio(), [&] { arrivato = std::make_unique<AltroUtente>(); }),
                 Manutenzione::TUtentiCollegati);
    EXPECT_TRUE(arrivato);
    EXPECT_FALSE(QFileInfo::exists(Ripristino())) << "the scratch database is dropped";
    arrivato.reset();
    utente.query->refresh();
    EXPECT_EQ(utente.valore("TELEFONO1"), QStringLiteral("NON RIPRISTINATA")) << "the archive as it was";
}

namespace {

// An attachment of its own that adds a row to COMUNI and commits it; false when the server refused it.
bool AggiungiComune(const QString& descrizione, const Manutenzione::TArchivio& archivio = Archivio())
{
    const fb::ConnectionParams p = Manutenzione::Parametri(Credenziali(), archivio.Nome());
    try {
        fb::Database db;
        db.attach(p);
        {
            fb::Transaction t(db);
            fb::Statement aggiungi(t, QStringLiteral("INSERT INTO COMUNI (DESCRIZIONE) VALUES (:DESCRIZIONE)"));
            aggiungi.setParam(QStringLiteral("DESCRIZIONE"), descrizione);
            aggiungi.execute();
            t.commit();
        }
        db.detach();
        return true;
    } catch (const fb::Error&) {
        return false;
    }
}

QStringList Comuni(const char* inizio, const Manutenzione::TArchivio& archivio = Archivio())
{
    const fb::ConnectionParams p = Manutenzione::Parametri(Credenziali(), archivio.Nome());
    fb::Database db;
    db.attach(p);
    QStringList righe;
    {
        fb::Transaction t(db);
        fb::Statement elenco(t, QStringLiteral("SELECT DESCRIZIONE FROM COMUNI WHERE DESCRIZIONE STARTING WITH :INIZIO ORDER BY 1"));
        elenco.setParam(QStringLiteral("INIZIO"), QString::fromLatin1(inizio));
        elenco.execute();
        while (elenco.fetch())
            righe << elenco.value(0).toString();
        t.commit();
    }
    db.detach();
    return righe;
}

// What another user does as a hold lets its archive go, for as long as this lives.
struct DopoIlRilascio {
    explicit DopoIlRilascio(std::function<void()> azione) { Manutenzione::TArchivioRiservato::DopoIlRilascio = std::move(azione); }
    ~DopoIlRilascio() { Manutenzione::TArchivioRiservato::DopoIlRilascio = nullptr; }
    DopoIlRilascio(const DopoIlRilascio&) = delete;
    DopoIlRilascio& operator=(const DopoIlRilascio&) = delete;
};

// The main window started on a server's archive, as the program folder's Opzioni.INI names it.
std::unique_ptr<TMasterProva> AvviaSul(const Manutenzione::TArchivio& archivio)
{
    const QString cartella = ambiente("QV_CARTELLA");
    Paths::setProgramDir(cartella);
    IniFile opzioni(QDir(cartella).filePath(QStringLiteral("Opzioni.INI")));
    opzioni.writeString(QStringLiteral("DATABASE"), QStringLiteral("SERVER"), archivio.Server);
    opzioni.writeString(QStringLiteral("DATABASE"), QStringLiteral("PATH"), archivio.Path);
    if (!opzioni.save())
        throw std::runtime_error("Opzioni.INI cannot be written");
    auto master = std::make_unique<TMasterProva>();
    master->FormCreate();
    master->show();
    return master;
}

// The main window on the server's archive.
std::unique_ptr<TMasterProva> ProgrammaSulServer()
{
    auto master = AvviaSul(Archivio());
    if (!master->Conn->isConnected())
        throw std::runtime_error("the main window did not connect to the server");
    return master;
}

} // namespace

// The server stops and starts again between two commands of the main window: the command checks
// the connection as it starts, so what it reads runs on a new attachment and says nothing of the
// outage; the current company stays.
TEST_F(DueUtenti, AMenuCommandAfterAnUnseenOutageRunsOnANewAttachment)
{
    ScriptedUi ui;
    auto master = ProgrammaSulServer();
    QCoreApplication::sendPostedEvents(master.get()); // the login
    ASSERT_TRUE(master->Pronto());
    ASSERT_TRUE(master->Aziende->locate(QStringLiteral("SIGLAUTENTE"), {QStringLiteral("ELENCO")}));
    const QString azienda = master->GetAziendaCorrente();
    Server("stop");
    Server("start");
    const qsizetype detti = ui.messageTexts().size();
    ASSERT_TRUE(master->IniziaComando());
    Dataset lavoratori(QStringLiteral("Lavoratori"), master->Tran, Elenco, nullptr);
    lavoratori.setErrorHandler(GestoreErroriArchivio(&lavoratori));
    EXPECT_NO_THROW(lavoratori.open());
    master->FineComando();
    EXPECT_TRUE(ui.messageTexts().mid(detti).isEmpty()) << ui.messageTexts().mid(detti).join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(master->GetAziendaCorrente(), azienda);
    lavoratori.setTransaction(nullptr);
    master.reset();
}

// Another user commits rows before a compaction and tries to while it runs: the compaction holds
// the archive alone, so the tries are refused (or the compaction is, when that user got in first),
// and every row committed is in the archive afterwards.
TEST_F(DueUtenti, ACompactionHoldsTheServersArchiveAloneAndLosesNoCommittedRow)
{
    ScriptedUi ui;
    auto master = ProgrammaSulServer();
    ASSERT_TRUE(AggiungiComune(QStringLiteral("CMP PRIMA")));
    QStringList confermate{QStringLiteral("CMP PRIMA")};
    int rifiutate = 0;
    QTimer altroUtente;
    QObject::connect(&altroUtente, &QTimer::timeout, [&] {
        const QString riga = QStringLiteral("CMP DURANTE %1").arg(confermate.size() + rifiutate);
        if (AggiungiComune(riga))
            confermate << riga;
        else
            ++rifiutate;
    });
    altroUtente.start(100);
    ui.answer(UiButton::Yes);
    // Under a user who attaches ten times a second the compaction may also be refused; either way
    // no committed row is lost.
    if (master->CompattaArchivio())
        EXPECT_GT(rifiutate, 0) << "nobody else may attach while the archive is compacted";
    else
        EXPECT_EQ(master->CausaErrore(), "Esistono utenti collegati all'archivio. Impossibile procedere.");
    altroUtente.stop();
    confermate.sort();
    EXPECT_EQ(Comuni("CMP "), confermate) << "a committed row was lost";
    EXPECT_TRUE(AggiungiComune(QStringLiteral("CMP DOPO"))) << "the archive is online again";
    master.reset();
}

// Another user keeps trying to attach from the moment the program lets its archive go for a restore.
// Each try is refused, yet holds the archive inside the server for a moment, as the restore makes the
// archive anew and as it opens it again: the restore still replaces the archive, or is refused when
// that user got in first, every row the user committed once refused is in the archive, and the
// archive is open to all again.
TEST_F(DueUtenti, ARestoreWhileAnotherUserKeepsTryingToAttachReplacesTheArchiveOrIsRefusedAndLosesNoCommittedRow)
{
    Paths::setProgramDir(ambiente("QV_CARTELLA"));
    const Manutenzione::TGBak gbak(Credenziali());
    const QString copia = CopiaDelServer(gbak);
    int sostituiti = 0;
    for (int volta = 0; volta < 5; ++volta) {
        SCOPED_TRACE(volta);
        const QString prima = QStringLiteral("TRY PRIMA %1").arg(volta);
        ASSERT_TRUE(AggiungiComune(prima)) << "committed after the backup: gone once the archive is replaced";
        std::atomic<bool> fine = false;
        std::mutex righe;
        // Rows committed before the user's first refusal may precede the hold, and the restore
        // rightly replaces them; none after it may be lost.
        QStringList dopoIlRifiuto;
        int rifiutate = 0;
        std::thread altro;
        bool sostituito = false;
        try {
            gbak.RipristinaSuServer(copia, Archivio(), [&] {
                altro = std::thread([&] {
                    for (int i = 0; !fine && i < 3000; ++i) {
                        const QString riga = QStringLiteral("TRY %1 DURANTE %2").arg(volta).arg(i);
                        const bool confermata = AggiungiComune(riga);
                        const std::lock_guard<std::mutex> blocco(righe);
                        if (!confermata)
                            ++rifiutate;
                        else if (rifiutate > 0)
                            dopoIlRifiuto << riga;
                        std::this_thread::sleep_for(std::chrono::milliseconds(20));
                    }
                });
            });
            sostituito = true;
        } catch (const Manutenzione::TUtentiCollegati&) {
        } catch (const std::exception& e) {
            ADD_FAILURE() << "the restore failed: " << e.what();
        }
        fine = true;
        if (altro.joinable())
            altro.join();
        if (sostituito) {
            EXPECT_GT(rifiutate, 0) << "nobody else may attach while the archive is replaced";
        }
        sostituiti += sostituito;
        const QStringList trovate = Comuni(qPrintable(QStringLiteral("TRY %1 DURANTE ").arg(volta)));
        for (const QString& riga : dopoIlRifiuto)
            EXPECT_TRUE(trovate.contains(riga)) << "a committed row was lost: " << riga.toStdString();
        EXPECT_EQ(Comuni("TRY PRIMA ").contains(prima), !sostituito);
        EXPECT_TRUE(AggiungiComune(QStringLiteral("TRY DOPO"))) << "the archive is open to all again";
        EXPECT_FALSE(QFileInfo::exists(Ripristino()));
    }
    EXPECT_GT(sostituiti, 0) << "refused every time";
}

// Where the server's archive is missing or cannot be read, nobody can be attached to it: the
// restore goes on and brings the archive back.
TEST_F(DueUtenti, ARestoreOverAMissingOrDamagedServerArchiveGoesOn)
{
    Paths::setProgramDir(ambiente("QV_CARTELLA"));
    const Manutenzione::TGBak gbak(Credenziali());
    const QString copia = CopiaDelServer(gbak);
    ASSERT_TRUE(AggiungiComune(QStringLiteral("RIP DOPO LA COPIA")));
    const struct {
        const char* nome;
        std::function<bool()> guasto;
    } casi[] = {
        {"missing", [] { return QFile::remove(Archivio().Path); }},
        {"damaged", [] {
             QFile f(Archivio().Path);
             return f.open(QIODevice::ReadWrite) && f.write(QByteArray(64 * 1024, '\xA5')) == 64 * 1024;
         }},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        ASSERT_TRUE(caso.guasto());
        bool liberato = false;
        EXPECT_NO_THROW(gbak.RipristinaSuServer(copia, Archivio(), [&] { liberato = true; }));
        EXPECT_TRUE(liberato);
        EXPECT_TRUE(Comuni("RIP ").isEmpty()) << "the archive as it was backed up";
        EXPECT_FALSE(QFileInfo::exists(Ripristino()));
    }
}

namespace {

// An archive that an earlier build made, with a small practice in it, on the server beside the
// suite's own.
Manutenzione::TArchivio ArchivioDiUnaVersionePrecedente()
{
    const Manutenzione::TArchivio archivio{Archivio().Server, QFileInfo(Archivio().Path).dir().filePath(QStringLiteral("PRECEDENTE.GDB"))};
    QFile::remove(archivio.Path);
    CopiaArchivio(ArchivioPrecedente("0a56c7c"), archivio.Path, PraticaPrecedente);
    return archivio;
}

QStringList Righe(const QString& nome, const QString& sql)
{
    return RigheDi(Manutenzione::Parametri(Credenziali(), nome), sql);
}

const QString Registrati = QStringLiteral("SELECT TRIM(NOMEFILE) FROM AGGIORNAMENTI ORDER BY 1");

QStringList CopieDiSicurezza()
{
    return QDir(QDir(ambiente("QV_CARTELLA")).filePath(QStringLiteral("BAK"))).entryList({QStringLiteral("*.GBK")}, QDir::Files, QDir::Name);
}

} // namespace

// An archive of an earlier build on the server is brought up to date at connection, after a proven
// backup, only while the program holds it alone: another user attached throughout has it refused,
// untouched; one committing rows meanwhile is refused while it is held (or, having got in first,
// has the update refused), and no row that user committed is lost.
TEST_F(DueUtenti, AnEarlierArchiveOnTheServerIsBroughtUpToDateAtConnectionOnlyWhileHeldAlone)
{
    if (ArchivioPrecedente("0a56c7c").isEmpty())
        GTEST_SKIP() << "the archive of the earlier build 0a56c7c was not made (no history)";
    const QStringList noti = Aggiornamenti::DelProgramma().Nomi;
    enum class Altro { Nessuno, Collegato, Scrive };
    const struct {
        const char* nome;
        Altro altro;
    } casi[] = {{"alone", Altro::Nessuno}, {"another user attached", Altro::Collegato}, {"another user committing", Altro::Scrive}};
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        const Manutenzione::TArchivio archivio = ArchivioDiUnaVersionePrecedente();
        const QStringList registrati = Righe(archivio.Nome(), Registrati);
        ASSERT_NE(registrati, noti);
        const QStringList copiePrima = CopieDiSicurezza();

        ScriptedUi ui;
        int dialoghi = 0;
        if (caso.altro != Altro::Nessuno)
            ui.answerDialog([&dialoghi](QDialog&) { return ++dialoghi, int(QDialog::Rejected); });
        auto collegato = caso.altro == Altro::Collegato ? std::make_unique<AltroUtente>(archivio) : nullptr;
        QStringList confermate;
        int rifiutate = 0;
        QTimer altroUtente;
        QObject::connect(&altroUtente, &QTimer::timeout, [&] {
            const QString riga = QStringLiteral("AGG DURANTE %1").arg(confermate.size() + rifiutate);
            if (AggiungiComune(riga, archivio))
                confermate << riga;
            else
                ++rifiutate;
        });
        if (caso.altro == Altro::Scrive)
            altroUtente.start(100);
        auto master = AvviaSul(archivio);
        altroUtente.stop();
        collegato.reset();

        const bool aggiornato = master->Conn->isConnected();
        if (caso.altro != Altro::Scrive) {
            EXPECT_EQ(aggiornato, caso.altro == Altro::Nessuno) << master->CausaConnessione().toStdString();
        }
        if (aggiornato) {
            EXPECT_EQ(Righe(archivio.Nome(), Registrati), noti);
            EXPECT_EQ(Righe(archivio.Nome(), QStringLiteral("SELECT IMPOSTA || '|' || TOTALEIVATO FROM FATTURE")), QStringList{"0.67|3.73"});
            if (caso.altro == Altro::Scrive) {
                EXPECT_GT(rifiutate, 0) << "nobody else may attach while the archive is updated";
            }
            // Told, with where the archive as it was is kept: a backup that restores into it.
            QStringList nuove = CopieDiSicurezza();
            for (const QString& copia : copiePrima)
                nuove.removeOne(copia);
            ASSERT_EQ(nuove.size(), 1) << nuove.join(", ").toStdString();
            ASSERT_FALSE(ui.messages().isEmpty());
            EXPECT_TRUE(ui.messages().last().text.contains(nuove.first())) << ui.messages().last().text.toStdString();
            const QString prova = QDir(ambiente("QV_CARTELLA")).filePath(QStringLiteral("prova.GDB"));
            QFile::remove(prova);
            Manutenzione::TGBak(Credenziali()).Ripristina(QDir(ambiente("QV_CARTELLA")).filePath(QStringLiteral("BAK/") + nuove.first()),
                                                          {QString(), prova});
            EXPECT_EQ(Righe(prova, Registrati), registrati);
            EXPECT_EQ(Righe(prova, QStringLiteral("SELECT COUNT(*) FROM FATTURE_DETT")), QStringList{"3"});
            QFile::remove(prova);
            if (dialoghi == 0 && caso.altro != Altro::Nessuno) {
                // No refusal, so no connection-error dialog took the answer scripted for one.
                QDialog nessuno;
                ui.execDialog(nessuno);
            }
        } else {
            // Shown once the main window is on the screen.
            EXPECT_TRUE(QTest::qWaitFor([&dialoghi] { return dialoghi > 0; }, 5000));
            EXPECT_EQ(dialoghi, 1);
            EXPECT_TRUE(master->CausaConnessione().contains(QStringLiteral("resta com'era"))) << master->CausaConnessione().toStdString();
            EXPECT_TRUE(master->CausaConnessione().contains(QStringLiteral("Esistono utenti collegati all'archivio. Impossibile procedere.")))
                << master->CausaConnessione().toStdString();
            EXPECT_EQ(Righe(archivio.Nome(), Registrati), registrati) << "the archive as it was";
        }
        master.reset();
        {
            // Open to all again: a second attachment gets in beside another user's.
            const AltroUtente presente(archivio);
            const bool aperto = AggiungiComune(QStringLiteral("AGG DOPO"), archivio);
            EXPECT_TRUE(aperto) << "the archive is online again";
            if (aperto)
                confermate << QStringLiteral("AGG DOPO");
        }
        confermate.sort();
        EXPECT_EQ(Comuni("AGG ", archivio), confermate) << "a committed row was lost";
        EXPECT_FALSE(QFileInfo::exists(archivio.Path + QStringLiteral(".ripristino"))) << "the scratch database is dropped";
    }
}

// Another user attaches, commits a row and leaves in the moment the hold has let the archive go and
// not yet closed it to everyone: the compaction, the restore and the update at connection are
// refused, and the archive, open to all again, keeps the row.
TEST_F(DueUtenti, AUserWhoCommitsAsTheHoldLetsGoRefusesTheReplacementAndTheRowStays)
{
    ScriptedUi ui;
    const std::string rifiuto = "Esistono utenti collegati all'archivio. Impossibile procedere.";
    const struct {
        const char* nome;
        bool precedente; // on an archive of an earlier build, instead of the server's own
        std::function<void(const Manutenzione::TArchivio&)> sostituisci; // asserts the refusal
    } casi[] = {
        {"compaction", false, [&](const Manutenzione::TArchivio&) {
             auto master = ProgrammaSulServer();
             ui.answer(UiButton::Yes);
             EXPECT_FALSE(master->CompattaArchivio());
             EXPECT_EQ(master->CausaErrore().toStdString(), rifiuto);
         }},
        {"restore", false, [&](const Manutenzione::TArchivio& archivio) {
             Paths::setProgramDir(ambiente("QV_CARTELLA"));
             const Manutenzione::TGBak gbak(Credenziali());
             try {
                 gbak.RipristinaSuServer(CopiaDelServer(gbak), archivio, [] {});
                 ADD_FAILURE() << "the archive was replaced";
             } catch (const Manutenzione::TUtentiCollegati& e) {
                 EXPECT_EQ(e.what(), rifiuto);
             }
         }},
        {"update at connection", true, [&](const Manutenzione::TArchivio& archivio) {
             bool detto = false;
             ui.answerDialog([&detto](QDialog&) { return detto = true, int(QDialog::Rejected); });
             auto master = AvviaSul(archivio);
             EXPECT_FALSE(master->Conn->isConnected());
             // The connection-error dialog, shown once the main window is on the screen.
             EXPECT_TRUE(QTest::qWaitFor([&detto] { return detto; }, 5000));
             EXPECT_TRUE(master->CausaConnessione().contains(QString::fromStdString(rifiuto)))
                 << master->CausaConnessione().toStdString();
         }},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        if (caso.precedente && ArchivioPrecedente("0a56c7c").isEmpty())
            GTEST_SKIP() << "the archive of the earlier build 0a56c7c was not made (no history)";
        const Manutenzione::TArchivio archivio = caso.precedente ? ArchivioDiUnaVersionePrecedente() : Archivio();
        const QString riga = QStringLiteral("GAP %1").arg(QLatin1String(caso.nome));
        bool entrato = false;
        {
            const DopoIlRilascio altroUtente([&] { entrato = AggiungiComune(riga, archivio); });
            caso.sostituisci(archivio);
        }
        EXPECT_TRUE(entrato) << "the other user got in as the hold let go";
        EXPECT_EQ(Comuni(qPrintable(riga), archivio).join(QLatin1Char('|')).toStdString(), riga.toStdString())
            << "the committed row was lost";
        EXPECT_TRUE(AggiungiComune(riga + QStringLiteral(" DOPO"), archivio)) << "the archive is open to all again";
        EXPECT_FALSE(QFileInfo::exists(archivio.Path + QStringLiteral(".ripristino"))) << "the scratch database is dropped";
    }
}

namespace {

// A copy of the suite's archive on the server, for a program killed while it holds it alone.
Manutenzione::TArchivio ArchivioTenuto()
{
    return {Archivio().Server, QFileInfo(Archivio().Path).dir().filePath(QStringLiteral("TENUTO.GDB"))};
}

} // namespace

// The program killed while it holds a server's archive alone (an update at connection, a compaction,
// a restore) leaves it shut down for single use; the next start opens it to all again before it
// connects, the rows as they were.
TEST_F(DueUtenti, AServersArchiveHeldByAProgramKilledIsOpenToAllAtTheNextStart)
{
    const QString cartella = ambiente("QV_CARTELLA");
    Paths::setProgramDir(cartella);
    const Manutenzione::TGBak gbak(Credenziali());
    const Manutenzione::TArchivio archivio = ArchivioTenuto();
    QFile::remove(archivio.Path);
    gbak.Ripristina(CopiaDelServer(gbak), archivio);
    ASSERT_TRUE(AggiungiComune(QStringLiteral("UCC PRIMA"), archivio));

    ASSERT_TRUE(UccidiDurante("DueUtentiUcciso.DISABLED_Figlio", cartella, 2000));
    {
        const AltroUtente presente(archivio);
        ASSERT_FALSE(AggiungiComune(QStringLiteral("UCC CHIUSO"), archivio)) << "the killed hold left the archive shut down";
    }

    ScriptedUi ui;
    auto master = AvviaSul(archivio);
    EXPECT_TRUE(master->Conn->isConnected()) << master->CausaConnessione().toStdString();
    {
        // Open to all: a second attachment gets in beside the program's.
        const AltroUtente presente(archivio);
        EXPECT_TRUE(AggiungiComune(QStringLiteral("UCC DOPO"), archivio)) << "the archive is online again";
    }
    master.reset();
    EXPECT_EQ(Comuni("UCC ", archivio), (QStringList{"UCC DOPO", "UCC PRIMA"}));
    EXPECT_TRUE(QDir(QDir(cartella).filePath(QStringLiteral("TEMP"))).entryList({QStringLiteral("residui-*.txt")}, QDir::Files).isEmpty());
}

// The hold the test above kills, in a process of its own.
TEST(DueUtentiUcciso, DISABLED_Figlio)
{
    Paths::setProgramDir(qEnvironmentVariable("QV_UCCISIONE_CARTELLA"));
    const Manutenzione::TArchivioRiservato riservato(Credenziali(), ArchivioTenuto());
    ASSERT_TRUE(riservato.Presidio());
    // Its note tells that the hold is taken, whatever notes the hold writes itself.
    const Manutenzione::TResidui tenuto(Paths::subfolder(Paths::Subfolder::Temp), {});
    QThread::sleep(120);
}
