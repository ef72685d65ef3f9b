#pragma once

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace fb { struct ConnectionParams; }

// The pieces of archive maintenance that do not depend on the main window: backup names and
// their pruning, the tool that backs up and restores (the engine's Services API for a local
// archive, gbak for one on a server), the worker thread that keeps the event loop alive meanwhile,
// scratch names and the swap of a rebuilt file into the archive's place.
namespace fb { class Database; }

namespace Manutenzione {

// A backup file of the BAK folder, "Bk" + yyyymmdd + "_" + sequence + ".GBK".
struct TCopia {
    QString Nome;
    QDate Data;
    int Sequenza = 0;
};

// "Bk20240131_01.GBK": at least two digits.
QString NomeCopia(const QDate& data, int sequenza);
// The name read as a backup, case-blind; false for a name that does not follow the pattern.
bool LeggiNomeCopia(const QString& nome, TCopia& copia);
// The backups of the folder, oldest first by (date, sequence as a number); other names are left out.
QList<TCopia> ElencoCopie(const QString& cartella);
// The sequence of the next backup of the day: one past the highest number among today's names
// (a sequence that is not a number counts as 0).
int ProssimaSequenza(const QStringList& nomiDelGiorno, const QDate& data);
// The full name of a new backup in the folder for the day, never one that exists.
QString NuovaCopia(const QString& cartella, const QDate& data);
// Deletes the oldest backups so that `daTenere` remain; 0 or less keeps all. The names deleted.
QStringList SfoltisciCopie(const QString& cartella, int daTenere);
// Deletes the files of the folder the mask names: what runs of the program killed before their end
// left there (a backup is written under its name + ".parziale" until its test restore proves it,
// a maintenance's scratch files in TEMP).
void EliminaRimasti(const QString& cartella, const QString& maschera);

// What a maintenance may leave behind when the program is killed before its end (scratch files,
// an archive under its provisional name, a server's archive it shut down): named in a note in the
// folder (TEMP) for as long as the work runs, the note removed with this object. The next start
// deletes the files and opens to all the archives ("server:path") that the notes of runs no longer
// alive name (EliminaResidui).
class TResidui {
public:
    TResidui(const QString& cartella, const QStringList& file, const QStringList& archivi = {});
    ~TResidui();
    TResidui(const TResidui&) = delete;
    TResidui& operator=(const TResidui&) = delete;

private:
    QString FNota;
};

struct TCredenziali;

// At start, what maintenance runs killed before their end left: what the notes of runs no longer
// alive name (a server's archive they name is opened to all again as `credenziali`; a note whose
// archive could not be opened stays for the next start) and, while no other copy of the program runs on the same folder (its operation may be
// under way), the scratch names of backups, restores and compactions: partial backups in BAK, the
// backup's test restore and the compactions' and conversions' scratch files in TEMP, the restore
// made beside the local archive (empty: none) and the archive a restore replaced, kept in TEMP
// until the swap.
void EliminaResidui(const QString& archivioLocale, const TCredenziali& credenziali);

// Refuses (std::runtime_error, with the cause in the user's words) an operation that is to write
// `byte` into each folder when a disk lacks the room for what goes on it. A database file the engine
// cannot finish writing on a full disk may end the engine's own thread, and with it the program: the
// room is asked for before it starts.
void RichiediSpazio(const QList<QPair<QString, qint64>>& cartelle);

// Who backs up and restores. The password goes only into the Services API's parameter block or,
// for gbak, into a file of mode 0600 read with -fetch_password.
struct TCredenziali {
    QString Utente;
    QString Password;
};

// The attachment's parameters for the archive's name, as that user.
fb::ConnectionParams Parametri(const TCredenziali& credenziali, const QString& archivio);

// An archive as server and path; an empty server is this computer's embedded engine.
struct TArchivio {
    QString Server;
    QString Path;

    bool Locale() const { return Server.isEmpty(); }
    QString Nome() const { return Locale() ? Path : Server + QLatin1Char(':') + Path; }
    // "server:path", "127.0.0.1:path", "localhost:path" or a path.
    static TArchivio DaNome(const QString& nome);
};

// gbak's arguments for an archive on a server. Without a password: -fetch_password names the file.
QStringList ArgomentiBackup(const TCredenziali& credenziali, const QString& filePassword, const TArchivio& archivio,
                            const QString& fileCopia, bool soloStruttura);
QStringList ArgomentiRipristino(const TCredenziali& credenziali, const QString& filePassword, const QString& fileCopia,
                                const TArchivio& archivio);

// Backup and restore as one tool. Each call blocks until the tool ends and throws
// std::runtime_error (fb::Error from the engine) when it reports a failure; a failed backup's
// partial file is removed. Call from a worker thread (EseguiInAttesa).
class TGBak {
public:
    explicit TGBak(TCredenziali credenziali);

