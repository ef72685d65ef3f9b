/*
 * Tests the main window's start-up through TMasterProva on a restored archive set up by
 * MasterFixture. Each case writes Opzioni.INI with scriviOpzioni, then starts a window with avvia:
 * create, FormCreate, show, where the first show connects. It then reads balloons, status-bar
 * panels and the connection. Loops call master.reset() between starts so each start is a fresh
 * window. The start-up procedures INIZIALIZZA_DB and AGGIORNA_DB are rewritten per case by
 * procedura. Error dialogs are answered by ScriptedUi and, since they open only once the window is
 * on screen, awaited with attendiDialogo.
 */
#include "MasterBase.h"
#include "MasterFixture.h"
#include "MasterProva.h"
#include "Utilita.h"

#include "core/AdminCredentials.h"
#include "db/Dataset.h"
#include "db/DbConnection.h"
#include "db/fb/Statement.h"
#include "db/fb/Transaction.h"

#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QDir>
#include <QTimer>
#include <QWindow>
#include <QMenu>
#include <QMenuBar>

#include <functional>
#include <stdexcept>

namespace {

using MasterBaseTest = MasterFixture<TMasterProva>;

// Sees every event of the application before its receiver does.
class TFiltro : public QObject {
public:
    // The callback only observes; eventFilter always returns false, so no event is held back from
    // its receiver.
    explicit TFiltro(std::function<void(QObject*, QEvent*)> vede) : FVede(std::move(vede)) {}
    bool eventFilter(QObject* destinatario, QEvent* evento) override
    {
        FVede(destinatario, evento);
        return false;
    }

private:
    std::function<void(QObject*, QEvent*)> FVede;
};

// The start-up procedures answering the given rows.
QString procedura(const char* nome, const char* colonna, const QStringList& righe, const QString& dopo = {})
{
    // Each row becomes an assignment plus SUSPEND. For example, rows {"0002-A","0003-B"} with
    // column NOMEFILE give "NOMEFILE = '0002-A'; SUSPEND; NOMEFILE = '0003-B'; SUSPEND; ". Rows go
    // inside the quotes as they are, so callers must double any apostrophe.
    QString corpo;
    for (const QString& riga : righe)
        corpo += QStringLiteral("%1 = '%2'; SUSPEND; ").arg(QLatin1String(colonna), riga);
    // With no rows the body still contains a SUSPEND that never runs, so the procedure stays
    // selectable and returns no rows.
    if (righe.isEmpty())
        corpo = QStringLiteral("IF (FALSE) THEN SUSPEND;"); // selectable all the same
    // dopo goes after the rows, so a statement such as a raised exception runs after the rows are
    // returned.
    return QStringLiteral("CREATE OR ALTER PROCEDURE %1 RETURNS (%2 VARCHAR(200)) AS BEGIN %3 %4 END")
        .arg(QLatin1String(nome), QLatin1String(colonna), corpo, dopo);
}

} // namespace

TEST_F(MasterBaseTest, TheStartUpProceduresAreReportedInTheBalloon)
{
    struct Caso {
        QStringList inizializzazione;
        QStringList aggiornamenti;
        QString testo; // empty: no balloon
    };
    // Cases, in order: no output and no balloon; initialisation only; updates only, whose text
    // starts with two newlines; then both, with the initialisation line first.
    const Caso casi[] = {
        {{}, {}, {}},
        {{"Creato l'anno"}, {}, "Inizializzazione completata con successo"},
        {{}, {"0002-A", "0003-B"}, "\n\nAggiornamento completato con successo: \n0002-A\n0003-B\n"},
        {{"Creati i valori", "Creato l'anno"}, {"0002-A"},
         "Inizializzazione completata con successo\n\nAggiornamento completato con successo: \n0002-A\n"},
    };
    scriviOpzioni();
    for (const Caso& caso : casi) {
        QStringList righe;
        for (const QString& r : caso.inizializzazione)
            righe << QString(r).replace(QLatin1Char('\''), QStringLiteral("''"));
        archive->run(procedura("INIZIALIZZA_DB", "RISULTATO", righe));
        archive->run(procedura("AGGIORNA_DB", "NOMEFILE", caso.aggiornamenti));
        avvia();
        SCOPED_TRACE(caso.testo.toStdString());
        // mostrati counts balloon title labels, so a case with no text must show no "Informazioni"
        // balloon.
        EXPECT_EQ(mostrati(QStringLiteral("Informazioni")), caso.testo.isEmpty() ? 0 : 1);
        if (!caso.testo.isEmpty()) {
            EXPECT_EQ(testo("blInizializzazione"), caso.testo);
            EXPECT_EQ(balloon("blInizializzazione").BalloonType(), blnInfo);
            EXPECT_EQ(balloon("blInizializzazione").Duration(), 7);
        }
        EXPECT_TRUE(master->Conn->isConnected());
        // Destroying the window lets the next case alter the procedures and start a new one.
        master.reset();
    }
}

