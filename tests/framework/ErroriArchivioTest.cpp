/*
 * Tests how database errors reach the user. MessaggioErroreArchivio turns an fb::Error, built from
 * status codes and text, into a message that also depends on whether the operation was a delete.
 * CausaErroreArchivio words failures on files with the same cause text the program uses for its
 * own file writes. MostraErroreArchivio and the application's exception handler are also checked,
 * for logging one line and showing one message. The errore helper builds the server's errors,
 * LogCatturato captures Qt log output while it exists, and ScriptedUi records every message shown.
 */
#include "Applicazione.h"
#include "ErroriArchivio.h"
#include "core/ScriptedUi.h"
#include "core/SystemError.h"
#include "db/fb/Error.h"

#include <QtGlobal>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace {

const char* const Duplicato = "Stai cercando di inserire un record già presente!!!";
const char* const Utilizzato = "Questo record è utilizzato in altre tabelle e non può essere cancellato!!!";
const char* const Inesistente = "Il valore digitato non esiste nel suo archivio!!!";
const char* const CancellazioneUtilizzata = "Stai cercando di cancellare una registrazione utilizzata !!!";
const char* const InUso = "La registrazione è in uso da un altro utente: riprovare più tardi.";
const char* const Interrotta = "Connessione all'archivio interrotta.";

// The status vectors the server gives for each kind of error.
fb::Error errore(std::vector<long> codici, const char* righe, const char* eccezione = "")
{
    // The same text serves as the message and, split on newlines, as its lines; eccezione carries
    // a raised exception's own text when there is one.
    const QString testo = QString::fromUtf8(righe);
    return fb::Error(testo, std::move(codici), -1, testo.split(QLatin1Char('\n')), QString::fromUtf8(eccezione));
}

// What the log received while it was installed.
class LogCatturato {
public:
    // Installs the capturing handler and keeps the previous one, which the destructor puts back,
    // so capture lasts only for the object's scope.
    LogCatturato() { m_precedente = qInstallMessageHandler(&LogCatturato::scrivi); }
    ~LogCatturato() { qInstallMessageHandler(m_precedente); }
    static QStringList& righe()
    {
        // A plain function-pointer handler cannot reach an instance, so lines go to a
        // function-local static list; it outlives each capture, which is why every test clears it
        // first.
        static QStringList r;
        return r;
    }

private:
    static void scrivi(QtMsgType, const QMessageLogContext&, const QString& testo) { righe() << testo; }
    QtMessageHandler m_precedente;
};

} // namespace

TEST(ErroriArchivio, EachKindOfErrorHasItsOwnTextAndOnlyAUsedRecordIsAUsedDelete)
{
    struct Caso {
        const char* nome;
        fb::Error errore;
        bool cancellazione;
        const char* testo;
    };
    // The delete flag chooses the text: the same status codes give Utilizzato on a write and
    // CancellazioneUtilizzata on a delete. A foreign-key message naming the value appends its
    // parenthesised key, e.g. ("C_ESAME" = 99), on a new line. A raised exception shows its own
    // text, or the full message when it has none. Failures on a file append "\nFile: " and the
    // path taken from the engine's text, and errors the table does not cover pass through
    // unchanged.
    const Caso casi[] = {
        {"duplicate key", errore({335544665, 335545072}, "violation of PRIMARY or UNIQUE KEY constraint"), false, Duplicato},
        {"duplicate in a unique index", errore({335544349}, "attempt to store duplicate value"), false, Duplicato},
        {"foreign key on a write", errore({335544466, 335544838}, "violation of FOREIGN KEY constraint"), false, Inesistente},
        {"foreign key on a write naming the value",
         errore({335544466, 335544838}, "violation of FOREIGN KEY constraint \"FK_E\" on table \"T\"\n"
                                        "Foreign key reference target does not exist\n"
                                        "Problematic key value is (\"C_ESAME\" = 99)"),
         false, "Il valore digitato non esiste nel suo archivio!!!\n(\"C_ESAME\" = 99)"},
        {"a used key changed", errore({335544466, 335544839}, "violation of FOREIGN KEY constraint"), false, Utilizzato},
        {"foreign key without its detail", errore({335544466}, "violation of FOREIGN KEY constraint"), false, Utilizzato},
        {"foreign key on a delete", errore({335544466, 335544839}, "violation of FOREIGN KEY constraint"), true,
         CancellazioneUtilizzata},
        {"update conflict on a delete", errore({335544336, 335544451, 335544878}, "deadlock\nupdate conflicts"), true, InUso},
        {"lock time-out", errore({335544510}, "lock time-out on wait transaction"), false, InUso},
        {"no-wait lock conflict", errore({335544345}, "lock conflict on no wait transaction"), false, InUso},
        {"connection lost on a delete", errore({335544741}, "connection lost to database"), true, Interrotta},
        {"network error", errore({335544721, 335544726}, "unable to complete network request"), false, Interrotta},
        {"connection shut down", errore({335544856}, "connection shutdown"), false, Interrotta},
        {"raised exception", errore({335544517, 335544382}, "exception 1\nE_X\nLa visita è chiusa\nAt trigger 'T'",
                                    "La visita è chiusa"),
         false, "La visita è chiusa"},
        {"raised exception without a text", errore({335544517}, "exception 1\nE_X\n\nAt trigger 'T'"), true,
         "exception 1\nE_X\n\nAt trigger 'T'"},
        {"any other on a delete", errore({335544321, 335544778}, "arithmetic exception\nInteger divide by zero."), true,
         "arithmetic exception\nInteger divide by zero."},
        {"the wrapper's own", fb::Error(QStringLiteral("The database is not attached")), false, "The database is not attached"},
        // Failures on the archive's files say their cause, naming the file the engine names.
        {"a save on a full disk",
         errore({335544344, 335544737}, "I/O error during \"write\" operation for file \"/d/ARCHIVIO.GDB\"\n"
                                        "Error while trying to write to file\nNo space left on device"),
         false, "Spazio su disco esaurito.\nFile: /d/ARCHIVIO.GDB"},
        {"a backup on a full disk", errore({336331022, 336330835}, "free disk space exhausted\nExiting before completion due to errors"),
         false, "Spazio su disco esaurito."},
        {"no permission", errore({335544344, 335544734}, "I/O error during \"open\" operation for file \"/ro/ARCHIVIO.GDB\"\n"
                                                          "Error while trying to open file\nPermission denied"),
         false, "Il programma non ha il permesso di scrivere o leggere il file.\nFile: /ro/ARCHIVIO.GDB"},
        {"a read-only file system", errore({335544344, 335544734}, "I/O error during \"open\" operation for file \"/ro/A.GDB\"\n"
                                                                    "Error while trying to open file\nRead-only file system"),
         false, "Il disco è di sola lettura.\nFile: /ro/A.GDB"},
        {"a folder the program may not write", errore({335544352}, "no permission for read-write access to database /ro/A.GDB"),
         false, "Il programma non ha il permesso di scrivere o leggere il file.\nFile: /ro/A.GDB"},
        {"open in another process", errore({335544344, 335545107}, "I/O error during \"lock\" operation for file \"/d/A.GDB\"\n"
                                                                     "Database already opened with engine instance, incompatible with current"),
         false, "L'archivio è in uso da un'altra copia del programma o da un altro utente.\nFile: /d/A.GDB"},
        {"a missing file", errore({335544344, 335544734}, "I/O error during \"open\" operation for file \"/d/A.GDB\"\n"
                                                            "Error while trying to open file\nNo such file or directory"),
         false, "Il file o la cartella non esiste.\nFile: /d/A.GDB"},
        {"a backup cut short", fb::Error(QStringLiteral("The restore did not complete: the backup is incomplete")), false,
         "La copia di sicurezza è incompleta o non valida."},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // Each case is labelled by name, so a failure names the kind of error.
        EXPECT_EQ(MessaggioErroreArchivio(c.errore, c.cancellazione), QString::fromUtf8(c.testo));
    }
}

