/*
 * Start-up actions and helpers that check the database engine and its archive. Each TAzione takes
 * a parameter list built by Parametri: the form, the application, then, for database actions, user
 * and password. It verifies the list, logs its step on the splash form when that is the form
 * given, and answers a QVariant. Every question to the operating system goes through
 * SystemProbe::instance(), so an installed probe replaces them all. The Utilita helpers find gbak,
 * processes, services and files, start programs and shift dates by months.
 */
#include "Utilita.h"

#include "AboutBase.h"
#include "ManutenzioneArchivio.h"
#include "SystemProbe.h"
#include "OpzioniProgramma.h"
#include "core/AdminCredentials.h"
#include "core/IniFile.h"
#include "core/Paths.h"
#include "db/fb/ConnectionParams.h"
#include "db/fb/Database.h"
#include "db/fb/Error.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcess>
#include <QWidget>

#include <algorithm>
#include <exception>
#include <memory>
#include <stdexcept>

Q_LOGGING_CATEGORY(lcAvvio, "quorvata.avvio")

namespace {

// The server programs and systemd units of each kind, as the Linux packages install them.
const QStringList ProcessiInterbase{QStringLiteral("ibserver"), QStringLiteral("ibguard")};
const QStringList ServiziInterbase{QStringLiteral("interbase.service"), QStringLiteral("ibserver.service")};
const QStringList ProcessiFirebird{QStringLiteral("firebird"), QStringLiteral("fbserver"), QStringLiteral("fbguard"),
                                   QStringLiteral("fb_smp_server"), QStringLiteral("fb_inet_server")};
const QStringList ServiziFirebird{QStringLiteral("firebird3.0.service"), QStringLiteral("firebird.service"),
                                  QStringLiteral("firebird-superserver.service")};

// Checks on the parameter list throw logic_error, so a wrongly built list stops an action before
// it logs anything.
void Verifica(bool condizione)
{
    if (!condizione)
        throw std::logic_error("Assertion failure");
}

// An index past the end, or a value that holds no QObject, answers nullptr, which callers treat as
// a failed check or a missing splash.
QObject* Oggetto(const QVariantList& parametri, int indice)
{
    return indice < parametri.size() ? parametri.at(indice).value<QObject*>() : nullptr;
}

// The first running process with one of the names; none has id 0.
SystemProbe::Process ProcessoServer(const QStringList& nomi, const QList<SystemProbe::Process>& processi)
{
    // Names match whole and without case, so "FBServer" matches "fbserver" but "fbserver2" does
    // not; the order of processi, not of nomi, picks the one returned.
    for (const SystemProbe::Process& processo : processi) {
        if (nomi.contains(processo.name, Qt::CaseInsensitive))
            return processo;
    }
    return {};
}

// Answers the absolute folder holding gbak, always ending with '/', or empty when the folder is
// empty or gbak there is not a regular file; a folder "bin" with gbak inside gives "…/bin/".
QString CartellaConGBAK(const QString& cartella)
{
    if (cartella.isEmpty())
        return {};
    const QString gbak = Paths::resolve(cartella, QString::fromLatin1(Utilita::NomeGBAK));
    if (!QFileInfo(gbak).isFile())
        return {};
    const QString risultato = QFileInfo(gbak).absolutePath();
    return risultato.endsWith(QLatin1Char('/')) ? risultato : risultato + QLatin1Char('/');
}

QString CartellaProcesso(const SystemProbe::Process& processo)
{
    return processo.id != 0 && !processo.executable.isEmpty() ? QFileInfo(processo.executable).absolutePath() : QString();
}

} // namespace

// --- TAzione -------------------------------------------------------------------------------------

QVariant TAzione::Esegui(const QVariantList&)
{
    return true;
}

// Position 0 is the form the action reports to and position 1 the application; TAzioneDB appends
// the user and the password at 2 and 3.
QVariantList TAzione::Parametri(QObject* form)
{
    return {QVariant::fromValue(form), QVariant::fromValue<QObject*>(QCoreApplication::instance())};
}

void TAzione::VerificaParametri(const QVariantList& Parametri)
{
    // The first item must be a widget and the second the running application, else logic_error is
    // thrown.
    Verifica(qobject_cast<QWidget*>(Oggetto(Parametri, 0)) != nullptr);
    QObject* applicazione = Oggetto(Parametri, 1);
    Verifica(applicazione != nullptr && applicazione == QCoreApplication::instance());
}