TEST_F(MasterBaseTest, AFailingProcedureIsReportedRolledBackAndTheStatusBarStillFilled)
{
    scriviOpzioni();
    // AGGIORNA_DB first returns "0002-A", then raises this exception. INIZIALIZZA_DB inserts year
    // 1999 before it answers.
    archive->run(QStringLiteral("CREATE EXCEPTION E_PROVA 'aggiornamento guasto'"));
    archive->run(QStringLiteral("CREATE OR ALTER PROCEDURE INIZIALIZZA_DB RETURNS (RISULTATO VARCHAR(200)) AS "
                                "BEGIN INSERT INTO ANNI (ANNO) VALUES (1999); RISULTATO = 'Creato il 1999'; SUSPEND; END"));
    archive->run(procedura("AGGIORNA_DB", "NOMEFILE", {"0002-A"}, QStringLiteral("EXCEPTION E_PROVA;")));

    avvia();
    const QStringList righe = balloon("blInizializzazione").Text();
    // The three lines are the heading, the update file reached, and the engine's message, which
    // includes the exception's text.
    ASSERT_EQ(righe.size(), 3);
    EXPECT_EQ(righe[0], "ERRORE DURANTE L'INIZIALIZZAZIONE DELL'ARCHIVIO");
    EXPECT_EQ(righe[1], "0002-A");
    EXPECT_TRUE(righe[2].contains("aggiornamento guasto")) << righe[2].toStdString();
    EXPECT_EQ(balloon("blInizializzazione").Title(), "ERRORE");
    EXPECT_EQ(balloon("blInizializzazione").BalloonType(), blnError);
    EXPECT_EQ(mostrati(QStringLiteral("ERRORE")), 1);

    // The rest of the connection still ran.
    fb::Statement versione(archive->transaction(), QStringLiteral("SELECT MAJOR, MINOR, DATA FROM VERSIONE"));
    versione.execute();
    ASSERT_TRUE(versione.fetch());
    // The version panel reads "MAJOR.MINOR - date", with the date as dd/MM/yyyy. For example,
    // major 2 and minor 5 give "2.5 - " followed by the date.
    EXPECT_EQ(pannello("pnlDBVersioneBar"), QStringLiteral("%1.%2 - %3")
                                                .arg(versione.value(0).toInt())
                                                .arg(versione.value(1).toInt())
                                                .arg(versione.value(2).toDate().toString("dd/MM/yyyy")));
    EXPECT_EQ(pannello("pnlPathDBBar"), archive->path());
    EXPECT_TRUE(master->Aziende->isOpen());
    EXPECT_TRUE(master->Operatori->isOpen());

    // The half-made first-run row was not kept.
    archive->transaction().commit();
    fb::Statement anno(archive->transaction(), QStringLiteral("SELECT COUNT(*) FROM ANNI WHERE ANNO = 1999"));
    anno.execute();
    ASSERT_TRUE(anno.fetch());
    // A count of 0 shows the 1999 row from INIZIALIZZA_DB was undone along with the failed update.
    EXPECT_EQ(anno.value(0).toInt(), 0);
}