    void Backup(const TArchivio& archivio, const QString& fileCopia, bool soloStruttura = false) const;
    // Into a file that must not exist for a local archive; a server's archive is replaced.
    void Ripristina(const QString& fileCopia, const TArchivio& archivio) const;
    // A server's archive restored from the backup, never straight over it: the backup is proved
    // first (ProvaSuServer); only then is `libera` called (the program lets the archive go) and the
    // archive replaced while held alone (TArchivioRiservato). The restores run on a worker thread
    // (EseguiInAttesa). Throws when a step fails, TUtentiCollegati when another user is attached to
    // the archive, before the first restore or once the program has let it go; a backup that does
    // not restore leaves the archive as it was and `libera` uncalled. An archive that cannot be
    // attached (missing, damaged) has nobody to wait for: it is replaced.
    void RipristinaSuServer(const QString& fileCopia, const TArchivio& archivio, const std::function<void()>& libera) const;
    // Proves that the backup restores on the archive's server, into a scratch database beside the
    // archive that is attached to and dropped again whatever happens. Throws when it does not.
    void ProvaSuServer(const QString& fileCopia, const TArchivio& archivio) const;
    // A server's archive closed to everyone (TArchivioRiservato::Sostituisci) restored from the
    // backup. Others may still try to attach, and each try, refused as it is, holds the archive
    // inside the server for a moment: a restore refused then as it begins, before it touches the
    // archive, begins again; one that only could not open the whole restored archive to all at its
    // end is done, its caller opens it. TUtentiCollegati when it never could begin: the archive is
    // as it was.
    void RipristinaRiservato(const QString& fileCopia, const TArchivio& archivio) const;

private:
    void EseguiGBak(const QStringList& argomenti) const;

    TCredenziali FCredenziali;
};

// Another user is attached to the archive an operation must have to itself.
class TUtentiCollegati : public std::runtime_error {
public:
    TUtentiCollegati();
};

// A server's archive held for one operation: shut down for single use by the hold's own attachment
// (Presidio, for the operation to read through), which in the same step becomes the one attachment
// the server lets in. Single use lets in one attachment of the administrator, and every copy of the
// program attaches as the administrator: from the hold on nobody else can attach while it lasts.
// The hold ends with the archive open to all again, whatever happened; while it lasts a note in TEMP
// (TResidui) names the archive, for the next start to open it should the program be killed. Throws TUtentiCollegati
// when someone is still attached after a short wait (this program's own attachments count: close
// them first). An archive that cannot be attached (missing, damaged) has nobody to wait for and is
// not held.
class TArchivioRiservato {
public:
    TArchivioRiservato(const TCredenziali& credenziali, const TArchivio& archivio);
    ~TArchivioRiservato();
    // The hold's attachment; null when the archive is not held or has been let go.
    fb::Database* Presidio() const { return FPresidio.get(); }
    // Replaces the archive with the backup: the hold lets go and closes the archive to everyone at
    // once, the backup is restored in its place (TGBak::RipristinaRiservato) and the archive opened
    // to all. Throws when the restore fails; TUtentiCollegati, the archive as it was, when another
    // user took the one place in the moment between the hold and the closing, or used it then.
    void Sostituisci(const TGBak& gbak, const QString& fileCopia);
    // Run as Sostituisci's hold has let go, before the archive is closed: where a test brings
    // another user in. Empty in the program.
    static std::function<void()> DopoIlRilascio;
    TArchivioRiservato(const TArchivioRiservato&) = delete;
    TArchivioRiservato& operator=(const TArchivioRiservato&) = delete;

private:
    void Lascia();
    void Chiudi() const;
    void ApriATutti();

    TCredenziali FCredenziali;
    TArchivio FArchivio;
    bool FRiservato = false; // shut down by the hold, not yet opened to all again
    std::optional<TResidui> FNota; // written before the shutdown, gone once open to all again
    std::unique_ptr<fb::Database> FPresidio;
};

// Runs the work on a worker thread and keeps the event loop running (without user input) until it
// ends, so the wait bar paints; an exception of the work is thrown again here, one that is no
// std::exception as a std::runtime_error.
void EseguiInAttesa(const std::function<void()>& lavoro);

// A new empty file of a unique name with the prefix in the folder (made when missing); empty when
// it cannot be made.
QString FileTemporaneo(const QString& cartella, const QString& prefisso);
// A name beside `file` that does not exist yet.
QString NomeAccanto(const QString& file, const QString& suffisso);
// Deletes the files NomeAccanto may have named for `file` and `suffisso`: what runs killed before
// their end left beside it.
void EliminaAccanto(const QString& file, const QString& suffisso);

// Another process (another copy of the program) has open the local archive an operation would replace.
class TArchivioAperto : public std::runtime_error {
public:
    TArchivioAperto();
};

// Moves the file into place in one step (replacing what is there); across file systems it is
// copied beside the target first, so the target is never half written. A target that another
// process has open is not replaced: TArchivioAperto.
bool Sposta(const QString& da, const QString& a);
// Puts `nuovo` in the place of `archivio` in one step. The old archive stays under `vecchio`
// (a hard link, else a copy) until the caller removes it; nothing is changed when a step fails.
// An archive that another process has open stays as it is: TArchivioAperto. Close this program's
// own attachments first: they count as well.
bool Sostituisci(const QString& nuovo, const QString& archivio, const QString& vecchio);

// Attaches to the archive and reads its tables once, to prove that it opens.
void Verifica(const TCredenziali& credenziali, const QString& archivio);

// Copies an archive file that no database engine has open. The copy is made holding the exclusive
// lock every Firebird engine takes on a database file it has open, so a file in use (another user
// attached) is not copied, and nobody can attach to it while it is being copied.
enum class TCopiaArchivio { Copiato, InUso, NonRiuscito };
TCopiaArchivio CopiaArchivioLibero(const QString& archivio, const QString& copia);

} // namespace Manutenzione