void TAzione::Log(const QVariantList& Parametri, const QString& Testo, bool NuovaRiga)
{
    if (auto* splash = qobject_cast<TfrmAboutBASE*>(Oggetto(Parametri, 0)))
        splash->AggiungiLog(Testo, NuovaRiga);
}

void TAzione::LogEsito(const QVariantList& Parametri, bool Esito)
{
    Log(Parametri, Esito ? QStringLiteral("OK") : QStringLiteral("ERRORE"), false);
}

QVariant TAzioneDB::Esegui(const QVariantList& Parametri)
{
    return TAzione::Esegui(Parametri);
}

QVariantList TAzioneDB::Parametri(QObject* form, const QString& Utente, const QString& Password)
{
    return TAzione::Parametri(form) << Utente << Password;
}

QString TAzioneDB::Utente(const QVariantList& Parametri)
{
    // value() answers an empty string when the list is shorter, so a list built by
    // TAzione::Parametri gives an empty user and password.
    return Parametri.value(2).toString();
}

QString TAzioneDB::Password(const QVariantList& Parametri)
{
    return Parametri.value(3).toString();
}

// --- TInterbaseAttivo ----------------------------------------------------------------------------

QString TInterbaseAttivo::NomeTipo(int tipo)
{
    switch (tipo) {
    case InterbaseApplication: return QStringLiteral("Interbase Application");
    case InterbaseService: return QStringLiteral("Interbase Service");
    case FirebirdApplication: return QStringLiteral("Firebird Application");
    case FirebirdService: return QStringLiteral("Firebird Service");
    case FirebirdPortable: return QStringLiteral("Firebird Portable");
    default: return QStringLiteral("Nessuno");
    }
}

QVariant TInterbaseAttivo::Esegui(const QVariantList& Parametri)
{
    VerificaParametri(Parametri);
    Log(Parametri, QStringLiteral("Verifica esecuzione gestore archivi..."), true);

    // The first that holds decides. A server started by its systemd unit is the service; one
    // started any other way is the application. The processes and the units are each asked once.
    int tipo = Nessuno;
    SystemProbe& sistema = SystemProbe::instance();
    const QList<SystemProbe::Process> processi = sistema.processes();
    const QSet<QString> servizi = sistema.activeServices(ServiziFirebird + ServiziInterbase);
    const auto attivo = [&servizi](const QStringList& unita) {
        return std::any_of(unita.begin(), unita.end(), [&servizi](const QString& u) { return servizi.contains(u); });
    };
    const bool servizioFirebird = attivo(ServiziFirebird);
    // An Interbase process wins over everything else. With a firebird process running and
    // firebird.service active, the Firebird application branch is skipped and the answer is
    // FirebirdService.
    if (ProcessoServer(ProcessiInterbase, processi).id != 0)
        tipo = InterbaseApplication;
    else if (attivo(ServiziInterbase))
        tipo = InterbaseService;
    else if (!servizioFirebird && ProcessoServer(ProcessiFirebird, processi).id != 0)
        tipo = FirebirdApplication;
    else if (servizioFirebird)
        tipo = FirebirdService;
    else if (SystemProbe::instance().embeddedEngineAvailable())
        tipo = FirebirdPortable; // no server: the engine inside the program serves the archive

    LogEsito(Parametri, tipo != Nessuno);
    // The answer is a pair, the type's number and its name from NomeTipo; when nothing is found it
    // is Nessuno with "Nessuno", and the step is logged as an error.
    return QVariantList{tipo, NomeTipo(tipo)};
}

// --- TEsisteGBAKEXE ------------------------------------------------------------------------------

QVariant TEsisteGBAKEXE::Esegui(const QVariantList& Parametri)
{
    // A list of exactly one item answers false at once, without checks or log; the same shortcut
    // opens TDecompattaArchivio and TEsisteArchivio.
    if (Parametri.size() == 1)
        return false;
    VerificaParametri(Parametri);
    Log(Parametri, QStringLiteral("Verifica esistenza GBAK..."), true);
    const bool esiste = !Utilita::CartellaGBAK(Paths::programDir()).isEmpty();
    LogEsito(Parametri, esiste);
    return esiste;
}

// --- TDecompattaArchivio -------------------------------------------------------------------------

QString TDecompattaArchivio::FileIniziale()
{
    return Paths::resolve(Paths::subfolder(Paths::Subfolder::Files), QStringLiteral("NEW.GBK"));
}