TEST_F(MasterBaseTest, ASavedYearOtherThanTheCalendarYearShowsTheWarning)
{
    const int oggi = QDate::currentDate().year();
    // UPDATE OR INSERT ... MATCHING adds the calendar year only if it is not already there, so the
    // insert cannot duplicate a key.
    archive->run(QStringLiteral("UPDATE OR INSERT INTO ANNI (ANNO) VALUES (%1) MATCHING (ANNO)").arg(oggi));
    archive->run(QStringLiteral("INSERT INTO ANNI (ANNO) VALUES (2001)"));
    // 2001 differs from the calendar year and must raise one "Esercizio differente" balloon. The
    // calendar year must raise none.
    for (const int salvato : {2001, oggi}) {
        scriviOpzioni(QStringLiteral("[GENERALI]\nANNO=%1\n").arg(salvato));
        avvia();
        EXPECT_EQ(pannello("pnlAnnoBar"), QString::number(salvato));
        EXPECT_EQ(master->GetAnnoCorrente(), salvato);
        EXPECT_EQ(mostrati(QStringLiteral("Esercizio differente")), salvato == oggi ? 0 : 1) << salvato;
        master.reset();
    }
}

TEST_F(MasterBaseTest, AnUnknownSavedCompanyLeavesTheFirstRowCurrent)
{
    archive->run(QStringList{QStringLiteral("INSERT INTO AZIENDE (SIGLAUTENTE) VALUES ('PRIMA')"),
                             QStringLiteral("INSERT INTO AZIENDE (SIGLAUTENTE) VALUES ('SECONDA')")});
    // The SIGLA codes are read back ordered by SIGLAUTENTE, so prima belongs to PRIMA and seconda
    // to SECONDA.
    fb::Statement sigle(archive->transaction(), QStringLiteral("SELECT SIGLA FROM AZIENDE ORDER BY SIGLAUTENTE"));
    sigle.execute();
    ASSERT_TRUE(sigle.fetch());
    const QString prima = sigle.value(0).toString();
    ASSERT_TRUE(sigle.fetch());
    const QString seconda = sigle.value(0).toString();

    // A saved code that exists stays current. The unknown "NESSUNA" falls back to the first row,
    // PRIMA.
    for (const auto& [salvata, attesa] : {std::pair{seconda, seconda}, std::pair{QStringLiteral("NESSUNA"), prima}}) {
        scriviOpzioni(QStringLiteral("[GENERALI]\nAZIENDA=%1\n").arg(salvata));
        avvia();
        EXPECT_EQ(master->GetAziendaCorrente(), attesa);
        // The framework shows SIGLA.
        EXPECT_EQ(pannello("pnlAziendaBar"), attesa);
        master.reset();
    }
}

TEST_F(MasterBaseTest, AFailedConnectionIsReportedAndOpensTheConnectionErrorDialogOnce)
{
    // A missing file, and a text file under an archive's name, short (the engine cannot read its
    // header) and long (the header is not an archive's).
    const struct {
        const char* file;
        // testo is the size of the text file to write; -1 writes no file at all.
        qsizetype testo;
        const char* causa;
    } casi[] = {
        {"MANCANTE.GDB", -1, "Il file o la cartella non esiste."},
        {"BREVE.GDB", 10, "Il file non è un archivio valido: è di un altro tipo o è danneggiato."},
        {"LUNGO.GDB", 64 * 1024, "Il file non è un archivio valido: è di un altro tipo o è danneggiato."},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.file);
        const QString file = programma.filePath(QString::fromLatin1(caso.file));
        if (caso.testo >= 0) {
            QFile testo(file);
            ASSERT_TRUE(testo.open(QIODevice::WriteOnly));
            // The QFile closes when it leaves this block, before the window tries to open the
            // file.
            testo.write(QByteArray(caso.testo, 'x'));
        }
        scriviOpzioni({}, file);
        int dialoghi = 0;
        // Every dialog is answered Rejected and counted, so the test can check there is exactly
        // one.
        ui.answerDialog([&](QDialog&) {
            ++dialoghi;
            return int(QDialog::Rejected);
        });
        avvia();
        // The error dialog opens only after the window is on screen, so the test waits up to five
        // seconds for it.
        EXPECT_TRUE(attendiDialogo([&] { return dialoghi > 0; }));
        EXPECT_EQ(dialoghi, 1);
        EXPECT_FALSE(master->Conn->isConnected());
        EXPECT_EQ(balloon("blInizializzazione").Title(), "ERRORE DURANTE LA CONNESSIONE");
        EXPECT_EQ(balloon("blInizializzazione").Text().value(0), "Impossibile connettersi all'archivio del programma!!!");
        // Why, in Italian, naming the file as the program looks for it.
        EXPECT_EQ(balloon("blInizializzazione").Text().mid(1), (QStringList{QString::fromUtf8(caso.causa), "File: " + file}));
        // CausaConnessione equals the balloon's lines after the first, joined by newlines.
        EXPECT_EQ(master->CausaConnessione(), balloon("blInizializzazione").Text().mid(1).join('\n'));
        EXPECT_EQ(balloon("blInizializzazione").BalloonType(), blnError);
        // The password never shows in what the user sees.
        EXPECT_FALSE(testo("blInizializzazione").contains(AdminCredentials::password()));
        master.reset();
    }
}

