#include "ManutenzioneArchivio.h"

#include "Utilita.h"
#include "core/Paths.h"
#include "db/fb/ConnectionParams.h"
#include "db/fb/Database.h"
#include "db/fb/Error.h"
#include "db/fb/Service.h"
#include "db/fb/Statement.h"
#include "db/fb/Transaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStorageInfo>
#include <QTemporaryFile>
#include <QThread>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <exception>
#include <filesystem>
#include <stdexcept>

namespace Manutenzione {

namespace {

namespace fs = std::filesystem;

const QString FormatoData = QStringLiteral("yyyyMMdd");

fs::path Percorso(const QString& file)
{
    return fs::path(QFile::encodeName(file).toStdString());
}

QStringList NomiFile(const QString& cartella, const QString& maschera)
{
    return QDir(cartella).entryList({maschera}, QDir::Files, QDir::Name | QDir::IgnoreCase);
}

// Drops a scratch database; one that is not there, or cannot be dropped, is only logged.
void EliminaDatabase(const TCredenziali& credenziali, const QString& archivio)
{
    try {
        fb::Database database;
        database.attach(Parametri(credenziali, archivio));
        database.drop();
    } catch (const std::exception& e) {
        qWarning("Eliminazione di %s: %s", qPrintable(archivio), e.what());
    }
}

// Whether someone other than this program is attached to the archive: the program's own
// attachments come from this process on this computer (the server names it by its address, and
// the port each attachment uses).
bool AltriUtentiCollegati(const TCredenziali& credenziali, const TArchivio& archivio)
{
    struct TCollegato {
        QString Processo;
        bool Questo = false;
    };
    QList<TCollegato> collegati;
    fb::Database database;
    try {
        database.attach(Parametri(credenziali, archivio.Nome()));
    } catch (const fb::Error& e) {
        // Missing or damaged: nobody can be attached to it.
        qWarning("Archivio %s non collegabile: %s", qPrintable(archivio.Nome()), qPrintable(e.message()));
        return false;
    }
    {
        fb::Transaction transazione(database, {fb::TransactionOptions::Isolation::Snapshot, true, 0});
        // System attachments (garbage collector, cache writer) are no users.
        fb::Statement elenco(transazione, QStringLiteral(
            "SELECT MON$REMOTE_PID, MON$REMOTE_ADDRESS, IIF(MON$ATTACHMENT_ID = CURRENT_CONNECTION, TRUE, FALSE) "
            "FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 0"));
        elenco.execute();
        while (elenco.fetch())
            collegati.append({elenco.value(0).toString() + QLatin1Char('@') + elenco.value(1).toString().section(QLatin1Char('/'), 0, 0),
                              elenco.value(2).toBool()});
        transazione.commit();
    }
    database.detach();
    const auto questo = std::find_if(collegati.begin(), collegati.end(), [](const TCollegato& c) { return c.Questo; });
    return std::any_of(collegati.begin(), collegati.end(), [&](const TCollegato& c) {
        return questo == collegati.end() || c.Processo != questo->Processo;
    });
}

// Holds, while it lives, the lock every Firebird engine takes on a database file it has open
// (exclusive for a server or the embedded engine, shared for a classic one): nobody may attach to
// the file meanwhile, and a file someone has open is refused. A file that is not there needs none.
class TFileEsclusivo {
public:
    explicit TFileEsclusivo(const QString& file) : FFile(file)
    {
        if (!FFile.open(QIODevice::ReadOnly))
            return;
        if (::flock(FFile.handle(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
            throw TArchivioAperto();
    }

private:
    QFile FFile; // the lock goes with its closing
};

bool SpostaSulPosto(const QString& da, const QString& a)
{
    std::error_code errore;
    fs::rename(Percorso(da), Percorso(a), errore);
    if (!errore)
        return true;
    const QString accanto = NomeAccanto(a, QStringLiteral(".nuovo"));
    fs::copy_file(Percorso(da), Percorso(accanto), errore);
    if (!errore)
        fs::rename(Percorso(accanto), Percorso(a), errore);
    if (errore) {
        QFile::remove(accanto);
        return false;
    }
    QFile::remove(da);
    return true;
}

// How often, and how far apart, a step on a server's archive is tried again while others' tries to
// attach, refused as they are, hold the archive inside the server for a moment.
constexpr int Tentativi = 25;
constexpr unsigned long PausaTentativi = 200; // ms

// Runs `passo` until it answers that it is done, at most Tentativi times; false when it never was.
bool Ritenta(const std::function<bool()>& passo)
{
    for (int tentativo = 1; tentativo <= Tentativi; ++tentativo) {
        if (passo())
            return true;
        if (tentativo < Tentativi)
            QThread::msleep(PausaTentativi);
    }
    return false;
}

// A failure gbak reported: the user reads its errors, the program all it wrote.
class TErroreGBak : public std::runtime_error {
public:
    explicit TErroreGBak(const QString& uscita) : std::runtime_error(("gbak: " + Errori(uscita)).toStdString()), Uscita(uscita) {}

    // The lines before the first error: how far it got.
    QString Prima() const { return Uscita.left(Uscita.indexOf(QLatin1String("ERROR:"))); }

    const QString Uscita;

private:
    static QString Errori(const QString& uscita)
    {
        QStringList errori;
        for (const QString& riga : uscita.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            if (riga.contains(QLatin1String("ERROR:")))
                errori << riga.trimmed();
        return errori.isEmpty() ? uscita.trimmed() : errori.join(QLatin1Char('\n'));
    }
};

} // namespace

TArchivioAperto::TArchivioAperto()
    : std::runtime_error("L'archivio è aperto da un'altra copia del programma. Impossibile procedere.")
{
}

bool Sposta(const QString& da, const QString& a)
{
    const TFileEsclusivo esclusivo(a);
    return SpostaSulPosto(da, a);
}

QString NomeCopia(const QDate& data, int sequenza)
{
    return QStringLiteral("Bk%1_%2.GBK").arg(data.toString(FormatoData)).arg(sequenza, 2, 10, QLatin1Char('0'));
}

bool LeggiNomeCopia(const QString& nome, TCopia& copia)
{
    static const QRegularExpression schema(QStringLiteral("^Bk(\\d{8})_(\\d+)\\.GBK$"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = schema.match(nome);
    if (!m.hasMatch())
        return false;
    bool numero = false;
    copia = {nome, QDate::fromString(m.captured(1), FormatoData), m.captured(2).toInt(&numero)};
    return copia.Data.isValid() && numero;
}

QList<TCopia> ElencoCopie(const QString& cartella)
{
    QList<TCopia> copie;
    for (const QString& nome : NomiFile(cartella, QStringLiteral("Bk*.GBK"))) {
        TCopia copia;
        if (LeggiNomeCopia(nome, copia))
            copie << copia;
    }
    std::sort(copie.begin(), copie.end(), [](const TCopia& a, const TCopia& b) {
        return a.Data != b.Data ? a.Data < b.Data : a.Sequenza < b.Sequenza;
    });
    return copie;
}

int ProssimaSequenza(const QStringList& nomiDelGiorno, const QDate& data)
{
    const QString inizio = QStringLiteral("Bk") + data.toString(FormatoData) + QLatin1Char('_');
    const QString fine = QStringLiteral(".GBK");
    int massimo = 0;
    for (const QString& nome : nomiDelGiorno) {
        if (!nome.startsWith(inizio, Qt::CaseInsensitive) || !nome.endsWith(fine, Qt::CaseInsensitive))
            continue;
        massimo = std::max(massimo, nome.mid(inizio.size(), nome.size() - inizio.size() - fine.size()).toInt());
    }
    return massimo + 1;
}

QString NuovaCopia(const QString& cartella, const QDate& data)
{
    const QDir dir(cartella);
    int sequenza = ProssimaSequenza(
        NomiFile(cartella, QStringLiteral("Bk") + data.toString(FormatoData) + QStringLiteral("_*.GBK")), data);
    while (QFileInfo::exists(dir.filePath(NomeCopia(data, sequenza))))
        ++sequenza;
    return dir.filePath(NomeCopia(data, sequenza));
}

QStringList SfoltisciCopie(const QString& cartella, int daTenere)
{
    QStringList eliminate;
    if (daTenere <= 0)
        return eliminate;
    const QList<TCopia> copie = ElencoCopie(cartella);
    const QDir dir(cartella);
    for (qsizetype i = 0; i < copie.size() - daTenere; ++i)
        if (QFile::remove(dir.filePath(copie[i].Nome)))
            eliminate << copie[i].Nome;
        else
            qWarning("Impossibile eliminare la copia di sicurezza %s", qPrintable(copie[i].Nome));
    return eliminate;
}

void EliminaRimasti(const QString& cartella, const QString& maschera)
{
    const QDir dir(cartella);
    for (const QString& nome : NomiFile(cartella, maschera))
        if (!QFile::remove(dir.filePath(nome)))
            qWarning("Impossibile eliminare %s", qPrintable(dir.filePath(nome)));
}

namespace {

// A note's line that names a server's archive to open to all; the other lines are files.
const QString RigaArchivio = QStringLiteral("archivio ");

} // namespace

TResidui::TResidui(const QString& cartella, const QStringList& file, const QStringList& archivi)
{
    static std::atomic<int> numero = 0;
    QDir().mkpath(cartella);
    FNota = QDir(cartella).filePath(QStringLiteral("residui-%1-%2.txt").arg(QCoreApplication::applicationPid()).arg(++numero));
    QSaveFile nota(FNota);
    QStringList righe = file;
    for (const QString& archivio : archivi)
        righe << RigaArchivio + archivio;
    if (!nota.open(QIODevice::WriteOnly) || nota.write(righe.join(QLatin1Char('\n')).toUtf8()) < 0 || !nota.commit()) {
        qWarning("Impossibile scrivere %s", qPrintable(FNota));
        FNota.clear();
    }
}

TResidui::~TResidui()
{
    if (!FNota.isEmpty())
        QFile::remove(FNota);
}

namespace {

// A server's archive shut down opened to all again. Others' tries to attach, refused as they are,
// hold it inside the server for a moment: the opening is tried again meanwhile.
void ApriArchivioATutti(const TCredenziali& credenziali, const TArchivio& archivio)
{
    const fb::Service servizio({archivio.Server, credenziali.Utente, credenziali.Password});
    const bool aperto = Ritenta([&] {
        try {
            servizio.online(archivio.Path);
        } catch (const fb::Error& e) {
            if (e.hasCode(fb::Error::DatabaseShutdown)) {
                qInfo("Riapertura di %s rifiutata mentre altri tentano di collegarsi: di nuovo", qPrintable(archivio.Nome()));
                return false;
            }
            // Open already (a restore opens the new archive itself).
            if (!e.hasCode(fb::Error::ShutdownModeUnchanged))
                throw;
        }
        return true;
    });
    if (!aperto)
        throw std::runtime_error(("Impossibile riaprire l'archivio " + archivio.Nome() + " agli altri utenti").toStdString());
}

// What the notes of runs no longer alive name, with the notes.
void EliminaNoteScadute(const QString& cartella, const TCredenziali& credenziali)
{
    static const QRegularExpression nome(QStringLiteral("^residui-(\\d+)-\\d+\\.txt$"));
    const QDir dir(cartella);
    for (const QString& file : NomiFile(cartella, QStringLiteral("residui-*.txt"))) {
        const QRegularExpressionMatch trovato = nome.match(file);
        // A note of a program still running (another user's on a shared folder) is its own.
        const pid_t pid = trovato.hasMatch() ? pid_t(trovato.captured(1).toLongLong()) : 0;
        if (pid <= 0 || pid == pid_t(QCoreApplication::applicationPid()) || ::kill(pid, 0) == 0 || errno == EPERM)
            continue;
        QFile nota(dir.filePath(file));
        if (!nota.open(QIODevice::ReadOnly))
            continue;
        bool fatto = true;
        for (const QString& residuo : QString::fromUtf8(nota.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            if (residuo.startsWith(RigaArchivio)) {
                const TArchivio archivio = TArchivio::DaNome(residuo.mid(RigaArchivio.size()));
                try {
                    ApriArchivioATutti(credenziali, archivio);
                    qInfo("Archivio %s riaperto agli altri utenti", qPrintable(archivio.Nome()));
                } catch (const std::exception& e) {
                    qWarning("Riapertura dell'archivio %s: %s", qPrintable(archivio.Nome()), e.what());
                    fatto = false;
                }
            } else if (QFileInfo::exists(residuo) && !QFile::remove(residuo)) {
                qWarning("Impossibile eliminare %s", qPrintable(residuo));
            }
        }
        nota.close();
        if (fatto)
            nota.remove();
    }
}

// Whether this process is the only copy of the program on its folder: the first copy holds a lock
// on a file in TEMP until it ends.
bool UnicaCopiaSullaCartella()
{
    static QHash<QString, int> tenuti;
    const QString temp = Paths::subfolder(Paths::Subfolder::Temp);
    if (tenuti.contains(temp))
        return true;
    if (!QDir().mkpath(temp))
        return false;
    const int fd = ::open(QFile::encodeName(QDir(temp).filePath(QStringLiteral(".programma.lock"))).constData(),
                          O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    tenuti.insert(temp, fd);
    return true;
}

} // namespace

void EliminaResidui(const QString& archivioLocale, const TCredenziali& credenziali)
{
    const QString temp = Paths::subfolder(Paths::Subfolder::Temp);
    EliminaNoteScadute(temp, credenziali);
    if (!UnicaCopiaSullaCartella())
        return;
    EliminaRimasti(Paths::subfolder(Paths::Subfolder::Bak), QStringLiteral("Bk*.GBK.parziale*"));
    for (const QString& maschera : {QStringLiteral("REST.TMP"), QStringLiteral("CBK??????.tmp"), QStringLiteral("CDB??????.tmp")})
        EliminaRimasti(temp, maschera);
    if (archivioLocale.isEmpty())
        return;
    EliminaAccanto(archivioLocale, QStringLiteral(".ripristino"));
    EliminaRimasti(temp, QFileInfo(archivioLocale).fileName() + QStringLiteral(".??????????????"));
}

fb::ConnectionParams Parametri(const TCredenziali& credenziali, const QString& archivio)
{
    fb::ConnectionParams parametri;
    parametri.database = archivio;
    parametri.user = credenziali.Utente;
    parametri.password = credenziali.Password;
    return parametri;
}

void RichiediSpazio(const QList<QPair<QString, qint64>>& cartelle)
{
    QHash<QByteArray, qint64> perDisco;
    QHash<QByteArray, QStorageInfo> dischi;
    for (const auto& [cartella, byte] : cartelle) {
        QDir().mkpath(cartella);
        const QStorageInfo disco(cartella);
        if (!disco.isValid())
            continue;
        perDisco[disco.device() + disco.rootPath().toUtf8()] += byte;
        dischi.insert(disco.device() + disco.rootPath().toUtf8(), disco);
    }
    for (auto it = perDisco.cbegin(); it != perDisco.cend(); ++it) {
        const QStorageInfo& disco = dischi[it.key()];
        if (disco.bytesAvailable() < it.value())
            throw std::runtime_error(QStringLiteral("Spazio su disco esaurito.\nServono %1 MB liberi in %2, ne restano %3.")
                                         .arg((it.value() + 1048575) / 1048576)
                                         .arg(disco.rootPath())
                                         .arg(disco.bytesAvailable() / 1048576)
                                         .toStdString());
    }
}

TArchivio TArchivio::DaNome(const QString& nome)
{
    const fb::DatabaseLocation posto = fb::DatabaseLocation::parse(nome);
    return {posto.server, posto.path};
}

QStringList ArgomentiBackup(const TCredenziali& credenziali, const QString& filePassword, const TArchivio& archivio,
                            const QString& fileCopia, bool soloStruttura)
{
    QStringList argomenti{QStringLiteral("-b"), QStringLiteral("-user"), credenziali.Utente,
                          QStringLiteral("-fetch_password"), filePassword, QStringLiteral("-gar"), QStringLiteral("-tra")};
    if (soloStruttura)
        argomenti << QStringLiteral("-met");
    return argomenti << archivio.Nome() << fileCopia;
}

QStringList ArgomentiRipristino(const TCredenziali& credenziali, const QString& filePassword, const QString& fileCopia,
                                const TArchivio& archivio)
{
    // Firebird 3's gbak replaces with -rep where older ones took -r. Its progress (-v) tells where a
    // failed restore stopped.
    return {QStringLiteral("-rep"), QStringLiteral("-user"), credenziali.Utente, QStringLiteral("-fetch_password"),
            filePassword, QStringLiteral("-kill"), QStringLiteral("-page"), QStringLiteral("8192"),
            QStringLiteral("-use_all"), QStringLiteral("-mode"), QStringLiteral("read_write"), QStringLiteral("-v"), fileCopia,
            archivio.Nome()};
}

TGBak::TGBak(TCredenziali credenziali) : FCredenziali(std::move(credenziali)) {}

void TGBak::Backup(const TArchivio& archivio, const QString& fileCopia, bool soloStruttura) const
{
    // A backup holds what the archive holds: no one may read it who may not read the archive. The
    // file is made with its mode before the tool writes into it; a server's archive, whose mode is
    // not known here, gives its backup to the owner alone.
    const QFileDevice::Permissions proprietario = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const QFileDevice::Permissions modo =
        proprietario | (archivio.Locale() && QFileInfo::exists(archivio.Path)
                            ? QFile::permissions(archivio.Path) & (QFileDevice::ReadGroup | QFileDevice::WriteGroup
                                                                   | QFileDevice::ReadOther | QFileDevice::WriteOther)
                            : QFileDevice::Permissions());
    try {
        {
            QFile copia(fileCopia);
            if (!copia.open(QIODevice::WriteOnly | QIODevice::Truncate) || !copia.setPermissions(modo))
                throw std::runtime_error(("Impossibile scrivere il file " + fileCopia + ": " + copia.errorString()).toStdString());
        }
        if (archivio.Locale()) {
            fb::BackupOptions opzioni;
            opzioni.metadataOnly = soloStruttura;
            fb::Service({QString(), FCredenziali.Utente, FCredenziali.Password}).backup(archivio.Path, fileCopia, opzioni);
        } else {
            EseguiGBak(ArgomentiBackup(FCredenziali, QStringLiteral("%PASSWORD%"), archivio, fileCopia, soloStruttura));
        }
        QFile::setPermissions(fileCopia, modo);
    } catch (...) {
        // A half-written backup is no backup.
        QFile::remove(fileCopia);
        throw;
    }
}

void TGBak::Ripristina(const QString& fileCopia, const TArchivio& archivio) const
{
    if (archivio.Locale()) {
        // The partial file of a failed restore is removed below: never a file that was there.
        if (QFileInfo::exists(archivio.Path))
            throw std::runtime_error(("Il file " + archivio.Path + " esiste già").toStdString());
        fb::RestoreOptions opzioni;
        opzioni.pageSize = 8192;
        opzioni.useAllSpace = true;
        try {
            fb::Service({QString(), FCredenziali.Utente, FCredenziali.Password}).restore(fileCopia, archivio.Path, opzioni);
        } catch (...) {
            QFile::remove(archivio.Path);
            throw;
        }
    } else {
        EseguiGBak(ArgomentiRipristino(FCredenziali, QStringLiteral("%PASSWORD%"), fileCopia, archivio));
    }
}

void TGBak::RipristinaSuServer(const QString& fileCopia, const TArchivio& archivio,
                               const std::function<void()>& libera) const
{
    // Nobody waits through the proof for a refusal that is certain already.
    if (AltriUtentiCollegati(FCredenziali, archivio))
        throw TUtentiCollegati();
    EseguiInAttesa([&] { ProvaSuServer(fileCopia, archivio); });
    libera();
    EseguiInAttesa([&] {
        TArchivioRiservato riservato(FCredenziali, archivio);
        riservato.Sostituisci(*this, fileCopia);
    });
}

void TGBak::RipristinaRiservato(const QString& fileCopia, const TArchivio& archivio) const
{
    const QStringList argomenti = ArgomentiRipristino(FCredenziali, QStringLiteral("%PASSWORD%"), fileCopia, archivio);
    const bool ripristinato = Ritenta([&] {
        try {
            EseguiGBak(argomenti);
        } catch (const TErroreGBak& e) {
            // Refused as it made the archive anew, before it touched the old one.
            if (e.Uscita.contains(QLatin1String("failed to create database")) && e.Uscita.contains(QLatin1String(" is in use"))) {
                qInfo("Ripristino di %s rifiutato mentre altri tentano di collegarsi: di nuovo", qPrintable(archivio.Nome()));
                return false;
            }
            // Every row restored, only the last step refused: the opening of the archive to all,
            // which its caller does again.
            if (!e.Prima().contains(QLatin1String("adjusting the ONLINE and FORCED WRITES flags")))
                throw;
            qWarning("Ripristino di %s: %s", qPrintable(archivio.Nome()), e.what());
        }
        return true;
    });
    if (!ripristinato)
        throw TUtentiCollegati();
}

void TGBak::ProvaSuServer(const QString& fileCopia, const TArchivio& archivio) const
{
    const TArchivio prova{archivio.Server, archivio.Path + QStringLiteral(".ripristino")};
    try {
        Ripristina(fileCopia, prova);
        Verifica(FCredenziali, prova.Nome());
    } catch (...) {
        EliminaDatabase(FCredenziali, prova.Nome());
        throw;
    }
    EliminaDatabase(FCredenziali, prova.Nome());
}

std::function<void()> TArchivioRiservato::DopoIlRilascio;

TArchivioRiservato::TArchivioRiservato(const TCredenziali& credenziali, const TArchivio& archivio)
    : FCredenziali(credenziali), FArchivio(archivio), FPresidio(std::make_unique<fb::Database>())
{
    // Named before the shutdown: killed in between, the next start finds an archive open already.
    FNota.emplace(Paths::subfolder(Paths::Subfolder::Temp), QStringList(), QStringList{FArchivio.Nome()});
    try {
        // Others' attachments have a few seconds to end (a short command of another user).
        FPresidio->attachAlone(Parametri(FCredenziali, FArchivio.Nome()), 5);
        FRiservato = true;
    } catch (const fb::Error& e) {
        FPresidio.reset();
        FNota.reset();
        if (e.hasCode(fb::Error::ShutdownRefused))
            throw TUtentiCollegati();
        try {
            Verifica(FCredenziali, FArchivio.Nome());
        } catch (const fb::Error&) {
            qWarning("Archivio %s non collegabile, non riservato: %s", qPrintable(FArchivio.Nome()), qPrintable(e.message()));
            return;
        }
        throw;
    }
}

void TArchivioRiservato::Lascia()
{
    if (!FPresidio)
        return;
    try {
        FPresidio->detach();
    } catch (const fb::Error& e) {
        qWarning("Rilascio dell'archivio %s: %s", qPrintable(FArchivio.Nome()), qPrintable(e.message()));
    }
    FPresidio.reset();
}

void TArchivioRiservato::Chiudi() const
{
    // Closed to everyone, the archive opens again whoever keeps trying to attach; from single use
    // it opens only while nobody holds the one attachment it lets in.
    fb::Service({FArchivio.Server, FCredenziali.Utente, FCredenziali.Password}).shutdownFull(FArchivio.Path);
}

void TArchivioRiservato::ApriATutti()
{
    ApriArchivioATutti(FCredenziali, FArchivio);
    FRiservato = false;
    FNota.reset();
}

void TArchivioRiservato::Sostituisci(const TGBak& gbak, const QString& fileCopia)
{
    if (FRiservato) {
        // The hold's attachment must go for the restore to make the archive anew, and the archive is
        // closed to everyone at once: only then can a restore refused for a moment begin again,
        // with nobody able to change the archive it replaces. Whoever took the one place in between
        // keeps the archive as it is, and so does whoever came and went: the archive's next
        // transaction, read as the hold's own have ended, moves by one alone (the first attachment
        // after the hold, the closing's own or another's, starts a transaction of the server's
        // own) unless someone started a transaction of theirs.
        const qint64 prossima = FPresidio->nextTransaction();
        Lascia();
        if (DopoIlRilascio)
            DopoIlRilascio();
        Chiudi();
        const fb::DatabaseHeader testata =
            fb::Service({FArchivio.Server, FCredenziali.Utente, FCredenziali.Password}).header(FArchivio.Path);
        const qint64 avviate = testata.nextTransaction - prossima;
        if (!testata.fullShutdown || avviate < 0 || avviate > 1)
            throw TUtentiCollegati();
    }
    gbak.RipristinaRiservato(fileCopia, FArchivio);
    ApriATutti();
}

TArchivioRiservato::~TArchivioRiservato()
{
    if (!FRiservato)
        return;
    Lascia();
    try {
        Chiudi();
    } catch (const std::exception& e) {
        qWarning("Chiusura dell'archivio %s: %s", qPrintable(FArchivio.Nome()), e.what());
    }
    try {
        ApriATutti();
    } catch (const std::exception& e) {
        qWarning("Riapertura dell'archivio %s: %s", qPrintable(FArchivio.Nome()), e.what());
    }
}

void TGBak::EseguiGBak(const QStringList& argomenti) const
{
    const QString cartella = Utilita::CartellaGBAK(Paths::programDir());
    if (cartella.isEmpty())
        throw std::runtime_error("Impossibile trovare il programma gbak");
    // The password reaches gbak through a file only its owner can read, never the command line.
    QTemporaryFile password(QDir::tempPath() + QStringLiteral("/qvpwdXXXXXX"));
    if (!password.open() || password.write(FCredenziali.Password.toUtf8()) < 0 || !password.flush())
        throw std::runtime_error("Impossibile preparare la parola d'ordine per gbak");
    QStringList vettore = argomenti;
    vettore.replaceInStrings(QStringLiteral("%PASSWORD%"), password.fileName());
    QProcess processo;
    processo.setProcessChannelMode(QProcess::MergedChannels);
    // A truncated backup makes gbak ask for its next volume: with nothing to read it fails instead
    // of waiting for ever.
    processo.setStandardInputFile(QProcess::nullDevice());
    processo.start(cartella + QString::fromLatin1(Utilita::NomeGBAK), vettore);
    if (!processo.waitForStarted(-1))
        throw std::runtime_error("Impossibile avviare gbak");
    processo.waitForFinished(-1);
    if (processo.exitStatus() != QProcess::NormalExit || processo.exitCode() != 0)
        throw TErroreGBak(QString::fromLocal8Bit(processo.readAll()));
}

TUtentiCollegati::TUtentiCollegati() : std::runtime_error("Esistono utenti collegati all'archivio. Impossibile procedere.") {}

void EseguiInAttesa(const std::function<void()>& lavoro)
{
    std::exception_ptr errore;
    QThread* thread = QThread::create([&] {
        try {
            lavoro();
        } catch (const std::exception&) {
            errore = std::current_exception();
        } catch (...) {
            // Not one of ours (the engine's own kind): the operation still fails with a text, in
            // the handlers that report every failure of its caller.
            errore = std::make_exception_ptr(std::runtime_error("Errore interno del motore dell'archivio"));
        }
    });
    QEventLoop attesa;
    QObject::connect(thread, &QThread::finished, &attesa, &QEventLoop::quit);
    thread->start();
    attesa.exec(QEventLoop::ExcludeUserInputEvents);
    thread->wait();
    delete thread;
    if (errore)
        std::rethrow_exception(errore);
}

QString FileTemporaneo(const QString& cartella, const QString& prefisso)
{
    if (!QDir().mkpath(cartella))
        return {};
    QTemporaryFile file(QDir(cartella).filePath(prefisso + QStringLiteral("XXXXXX.tmp")));
    file.setAutoRemove(false);
    return file.open() ? file.fileName() : QString();
}

QString NomeAccanto(const QString& file, const QString& suffisso)
{
    QString nome = file + suffisso;
    for (int i = 1; QFileInfo::exists(nome); ++i)
        nome = file + suffisso + QString::number(i);
    return nome;
}

void EliminaAccanto(const QString& file, const QString& suffisso)
{
    const QFileInfo info(file);
    const QDir dir = info.absoluteDir();
    const QString inizio = info.fileName() + suffisso;
    for (const QString& nome : dir.entryList(QDir::Files | QDir::Hidden)) {
        if (!nome.startsWith(inizio))
            continue;
        const QStringView numero = QStringView(nome).sliced(inizio.size());
        if (std::all_of(numero.begin(), numero.end(), [](QChar c) { return c.isDigit(); }) && !QFile::remove(dir.filePath(nome)))
            qWarning("Impossibile eliminare %s", qPrintable(dir.filePath(nome)));
    }
}

bool Sostituisci(const QString& nuovo, const QString& archivio, const QString& vecchio)
{
    const TFileEsclusivo esclusivo(archivio);
    std::error_code errore;
    if (QFileInfo::exists(archivio)) {
        fs::create_hard_link(Percorso(archivio), Percorso(vecchio), errore);
        if (errore) {
            errore.clear();
            fs::copy_file(Percorso(archivio), Percorso(vecchio), errore);
        }
        if (errore) {
            QFile::remove(vecchio);
            return false;
        }
    }
    if (SpostaSulPosto(nuovo, archivio))
        return true;
    QFile::remove(vecchio);
    return false;
}

void Verifica(const TCredenziali& credenziali, const QString& archivio)
{
    fb::Database database;
    database.attach(Parametri(credenziali, archivio));
    {
        fb::Transaction transazione(database, {fb::TransactionOptions::Isolation::ReadCommitted, true, 0});
        fb::Statement tabelle(transazione, QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS"));
        tabelle.execute();
        tabelle.fetch();
        transazione.commit();
    }
    database.detach();
}

TCopiaArchivio CopiaArchivioLibero(const QString& archivio, const QString& copia)
{
    QFile file(archivio);
    if (!file.open(QIODevice::ReadOnly))
        return TCopiaArchivio::NonRiuscito;
    if (::flock(file.handle(), LOCK_EX | LOCK_NB) != 0)
        return errno == EWOULDBLOCK ? TCopiaArchivio::InUso : TCopiaArchivio::NonRiuscito;
    // The lock goes with the file's closing.
    return (!QFileInfo::exists(copia) || QFile::remove(copia)) && QFile::copy(archivio, copia) ? TCopiaArchivio::Copiato
                                                                                               : TCopiaArchivio::NonRiuscito;
}

} // namespace Manutenzione