bool TDecompattaArchivio::DaCreare()
{
    // True only when the program folder holds no *.GDB file at all and NEW.GBK exists in the Files
    // subfolder; an archive of any name there stops the restore.
    return !Utilita::TrovaFile(Paths::programDir() + QStringLiteral("/*.GDB")) && QFileInfo::exists(FileIniziale());
}

QVariant TDecompattaArchivio::Esegui(const QVariantList& Parametri)
{
    if (Parametri.size() == 1)
        return false;
    VerificaParametri(Parametri);
    Log(Parametri, QStringLiteral("Controllo archivio..."), true);

    const QString cartella = Paths::programDir();
    const QString iniziale = FileIniziale();
    // With nothing to create the step is logged as OK yet the answer is false, meaning no archive
    // was made rather than a failure.
    if (!DaCreare()) {
        LogEsito(Parametri, true);
        return false;
    }

    Log(Parametri, QStringLiteral("Creazione archivio iniziale in corso..."), true);
    // The archive is local, so the engine inside this process restores it (no gbak process, no
    // password on a command line). It is restored under a scratch name and renamed when complete,
    // so an interrupted first start never leaves a half-made archive behind.
    const QString archivio = cartella + QStringLiteral("/ARCHIVIO.GDB");
    const QString provvisorio = archivio + QStringLiteral(".tmp");
    // A scratch file left by an interrupted earlier start is removed before the restore writes a
    // new one.
    QFile::remove(provvisorio);

    // On a worker thread while the event loop keeps the splash painting.
    bool creato = false;
    try {
        const Manutenzione::TGBak gbak({Utente(Parametri), Password(Parametri)});
        Manutenzione::EseguiInAttesa([&] { gbak.Ripristina(iniziale, Manutenzione::TArchivio{QString(), provvisorio}); });
        // QFile::rename does not overwrite, so an ARCHIVIO.GDB that appears meanwhile makes creato
        // false and the scratch file is removed below.
        creato = QFile::rename(provvisorio, archivio);
        if (!creato)
            qCWarning(lcAvvio) << "the first archive could not be renamed to" << archivio;
    } catch (const std::exception& e) {
        qCWarning(lcAvvio) << "the first archive could not be restored:" << e.what();
    }
    if (!creato)
        QFile::remove(provvisorio);
    else
        Utilita::FileApribile(archivio);
    LogEsito(Parametri, creato);
    return creato;
}

// --- TEsisteArchivio -----------------------------------------------------------------------------

namespace {

// The start-up's test connection, while kept.
std::unique_ptr<fb::Database>& ConnessioneTenuta()
{
    static std::unique_ptr<fb::Database> connessione;
    return connessione;
}

} // namespace

QVariant TEsisteArchivio::Esegui(const QVariantList& Parametri, Connessione Dopo)
{
    if (Parametri.size() == 1)
        return false;
    VerificaParametri(Parametri);
    Log(Parametri, QStringLiteral("Verifica connessione archivio..."), true);

    // User and password come from the parameters. When the options file exists, its server and
    // path are used, and an empty path falls back to PercorsoPredefinito. The password given is
    // kept.
    fb::ConnectionParams connessione;
    connessione.user = Utente(Parametri);
    connessione.password = Password(Parametri);
    QString server;
    // Without an options file the archive is ARCHIVIO.GDB in the program folder, with an empty
    // server.
    QString percorso = Paths::programDir() + QStringLiteral("/ARCHIVIO.GDB");
    const QString nomeOpzioni = OpzioniProgramma::NomeFile();
    if (QFileInfo::exists(nomeOpzioni)) {
        const IniFile opzioni(nomeOpzioni);
        server = Opzioni::leggi(opzioni, Opzioni::Server);
        percorso = Paths::fromStored(Opzioni::leggi(opzioni, Opzioni::Path));
        if (percorso.isEmpty())
            percorso = OpzioniProgramma::PercorsoPredefinito();
        // The settings' administrator replaces the one given.
        connessione.user = AdminCredentials::userName(opzioni);
    }
    fb::DatabaseLocation posizione = fb::DatabaseLocation::fromSettings(server, percorso);
    // A local path is resolved against the program folder, so a relative "ARCHIVIO.GDB" in the
    // settings names the one beside the program.
    if (posizione.isLocal())
        posizione.path = Paths::resolve(Paths::programDir(), posizione.path);
    connessione.database = posizione.connectionString();

    // Any connection held from an earlier call is let go first, so at most one is held.
    Rilascia();
    bool connesso = false;
    try {
        auto db = std::make_unique<fb::Database>();
        db->attach(connessione);
        connesso = true;
        // Only the engine of this process gains by it; a server's archive, which a hold may let one
        // attachment only, is let go at once.
        if (Dopo == Tenuta && posizione.isLocal())
            ConnessioneTenuta() = std::move(db);
        else
            db->detach();
    } catch (const fb::Error& e) {
        // A failed test is its outcome, not an error of the start-up.
        qCInfo(lcAvvio) << "connection test failed:" << e.message();
    }
    LogEsito(Parametri, connesso);
    return connesso;
}