// At the start the connection-error dialog waits for the main window to be on the screen and
// painted, so it never opens over a black screen; the login follows it, as before.
TEST_F(MasterBaseTest, AtTheStartTheConnectionErrorDialogOpensOverTheMainWindowAsPainted)
{
    scriviOpzioni({}, programma.filePath(QStringLiteral("MANCANTE.GDB")));
    // The window is built by hand rather than through avvia, so the paint counter can be installed
    // between FormCreate and show.
    master = std::make_unique<TMasterProva>();
    master->FormCreate();
    int dipinture = 0;
    TFiltro filtro([&](QObject* destinatario, QEvent* evento) {
        // Only paint events of widgets whose top-level window is the main window are counted.
        if (evento->type() == QEvent::Paint && destinatario->isWidgetType() && static_cast<QWidget*>(destinatario)->window() == master.get())
            ++dipinture;
    });
    qApp->installEventFilter(&filtro);
    int dialoghi = 0;
    ui.answerDialog([&](QDialog&) {
        ++dialoghi;
        EXPECT_TRUE(master->windowHandle() && master->windowHandle()->isExposed());
        EXPECT_GT(dipinture, 0) << "the main window was not painted yet";
        // While the dialog is open the window must not yet be ready; the wait below then requires
        // it to become ready afterwards.
        EXPECT_FALSE(master->Pronto()) << "the login ran first";
        return int(QDialog::Rejected);
    });
    master->show();
    EXPECT_TRUE(attendiDialogo([&] { return dialoghi > 0 && master->Pronto(); }));
    EXPECT_EQ(dialoghi, 1);
    // The filter captures locals by reference, so it must be removed before they go out of scope.
    qApp->removeEventFilter(&filtro);
}

// The start-up's test connection kept the archive open for the window's attachment, which lets it
// go whether it connects or not.
TEST_F(MasterBaseTest, TheStartUpsTestConnectionIsLetGoOnceTheWindowHasTriedItsOwn)
{
    QWidget splash;
    for (const bool riesce : {true, false}) {
        SCOPED_TRACE(riesce ? "connected" : "not connected");
        scriviOpzioni();
        // Tenuta asks TEsisteArchivio to keep its test connection open afterwards, as Tiene
        // confirms.
        ASSERT_EQ(TEsisteArchivio::Esegui(TAzioneDB::Parametri(&splash, QStringLiteral("SYSDBA"), AdminCredentials::password()),
                                          TEsisteArchivio::Tenuta),
                  QVariant(true));
        ASSERT_TRUE(TEsisteArchivio::Tiene());
        int dialoghi = 0;
        if (!riesce) {
            // Opzioni.INI is repointed only after the held connection exists, so only the window's
            // own attempt fails.
            scriviOpzioni({}, programma.filePath(QStringLiteral("MANCANTE.GDB")));
            ui.answerDialog([&](QDialog&) {
                ++dialoghi;
                return int(QDialog::Rejected);
            });
        }
        avvia();
        EXPECT_EQ(master->Conn->isConnected(), riesce);
        // Tiene is false after the start whether the window connected or not.
        EXPECT_FALSE(TEsisteArchivio::Tiene());
        if (!riesce) {
            EXPECT_TRUE(attendiDialogo([&] { return dialoghi > 0; }));
        }
        master.reset();
    }
}

