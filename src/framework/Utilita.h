#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

class QObject;

// The start-up actions: checks run by the splash before the main window exists, and again by the
// connection-error dialog. Each is a class with one class operation Esegui, never instantiated.
// Parameters: [0] the form that receives the log lines (only a splash logs), [1] the application;
// the TAzioneDB family adds [2] the administrator's user name and [3] the password. A wrong list
// raises std::logic_error "Assertion failure". The actions never show messages themselves.

class TAzione {
public:
    static QVariant Esegui(const QVariantList& Parametri);
    // The list for form and the running application.
    static QVariantList Parametri(QObject* form);

protected:
    // Checks [0] and [1].
    static void VerificaParametri(const QVariantList& Parametri);
    // Writes into the splash given as [0]; does nothing for any other form.
    static void Log(const QVariantList& Parametri, const QString& Testo, bool NuovaRiga);
    static void LogEsito(const QVariantList& Parametri, bool Esito);
};

class TAzioneDB : public TAzione {
public:
    static QVariant Esegui(const QVariantList& Parametri);
    static QVariantList Parametri(QObject* form, const QString& Utente, const QString& Password);

protected:
    static QString Utente(const QVariantList& Parametri);
    static QString Password(const QVariantList& Parametri);
};

// The database server running on this machine: [kind, name].
class TInterbaseAttivo : public TAzione {
public:
    enum Tipo { Nessuno, InterbaseApplication, InterbaseService, FirebirdApplication, FirebirdService, FirebirdPortable };
    static QString NomeTipo(int tipo);
    static QVariant Esegui(const QVariantList& Parametri);
};

// Whether gbak can be found: Boolean.
class TEsisteGBAKEXE : public TAzione {
public:
    static QVariant Esegui(const QVariantList& Parametri);
};

// The first start: with no archive in the program folder, ARCHIVIO.GDB is restored from
// files/NEW.GBK. True when it made the archive.
class TDecompattaArchivio : public TAzioneDB {
public:
    static QVariant Esegui(const QVariantList& Parametri);
    // No archive in the program folder, and files/NEW.GBK there to make one.
    static bool DaCreare();
    static QString FileIniziale();
};

// Whether the archive of Opzioni.INI (without one, the program folder's ARCHIVIO.GDB) can be
// connected: Boolean. The program's start-up keeps the connection to a local archive (Tenuta) until
// the main window has attached, which then finds the archive open in the engine rather than opening
// it anew; Rilascia() detaches it, and is harmless when none is kept.
class TEsisteArchivio : public TAzioneDB {
public:
    enum Connessione { Staccata, Tenuta };
    static QVariant Esegui(const QVariantList& Parametri, Connessione Dopo = Staccata);
    static void Rilascia();
    static bool Tiene();
};

// Whether this computer is a client of the server named in Opzioni.INI, the server itself, or
// unknown (no settings, or a local archive): [kind, name].
class TIsClientServer : public TAzione {
public:
    enum Tipo { Sconosciuto, Client, Server };
    static QString NomeTipo(int tipo);
    static QVariant Esegui(const QVariantList& Parametri);
};

namespace Utilita {

// gbak's file name on this platform.
inline constexpr const char* NomeGBAK = "gbak";

// The id of the first running process whose name contains Nome, without regard to case; 0 when none.
qint64 TrovaProcesso(const QString& Nome);
// The executable of the process; throws std::runtime_error when it has ended or may not be inspected.
QString PercorsoProcesso(qint64 Id);
// 4 (running) when the systemd unit is active on this computer; 0 otherwise, and for any other
// computer, whose services cannot be asked from here.
int StatoServizio(const QString& Computer, const QString& NomeServizio);
// Linux executables carry no version resource: always empty.
QString VersioneFile(const QString& NomeFile);
// Linux has no user account control: always false.
bool UACAttivo();

enum OpzioniEsegui { Nascosto = 1, Attendi = 2, Elevato = 4 };
// Runs Programma with its argument vector (never through a shell). Without Attendi: 0 when it
// started, -1 when not. With Attendi: keeps the event loop running until it ends (or the
// application quits) and answers its exit code; -1 when it did not start or crashed. Nascosto and
// Elevato have no meaning here: a process has no window of its own and elevation is not asked for.
int EseguiShell(const QString& Programma, const QStringList& Argomenti, int Opzioni);

// The folder holding gbak, with a trailing '/'; empty when none. Looks in Cartella, then in the
// folder its Opzioni.INI names under [SERVER] GBAK (which must end with a delimiter), then beside
// the running database server, then on the PATH.
QString CartellaGBAK(const QString& Cartella);

// Whether a file matching the mask (folder and wildcard name, matched without regard to case) exists.
bool TrovaFile(const QString& Maschera);
// Opens the file for reading and closes it again; throws std::runtime_error when it cannot.
bool FileApribile(const QString& NomeFile);

// The date Mesi months before / after Data, on the same day or, past the end of the month, on its
// last day. One year is wrapped at most: a month still outside 1 to 12, or a date that cannot be
// built, gives 30 December 1899 (the original's date 0).
QDate SottraiMesi(int Mesi, const QDate& Data);
QDate AggiungiMesi(int Mesi, const QDate& Data);

} // namespace Utilita