void TEsisteArchivio::Rilascia()
{
    // Moving out empties the static before detaching, so Tiene answers false even when the detach
    // throws, and the object is destroyed at the end of scope either way.
    std::unique_ptr<fb::Database> db = std::move(ConnessioneTenuta());
    if (!db)
        return;
    try {
        db->detach();
    } catch (const fb::Error& e) {
        qCInfo(lcAvvio) << "test connection detach failed:" << e.message();
    }
}

bool TEsisteArchivio::Tiene()
{
    return ConnessioneTenuta() != nullptr;
}

// --- TIsClientServer -----------------------------------------------------------------------------

QString TIsClientServer::NomeTipo(int tipo)
{
    switch (tipo) {
    case Client: return QStringLiteral("CLIENT");
    case Server: return QStringLiteral("SERVER");
    default: return QStringLiteral("SCONOSCIUTO");
    }
}

QVariant TIsClientServer::Esegui(const QVariantList& Parametri)
{
    Log(Parametri, QStringLiteral("Verifica tipologia computer..."), true);
    int tipo = Sconosciuto;
    const QString nomeOpzioni = OpzioniProgramma::NomeFile();
    if (QFileInfo::exists(nomeOpzioni)) {
        const QString server = IniFile(nomeOpzioni).readString(Opzioni::Server.sezione(), Opzioni::Server.chiave());
        const QString computer = SystemProbe::instance().hostName();
        // Only a named remote server is compared, trimmed and without case: "  PC01 " on computer
        // "pc01" gives Server, any other name Client. A server isLocalServer accepts, an empty
        // host name or a missing options file leave Sconosciuto.
        if (!fb::DatabaseLocation::isLocalServer(server) && !computer.isEmpty())
            tipo = server.trimmed().compare(computer, Qt::CaseInsensitive) == 0 ? Server : Client;
    }
    Log(Parametri, NomeTipo(tipo), false);
    return QVariantList{tipo, NomeTipo(tipo)};
}

// --- helpers -------------------------------------------------------------------------------------

namespace Utilita {

// Matches part of the name without case, unlike ProcessoServer: "fb" finds "fbserver". Answers the
// first id in the probe's order, or 0.
qint64 TrovaProcesso(const QString& Nome)
{
    const QList<SystemProbe::Process> processi = SystemProbe::instance().processes();
    for (const SystemProbe::Process& processo : processi) {
        if (processo.name.contains(Nome, Qt::CaseInsensitive))
            return processo.id;
    }
    return 0;
}

// Throws runtime_error when no process has that id or its executable path is unreadable.
QString PercorsoProcesso(qint64 Id)
{
    const QList<SystemProbe::Process> processi = SystemProbe::instance().processes();
    for (const SystemProbe::Process& processo : processi) {
        if (processo.id == Id && !processo.executable.isEmpty())
            return processo.executable;
    }
    throw std::runtime_error(QStringLiteral("Impossibile leggere il percorso del processo %1").arg(Id).toStdString());
}

// A non-empty computer name answers 0 without asking; locally the unit is asked alone and an
// active one gives 4.
int StatoServizio(const QString& Computer, const QString& NomeServizio)
{
    if (!Computer.isEmpty())
        return 0;
    return SystemProbe::instance().activeServices({NomeServizio}).contains(NomeServizio) ? 4 : 0;
}

QString VersioneFile(const QString&)
{
    return {};
}

bool UACAttivo()
{
    return false;
}

int EseguiShell(const QString& Programma, const QStringList& Argomenti, int Opzioni)
{
    if (!(Opzioni & Attendi))
        return QProcess::startDetached(Programma, Argomenti) ? 0 : -1;

    QProcess processo;
    processo.setProgram(Programma);
    processo.setArguments(Argomenti);
    // The program's own output is not shown.
    processo.setStandardOutputFile(QProcess::nullDevice());
    processo.setStandardErrorFile(QProcess::nullDevice());
    // A local event loop waits so the interface keeps running; it ends when the process finishes
    // or the application is about to quit.
    QEventLoop attesa;
    QObject::connect(&processo, &QProcess::finished, &attesa, &QEventLoop::quit);
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, &attesa, &QEventLoop::quit);
    processo.start();
    if (!processo.waitForStarted())
        return -1;
    // A process that finished before the loop began would never quit it, hence the state test
    // before exec.
    if (processo.state() != QProcess::NotRunning)
        attesa.exec();
    if (processo.state() != QProcess::NotRunning || processo.exitStatus() != QProcess::NormalExit)
        return -1; // the application is leaving (the process is ended with it), or it crashed
    return processo.exitCode();
}