// "selezionare" in the connection error dialog picks another archive and connects to it; the
// dialog stays until "Esci".
TEST_F(MasterBaseTest, TheConnectionErrorDialogSelectsAnotherArchive)
{
    scriviOpzioni({}, programma.filePath(QStringLiteral("MANCANTE.GDB")));
    // The file picker opened by the dialog is answered with the restored archive's path.
    ui.answerFile(archive->path());
    bool mostrato = false;
    bool connessoNelDialogo = false;
    ui.answerDialog([&](QDialog& dialogo) {
        mostrato = true;
        // Activating link "0" of JvLinkLabel1 picks another archive. The connection is checked
        // inside the handler, while the dialog is still open.
        emit dialogo.findChild<QLabel*>(QStringLiteral("JvLinkLabel1"))->linkActivated(QStringLiteral("0"));
        connessoNelDialogo = master->Conn->isConnected();
        return int(QDialog::Rejected);
    });
    avvia();
    EXPECT_TRUE(attendiDialogo([&] { return mostrato; }));
    EXPECT_TRUE(connessoNelDialogo);
    EXPECT_TRUE(master->Conn->isConnected());
    // The failed connection's balloon goes once a connection succeeds (so after a restore too).
    int errori = 0;
    // Unlike mostrati, this counts only balloons still visible with the error title.
    for (const TBalloon* b : master->findChildren<TBalloon*>())
        for (const QLabel* l : b->findChildren<QLabel*>())
            errori += b->isVisible() && l->text() == QStringLiteral("ERRORE DURANTE LA CONNESSIONE");
    EXPECT_EQ(errori, 0);
}

// The company and year written are those in use, which the settings did not name: never chosen
// from the selection, they are the first rows.
TEST_F(MasterBaseTest, ClosingAsksAndWritesTheSettingsOnlyWhenConfirmed)
{
    // Year 2003 is expected as the current one because it is the first row; the company is
    // whatever row comes first.
    archive->run(QStringList{QStringLiteral("INSERT INTO AZIENDE (SIGLAUTENTE) VALUES ('DAM')"),
                             QStringLiteral("INSERT INTO ANNI (ANNO) VALUES (2003)"),
                             QStringLiteral("INSERT INTO ANNI (ANNO) VALUES (2004)")});
    scriviOpzioni();
    avvia();
    const QString azienda = master->GetAziendaCorrente();
    ASSERT_FALSE(azienda.isEmpty());
    ASSERT_EQ(master->GetAnnoCorrente(), 2003);
    const QByteArray prima = opzioni();

    // Cancel refuses the close: the window stays shown and connected, and Opzioni.INI is byte for
    // byte as before.
    ui.answer(UiButton::Cancel);
    EXPECT_FALSE(master->close());
    EXPECT_TRUE(master->isVisible());
    EXPECT_TRUE(master->Conn->isConnected());
    EXPECT_EQ(opzioni(), prima);

    // Ok closes and disconnects, and writes year, company and archive path.
    ui.answer(UiButton::Ok);
    EXPECT_TRUE(master->close());
    EXPECT_FALSE(master->Conn->isConnected());
    EXPECT_TRUE(opzioni().contains("ANNO=2003"));
    EXPECT_TRUE(opzioni().contains("AZIENDA=" + azienda.toUtf8()));
    EXPECT_TRUE(opzioni().contains("PATH=" + archive->path().toUtf8()));
    // Both close attempts asked the same Ok/Cancel question.
    ASSERT_EQ(ui.messages().size(), 2);
    for (const ScriptedUi::Message& m : ui.messages()) {
        EXPECT_EQ(m.text, "Esco dal programma?");
        EXPECT_EQ(m.buttons, UiButton::Ok | UiButton::Cancel);
    }
}

TEST_F(MasterBaseTest, AnUnhandledErrorShowsTheStandardMessage)
{
    scriviOpzioni();
    avvia();
    // The message is the fixed prefix, a newline, then what() of the exception, shown as an error.
    master->AppException(std::runtime_error("qualcosa si è rotto"));
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(ui.messages()[0].text, "Si è verificato un errore: \nqualcosa si è rotto");
    EXPECT_EQ(ui.messages()[0].kind, MessageKind::Error);
}