// The engine's failures on files and the program's own writes of files tell one cause in one set of
// words: a translation of their own would drift apart.
TEST(ErroriArchivio, ASystemErrorTheEngineReportsReadsAsTheProgramsOwnFileWritesTellIt)
{
    // Each errno's strerror text is given as the engine's last line; EDQUOT, EFBIG and EIO have no
    // case in the table above, so they must also be worded through the shared cause.
    for (const int numero : {ENOSPC, EDQUOT, EACCES, EROFS, ENOENT, EFBIG, EIO}) {
        SCOPED_TRACE(numero);
        const QString sistema = QString::fromLocal8Bit(std::strerror(numero));
        const fb::Error motore(sistema, {335544344}, -1,
                               {QStringLiteral("I/O error during \"write\" operation for file \"/d/A.GDB\""), sistema});
        // The expected text is SystemErrorCause with a full stop and the file name added; e.g.
        // "<cause>" becomes "<Cause>.\nFile: /d/A.GDB".
        QString attesa = SystemErrorCause(numero) + QStringLiteral(".\nFile: /d/A.GDB");
        // Capitalised here so the expected text starts as a sentence, matching how the archive
        // message begins.
        attesa[0] = attesa[0].toUpper();
        EXPECT_EQ(CausaErroreArchivio(motore), attesa);
    }
}

TEST(ErroriArchivio, AnErrorIsLoggedWithItsCodesSqlCodeAndLinesBeforeItIsShown)
{
    ScriptedUi ui;
    const fb::Error e(QStringLiteral("violation of FOREIGN KEY constraint \"FK_USI\"\nForeign key references are present"),
                      {335544466, 335544839}, -530);
    {
        // Capture is scoped to the call, so the handler is restored before the captured line is
        // examined.
        LogCatturato log;
        LogCatturato::righe().clear();
        // True marks a delete, so the shown text must be CancellazioneUtilizzata.
        MostraErroreArchivio(e, true);
        ASSERT_EQ(LogCatturato::righe().size(), 1);
    }
    const QString riga = LogCatturato::righe().first();
    // The single log line must hold the comma-joined status codes, the SQLCODE and each line of
    // the message.
    for (const char* parte : {"335544466,335544839", "SQLCODE -530", "violation of FOREIGN KEY constraint \"FK_USI\"",
                              "Foreign key references are present"})
        EXPECT_TRUE(riga.contains(QString::fromUtf8(parte))) << riga.toStdString();
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(ui.messages().first().text, QString::fromUtf8(CancellazioneUtilizzata));
    EXPECT_EQ(ui.messages().first().kind, MessageKind::Error);
}

// An error no form reported reaches the application's handler: it is logged and shown with its
// message too.
TEST(ErroriArchivio, TheApplicationsHandlerLogsAndShowsADatabaseErrorsMessage)
{
    ScriptedUi ui;
    {
        LogCatturato log;
        LogCatturato::righe().clear();
        // The handler is static and receives an error no form caught; its message gets the generic
        // "Si è verificato un errore" prefix.
        TApplicazione::GestisciEccezione(errore({335544345}, "lock conflict on no wait transaction"));
        EXPECT_EQ(LogCatturato::righe().size(), 1);
    }
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(ui.messages().first().text, QStringLiteral("Si è verificato un errore: \n") + QString::fromUtf8(InUso));
}