// Four places are tried in turn: the folder itself, the Gbak setting of Opzioni.INI in that
// folder, the folder of a running Interbase server (else a Firebird one), and last the PATH. Each
// hit passes through CartellaConGBAK, so it ends with '/'; no hit gives an empty string.
QString CartellaGBAK(const QString& Cartella)
{
    QString risultato = CartellaConGBAK(Cartella);
    if (risultato.isEmpty() && !Cartella.isEmpty()) {
        const IniFile opzioni(Paths::resolve(Cartella, QStringLiteral("Opzioni.INI")));
        // The setting is a folder ending with its delimiter, the program's name appended to it.
        const QString impostata = Paths::fromStored(Opzioni::leggi(opzioni, Opzioni::Gbak));
        // The setting is tested by plain concatenation, so a folder written without its final '/'
        // joins the program's name to its last part and is skipped.
        if (!impostata.isEmpty() && QFileInfo(impostata + QString::fromLatin1(NomeGBAK)).isFile())
            risultato = CartellaConGBAK(impostata);
    }
    if (risultato.isEmpty()) {
        const QList<SystemProbe::Process> processi = SystemProbe::instance().processes();
        SystemProbe::Process server = ProcessoServer(ProcessiInterbase, processi);
        if (server.id == 0)
            server = ProcessoServer(ProcessiFirebird, processi);
        risultato = CartellaConGBAK(CartellaProcesso(server));
    }
    if (risultato.isEmpty()) {
        const QString trovato = SystemProbe::instance().findExecutable(QString::fromLatin1(NomeGBAK));
        if (!trovato.isEmpty())
            risultato = CartellaConGBAK(QFileInfo(trovato).absolutePath());
    }
    return risultato;
}

bool TrovaFile(const QString& Maschera)
{
    const QFileInfo maschera(Maschera);
    const QDir cartella(maschera.path(), maschera.fileName(), QDir::NoSort,
                        QDir::Files | QDir::Hidden | QDir::System);
    return !cartella.entryList().isEmpty();
}

bool FileApribile(const QString& NomeFile)
{
    QFile file(NomeFile);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("Impossibile aprire il file %1: %2")
                                     .arg(NomeFile, file.errorString()).toStdString());
    return true;
}

namespace {

// The day of Anno/Mese, or the last valid one down to the 28th; date 0 when none is.
QDate DataMese(int Anno, int Mese, int Giorno)
{
    // Starts at Giorno and steps down while the day is 28 or more. For 31 February 2024 it tries
    // 31 and 30, then answers the 29th; a day under 28 that is invalid is tried once only.
    for (int g = Giorno; g >= 28 || g == Giorno; --g)
        if (const QDate data(Anno, Mese, g); data.isValid())
            return data;
    return QDate(1899, 12, 30);
}

} // namespace

QDate SottraiMesi(int Mesi, const QDate& Data)
{
    int anno = Data.year();
    // Borrows from the year once: SottraiMesi(1, 15 January 2024) makes month 0, hence December
    // 2023, the 15th.
    int mese = Data.month() - Mesi;
    if (mese <= 0) {
        mese += 12;
        --anno;
    }
    return DataMese(anno, mese, Data.day());
}

QDate AggiungiMesi(int Mesi, const QDate& Data)
{
    int anno = Data.year();
    // Carries into the year once: AggiungiMesi(1, 31 January 2024) gives month 2 of 2024 and,
    // through DataMese, 29 February 2024.
    int mese = Data.month() + Mesi;
    if (mese > 12) {
        mese -= 12;
        ++anno;
    }
    return DataMese(anno, mese, Data.day());
}

} // namespace Utilita