TEST_F(MasterBaseTest, TheLoginCycleMakesTheWindowReadyAndStartsTheFirstStartTimerWithoutCompanies)
{
    scriviOpzioni();
    avvia();
    // After the start the window is not ready and StatoLogin is -1 until CicloLogin runs;
    // afterwards it is 100.
    EXPECT_FALSE(master->Pronto());
    EXPECT_EQ(master->GetParametri().StatoLogin, -1);
    // The archive has the current year but no company yet.
    EXPECT_TRUE(master->AziendaAnnoMancanti());
    EXPECT_TRUE(master->CicloLogin());
    EXPECT_TRUE(master->Pronto());
    EXPECT_EQ(master->GetParametri().StatoLogin, 100);
    // With no company in the archive, the completed login starts the first-start timer.
    EXPECT_TRUE(master->TimerPrimoAvvio->isActive());
    EXPECT_TRUE(master->GetParametri().NascondiBarreForm);
}

TEST_F(MasterBaseTest, MenuItemsAreFoundByCaptionWithoutHotkeyMarksOrCase)
{
    scriviOpzioni();
    avvia();
    // The hotkey mark and trailing spaces in captions are ignored, and so is case.
    QMenu* archivi = master->MainMenu->addMenu(QStringLiteral("&Archivi   "));
    QAction* voce = archivi->addAction(QStringLiteral("Copia &Sicurezza"));
    archivi->addMenu(QStringLiteral("Sotto"))->addAction(QStringLiteral("&Gestione Debug"));
    EXPECT_EQ(master->TrovaVoceMenu(QStringLiteral("archivi")), archivi->menuAction());
    EXPECT_EQ(master->TrovaVoceMenu(QStringLiteral("copia sicurezza")), voce);
    // Inner spacing is not collapsed, so a double space finds nothing.
    EXPECT_EQ(master->TrovaVoceMenu(QStringLiteral("copia  sicurezza")), nullptr);

    // SetDebug shows or hides the "Gestione Debug" item, even inside a submenu.
    master->SetDebug(false);
    EXPECT_FALSE(master->TrovaVoceMenu(QStringLiteral("gestione debug"))->isVisible());
    master->SetDebug(true);
    EXPECT_TRUE(master->TrovaVoceMenu(QStringLiteral("gestione debug"))->isVisible());
}

TEST_F(MasterBaseTest, TemplatesComeFromTheUsersFolderFirst)
{
    scriviOpzioni();
    QDir cartella(programma.path());
    // Only ModelliBase exists at start, so the window must not create Modelli.
    ASSERT_TRUE(cartella.mkpath("ModelliBase"));
    avvia();
    // Modelli is made only when neither folder was there.
    EXPECT_FALSE(cartella.exists("Modelli"));
    ASSERT_TRUE(cartella.mkpath("Modelli"));
    for (const char* file : {"Modelli/Entrambi.rtf", "ModelliBase/Entrambi.rtf", "ModelliBase/Base.rtf"}) {
        QFile f(cartella.filePath(file));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // A name in both folders resolves to Modelli; a name only in ModelliBase resolves there.
    EXPECT_EQ(master->GetFileModello("Entrambi.rtf"), cartella.filePath("Modelli/Entrambi.rtf"));
    EXPECT_EQ(master->GetFileModello("Base.rtf"), cartella.filePath("ModelliBase/Base.rtf"));
    // Where neither is, the shipped one's place, for the message that names it as missing.
    EXPECT_EQ(master->GetFileModello("Nessuno.rtf"), cartella.filePath("ModelliBase/Nessuno.rtf"));
}

TEST(MasterBaseProtocollo, LocalOrRemoteFollowsTheServerSetting)
{
    const struct {
        const char* server;
        ProtocolloConnessione atteso;
        const char* database;
    } casi[] = {{"", ProtocolloConnessione::Locale, "/dati/ARCHIVIO.GDB"},
                {"127.0.0.1", ProtocolloConnessione::Locale, "/dati/ARCHIVIO.GDB"},
                {"LocalHost", ProtocolloConnessione::Locale, "/dati/ARCHIVIO.GDB"},
                {"studio-server", ProtocolloConnessione::Remoto, "studio-server:/dati/ARCHIVIO.GDB"}};
    for (const auto& caso : casi) {
        TParametriConnessione connessione;
        connessione.Server = QString::fromLatin1(caso.server);
        connessione.Path = QStringLiteral("/dati/ARCHIVIO.GDB");
        connessione.Protocollo = ProtocolloDelServer(connessione.Server);
        EXPECT_EQ(connessione.Protocollo, caso.atteso) << caso.server;
        EXPECT_EQ(connessione.NomeDatabase(), QString::fromLatin1(caso.database));
    }
}
