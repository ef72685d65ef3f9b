// A driver over the program's own code for the fault runs: it prepares a program folder, runs one
// operation the way the forms and the main window run it, killed with SIGKILL a chosen number of
// microseconds into it, and checks the folder each kill left.
//   serie OP LAVORO UCCISIONI SEME   the whole series for one operation in the folder LAVORO (below)
// and the commands the series runs, each in a process of its own, several joined by "+":
//   prepara DIR                      a small practice in DIR/ARCHIVIO.GDB, a backup of an earlier
//                                    state of it (copia.GBK) and the same cut short (troncata.GBK),
//                                    a template and an earlier document
//   esegui OP DIR [MICROSECONDI]     one operation; DIR/uscita.txt gets "confermata TABELLA" after
//                                    each row it committed and "durata MICROSECONDI" at its end
//   stato OP DIR FILE                what OP leaves in DIR, written to FILE
//   controlla OP DIR RIF             exit 0 when DIR is as OP may leave it after a kill
//   avvia DIR                        the main window started on DIR, connected
// OP: visite, incolla, backup, ripristino, troncata (a restore of a backup cut short, refused),
// compattazione, pompa, documento.
#include "ClipboardBase.h"
#include "Lavoratori.h"
#include "ManutenzioneArchivio.h"
#include "Master.h"
#include "RTFReportBase.h"
#include "Visite.h"
#include "core/Paths.h"
#include "core/ScriptedUi.h"
#include "db/DbConnection.h"
#include "db/MemDataset.h"
#include "db/fb/Database.h"
#include "db/fb/Engine.h"
#include "db/fb/Service.h"
#include "db/fb/Statement.h"
#include "db/fb/Transaction.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QMap>
#include <QPointer>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

const int Lavoratori = 6;   // ACME's workers, each with two risks, an exam for each and a vaccine
const int PrimoLavoratore = 100;
const int Visite = 6;       // the visits posted, each with a limitation, a prescription and an exam
const int RigheDocumento = 3000;

// The tables a visit and its details go into, in the order the form posts them.
const char* const TabelleVisita[] = {"AZIENDE_LAVORATORI_VISITE", "AZIENDE_LAV_VISITE_LIMITAZIONI",
                                     "AZIENDE_LAV_VISITE_PRESCRIZIONI", "AZIENDE_LAVOR_VISITE_ESAMI"};

const QStringList ScritteDaiTrigger = {QStringLiteral("EVENTI"), QStringLiteral("AZIENDE_LAVOR_RISCHI_ESAMI")};

QString Archivio(const QString& cartella) { return cartella + QStringLiteral("/ARCHIVIO.GDB"); }
QString Documento(const QString& cartella) { return cartella + QStringLiteral("/Documenti/Documento.rtf"); }

void Esegui(fb::Database& db, const QStringList& istruzioni)
{
    fb::Transaction t(db);
    for (const QString& sql : istruzioni)
        fb::Statement(t, sql).execute();
    t.commit();
}

// Every user table's rows, one line a table: its name, its row count and a digest of its rows that
// does not depend on their order.
QMap<QString, QString> Tabelle(const QString& archivio)
{
    if (!QFile::exists(archivio))
        throw std::runtime_error(("archive missing: " + archivio).toStdString());
    fb::Database db;
    fb::ConnectionParams p;
    p.database = archivio;
    db.attach(p);
    QMap<QString, QString> righe;
    {
        fb::Transaction t(db);
        QStringList nomi;
        fb::Statement elenco(t, QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS "
                                               "WHERE RDB$SYSTEM_FLAG = 0 AND RDB$VIEW_BLR IS NULL"));
        elenco.execute();
        while (elenco.fetch())
            nomi << elenco.value(0).toString();
        for (const QString& nome : nomi) {
            fb::Statement tutte(t, QStringLiteral("SELECT * FROM \"%1\"").arg(nome));
            tutte.execute();
            quint64 somma = 0;
            int n = 0;
            while (tutte.fetch()) {
                QCryptographicHash riga(QCryptographicHash::Sha1);
                for (int i = 0; i < tutte.columnCount(); ++i)
                    riga.addData(tutte.value(i).toString().toUtf8() + '\x1f');
                somma += *reinterpret_cast<const quint64*>(riga.result().constData());
                ++n;
            }
            righe.insert(nome, QStringLiteral("%1 %2").arg(n).arg(somma, 16, 16, QLatin1Char('0')));
        }
        t.commit();
    }
    db.detach();
    return righe;
}

QString Testo(const QMap<QString, QString>& tabelle)
{
    QString testo;
    for (auto it = tabelle.begin(); it != tabelle.end(); ++it)
        testo += it.key() + QLatin1Char(' ') + it.value() + QLatin1Char('\n');
    return testo;
}

// What an operation leaves in a folder: the archive, and what the operation makes besides it (the
// document alone for a document write, which does not touch the archive).
QString Stato(const QString& operazione, const QString& cartella)
{
    if (operazione == QLatin1String("documento")) {
        QFile documento(Documento(cartella));
        if (!documento.open(QIODevice::ReadOnly))
            throw std::runtime_error("the document is missing");
        return QStringLiteral("--- documento ")
               + QString::fromLatin1(QCryptographicHash::hash(documento.readAll(), QCryptographicHash::Sha1).toHex()) + QLatin1Char('\n');
    }
    QString stato = Testo(Tabelle(Archivio(cartella)));
    if (operazione == QLatin1String("backup")) {
        // Every backup the program would offer must restore to the archive it was made from; one
        // proved once is not restored again at the next check.
        const QString bak = Paths::subfolder(Paths::Subfolder::Bak);
        const QString provate = cartella + QStringLiteral("/copie-provate");
        QFile elenco(provate);
        const QStringList giaProvate = elenco.open(QIODevice::ReadOnly) ? QString::fromUtf8(elenco.readAll()).split(QLatin1Char('\n')) : QStringList();
        elenco.close();
        const QList<Manutenzione::TCopia> copie = Manutenzione::ElencoCopie(bak);
        QString diverse;
        for (const Manutenzione::TCopia& copia : copie) {
            if (giaProvate.contains(copia.Nome))
                continue;
            QTemporaryDir prova;
            const QString ripristinato = prova.filePath(QStringLiteral("PROVA.GDB"));
            fb::Service({}).restore(QDir(bak).filePath(copia.Nome), ripristinato);
            const QString ripristinata = Testo(Tabelle(ripristinato));
            if (ripristinata != stato) {
                diverse += QStringLiteral("--- copia di sicurezza %1\n").arg(copia.Nome) + ripristinata;
            } else if (elenco.open(QIODevice::Append)) {
                elenco.write(copia.Nome.toUtf8() + '\n');
                elenco.close();
            }
        }
        if (!copie.isEmpty())
            stato += QStringLiteral("--- copie di sicurezza\n") + diverse;
    } else if (operazione == QLatin1String("pompa")) {
        const QString nuovo = cartella + QStringLiteral("/NUOVO.GDB");
        if (QFile::exists(nuovo))
            stato += QStringLiteral("--- nuovo archivio\n") + Testo(Tabelle(nuovo));
    }
    return stato;
}

QString Leggi(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(("cannot read " + file).toStdString());
    return QString::fromUtf8(f.readAll());
}

void Scrivi(const QString& file, const QByteArray& testo)
{
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly) || f.write(testo) != testo.size())
        throw std::runtime_error(("cannot write " + file).toStdString());
}

// The program's main window started on the folder as the program starts it, and its forms
// opened as the menu opens them.
struct Programma {
    explicit Programma(const QString& cartella)
    {
        Paths::setProgramDir(cartella);
        master = std::make_unique<TfrmMaster>();
        master->FormCreate();
        master->show();
        QCoreApplication::processEvents();
        if (!master->Conn->isConnected())
            throw std::runtime_error("the main window did not connect");
    }
    ~Programma()
    {
        // The forms' transactions end before the main window detaches.
        qDeleteAll(master->findChildren<TfrmArchivioCore*>());
    }
    template <class T>
    T* apri(QPointer<T>& variabile)
    {
        master->ApriForm(variabile, [](QWidget* owner) -> QWidget* { return new T(owner); }, {},
                         &TfrmArchivioCore::Inizializza);
        QCoreApplication::processEvents();
        if (!variabile)
            throw std::runtime_error("the form did not open");
        return variabile.data();
    }

    ScriptedUi ui;
    std::unique_ptr<TfrmMaster> master;
};

void Prepara(const QString& cartella)
{
    QDir().mkpath(cartella + QStringLiteral("/files"));
    if (!QFile::copy(qEnvironmentVariable("QV_NEW_GDB"), Archivio(cartella))
        || !QFile::copy(qEnvironmentVariable("QV_NEW_GBK"), cartella + QStringLiteral("/files/NEW.GBK")))
        throw std::runtime_error("QV_NEW_GDB or QV_NEW_GBK cannot be copied");
    fb::Database db;
    fb::ConnectionParams p;
    p.database = Archivio(cartella);
    db.attach(p);
    QStringList pratica{
        "INSERT INTO AZIENDE (SIGLA, SIGLAUTENTE, RAGIONESOCIALE) VALUES ('A1', 'ACME', 'ACME D''ITALIA SPA')",
        "INSERT INTO AZIENDE (SIGLA, SIGLAUTENTE, RAGIONESOCIALE) VALUES ('B2', 'BETA', 'BETA SRL')",
        "INSERT INTO RISCHI (CODICE, DESCRIZIONE) VALUES (10, 'RUMORE')",
        "INSERT INTO RISCHI (CODICE, DESCRIZIONE) VALUES (11, 'POLVERI')",
        "INSERT INTO ESAMI (CODICE, DESCRIZIONE) VALUES (20, 'AUDIOMETRIA')",
        "INSERT INTO ESAMI (CODICE, DESCRIZIONE) VALUES (21, 'SPIROMETRIA')",
        "INSERT INTO VACCINI (CODICE, DESCRIZIONE) VALUES (22, 'TETANO')",
        "INSERT INTO VISITE_LIMITAZIONI (CODICE, DESCRIZIONE) VALUES (80, 'NO CARICHI')",
        "INSERT INTO VISITE_PRESCRIZIONI (CODICE, DESCRIZIONE) VALUES (81, 'OTOPROTETTORI')",
    };
    for (int i = 0; i < Lavoratori; ++i) {
        const QString chiave = QStringLiteral("'A1', %1").arg(PrimoLavoratore + i);
        pratica << QStringLiteral("INSERT INTO AZIENDE_LAVORATORI (SIGLAAZIENDA, CODICE, COGNOME, NOME) "
                                  "VALUES (%1, 'NICCOLÒ D''ARCO', 'N. %2')").arg(chiave).arg(i);
        for (int r = 0; r < 2; ++r)
            pratica << QStringLiteral("INSERT INTO AZIENDE_LAVORATORI_RISCHI (SIGLAAZIENDA, C_LAVORATORE, C_RISCHIO, "
                                      "FLAG_IMPORTAESAMI) VALUES (%1, %2, 'N')").arg(chiave).arg(10 + r)
                    << QStringLiteral("INSERT INTO AZIENDE_LAVOR_RISCHI_ESAMI (SIGLAAZIENDA, C_LAVORATORE, C_RISCHIO, C_ESAME) "
                                      "VALUES (%1, %2, %3)").arg(chiave).arg(10 + r).arg(20 + r);
        pratica << QStringLiteral("INSERT INTO AZIENDE_LAVOR_VACCINI (SIGLAAZIENDA, C_LAVORATORE, C_VACCINO) "
                                  "VALUES (%1, 22)").arg(chiave);
    }
    Esegui(db, pratica);
    db.detach();

    // No archive path: the program's own folder's archive, so a copy of the folder works on its copy.
    Scrivi(cartella + QStringLiteral("/Opzioni.INI"), "[GENERALI]\nAZIENDA=ACME\n");
    Scrivi(cartella + QStringLiteral("/Modello.rtf"),
           "{\\rtf1\\ansi \\{for Righe\\}\\{Righe.CODICE\\} \\{Righe.TESTO\\}\\par \\{end\\}}");
    Scrivi(Documento(cartella), "{\\rtf1\\ansi documento precedente}");
    // The first start writes the archive's settings: the backup and the states compared come after it.
    { const Programma primoAvvio(cartella); }

    // The backup holds the practice before a third company came: after a restore the archive is
    // told from the one it replaced.
    fb::Service({}).backup(Archivio(cartella), cartella + QStringLiteral("/copia.GBK"));
    if (!QFile::copy(cartella + QStringLiteral("/copia.GBK"), cartella + QStringLiteral("/troncata.GBK"))
        || !QFile(cartella + QStringLiteral("/troncata.GBK")).resize(QFileInfo(cartella + QStringLiteral("/copia.GBK")).size() * 6 / 10))
        throw std::runtime_error("the cut backup cannot be made");
    db.attach(p);
    Esegui(db, {"INSERT INTO AZIENDE (SIGLA, SIGLAUTENTE, RAGIONESOCIALE) VALUES ('C3', 'GAMMA', 'GAMMA SNC')"});
    db.detach();
}

void Conferma(const char* tabella)
{
    std::printf("confermata %s\n", tabella);
    std::fflush(stdout);
}

void Posta(Dataset* dati, const char* campo, const QVariant& valore, const char* tabella)
{
    dati->insert();
    dati->fieldByName(QString::fromLatin1(campo))->setValue(valore);
    dati->post();
    Conferma(tabella);
}

// The operation, from the moment it starts: uccidi() arms the kill there.
bool Operazione(const QString& operazione, const QString& cartella, const std::function<void()>& uccidi)
{
    if (operazione == QLatin1String("documento")) {
        ScriptedUi ui;
        MemDataset righe;
        righe.setObjectName(QStringLiteral("Righe"));
        righe.defineField(QStringLiteral("CODICE"), FieldType::Integer);
        righe.defineField(QStringLiteral("TESTO"), FieldType::String, 60);
        righe.open();
        for (int i = 0; i < RigheDocumento; ++i)
            righe.appendRecord({i, QStringLiteral("Città {%1} \\ l'età").arg(i)});
        righe.close();
        Paths::setProgramDir(cartella);
        TfrmRTFReportBASE documenti;
        ui.answerFile(Documento(cartella));
        ui.answer(UiButton::No);
        uccidi();
        return documenti.CreaDocumento({&righe}, cartella + QStringLiteral("/Modello.rtf"), QStringLiteral("Documento"));
    }

    Programma programma(cartella);
    TfrmMaster& master = *programma.master;
    ScriptedUi& ui = programma.ui;
    if (operazione == QLatin1String("visite")) {
        QPointer<TfrmVisite> visite;
        programma.apri(visite);
        visite->PreparaPagine(); // the lists read, as their pages shown
        uccidi();
        for (int i = 0; i < Visite; ++i) {
            Posta(visite->Query, "C_LAVORATORE", PrimoLavoratore + i, TabelleVisita[0]);
            Posta(visite->VisiteLimitazioni, "C_LIMITAZIONE", 80, TabelleVisita[1]);
            Posta(visite->VisitePrescrizioni, "C_PRESCRIZIONE", 81, TabelleVisita[2]);
            Posta(visite->VisiteEsami, "C_ESAME", 20, TabelleVisita[3]);
        }
        return ui.messages().isEmpty();
    }
    if (operazione == QLatin1String("incolla")) {
        // "Copia tutti i lavoratori" on ACME, then "Incolla" of that item on BETA's workers.
        QPointer<TfrmLavoratori> lavoratori;
        programma.apri(lavoratori);
        lavoratori->mnuCopiaTuttiLavoratori->trigger();
        auto* appunti = qobject_cast<TfrmClipboardBASE*>(master.GetAppunti());
        if (!appunti || appunti->ListView->count() != 1 || !master.Aziende->locate(QStringLiteral("SIGLA"), {QStringLiteral("B2")}))
            throw std::runtime_error("the workers could not be copied");
        QCoreApplication::processEvents();
        appunti->ListView->item(0)->setSelected(true);
        uccidi();
        return lavoratori->IncollaAppuntoScelto() && ui.messages().isEmpty();
    }
    ui.answer(UiButton::Yes);
    uccidi();
    if (operazione == QLatin1String("backup"))
        return master.CopiaSicurezza(QStringLiteral("B"), 0);
    if (operazione == QLatin1String("ripristino")) {
        ui.answerFile(cartella + QStringLiteral("/copia.GBK"));
        return master.CopiaSicurezza(QStringLiteral("R"), 0);
    }
    if (operazione == QLatin1String("troncata")) {
        ui.answerFile(cartella + QStringLiteral("/troncata.GBK"));
        return !master.CopiaSicurezza(QStringLiteral("R"), 0);
    }
    if (operazione == QLatin1String("compattazione"))
        return master.CompattaArchivio();
    if (operazione == QLatin1String("pompa"))
        return master.CreaNuovoArchivio(cartella + QStringLiteral("/NUOVO.GDB"), 0);
    throw std::runtime_error("unknown operation");
}

// A state's lines back into each table's "count digest".
QMap<QString, QString> Righe(const QString& stato)
{
    QMap<QString, QString> righe;
    for (const QString& riga : stato.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (riga.startsWith(QLatin1String("---")))
            break;
        righe.insert(riga.section(QLatin1Char(' '), 0, 0), riga.section(QLatin1Char(' '), 1));
    }
    return righe;
}

int Conta(const QString& righe) { return righe.section(QLatin1Char(' '), 0, 0).toInt(); }

// After a kill during the visits: every row the driver saw committed is there, and at most the one
// it was posting besides; nothing else changed but what the rows' triggers write (the events and
// the date of the worker's exam).
QString ControllaVisite(const QString& cartella, const QMap<QString, QString>& base, const QMap<QString, QString>& ora)
{
    QMap<QString, int> confermate;
    for (const QString& riga : Leggi(cartella + QStringLiteral("/uscita.txt")).split(QLatin1Char('\n')))
        if (riga.startsWith(QLatin1String("confermata ")))
            ++confermate[riga.mid(11)];
    QString errori;
    int inCorso = 0;
    for (auto it = base.begin(); it != base.end(); ++it) {
        const QString& tabella = it.key();
        if (!std::count(std::begin(TabelleVisita), std::end(TabelleVisita), tabella)) {
            if (ora.value(tabella) != it.value() && !ScritteDaiTrigger.contains(tabella))
                errori += tabella + QStringLiteral(" changed\n");
            continue;
        }
        const int aggiunte = Conta(ora.value(tabella)) - Conta(it.value());
        if (aggiunte < confermate.value(tabella))
            errori += QStringLiteral("%1: %2 rows confirmed, %3 found\n").arg(tabella).arg(confermate.value(tabella)).arg(aggiunte);
        inCorso += aggiunte - confermate.value(tabella);
    }
    if (inCorso > 1)
        errori += QStringLiteral("%1 rows more than confirmed\n").arg(inCorso);
    return errori;
}

// After a kill during a paste: the archive is as it was, or it holds one whole paste more (every
// table grown by what the unkilled paste added, the others untouched).
QString ControllaIncolla(const QMap<QString, QString>& base, const QMap<QString, QString>& ora,
                         const QMap<QString, QString>& prima, const QMap<QString, QString>& dopo)
{
    if (ora == base)
        return {};
    for (auto it = base.begin(); it != base.end(); ++it) {
        const int attese = Conta(dopo.value(it.key())) - Conta(prima.value(it.key()));
        if (Conta(ora.value(it.key())) - Conta(it.value()) != attese || (attese == 0 && ora.value(it.key()) != it.value()))
            return QStringLiteral("a paste half done: %1 went from %2 to %3 rows\n").arg(it.key(), it.value(), ora.value(it.key()));
    }
    return {};
}

// Files a killed run leaves that nothing lists: the next start clears those of the runs before, so
// at most the last kill's own may be there (`ammessi` of each kind), none once the program started.
QString ControllaAvanzi(const QString& cartella, int ammessi)
{
    // The scratch names of a document and of a new archive the user names are not known at start:
    // their next run clears them.
    const struct {
        const char* cartella;
        const char* maschera;
        bool allAvvio;
    } avanzi[] = {{"BAK", "*.parziale*", true},       {"Documenti", ".*.tmp", false},
                  {".", "ARCHIVIO.GDB.ripristino*", true}, {".", "NUOVO.GDB.nuovo*", false},
                  {"TEMP", "CBK*.tmp", true},          {"TEMP", "CDB*.tmp", true},
                  {"TEMP", "REST.TMP", true},          {"TEMP", "ARCHIVIO.GDB.*", true}};
    QString errori;
    for (const auto& avanzo : avanzi) {
        const QStringList trovati = QDir(cartella + QLatin1Char('/') + QLatin1String(avanzo.cartella))
                                        .entryList({QLatin1String(avanzo.maschera)}, QDir::Files | QDir::Hidden);
        if (trovati.size() > (avanzo.allAvvio ? ammessi : 1))
            errori += QStringLiteral("left over in %1: %2\n").arg(QLatin1String(avanzo.cartella), trovati.join(QStringLiteral(", ")));
    }
    return errori;
}

// The folder as a kill left it, against the reference states; the accepted state becomes the base
// of the next run on the folder.
int Controlla(const QString& operazione, const QString& cartella, const QString& riferimento)
{
    Paths::setProgramDir(cartella);
    const QString prima = Leggi(riferimento + QStringLiteral("/prima"));
    const QString dopo = Leggi(riferimento + QStringLiteral("/dopo"));
    const QString fileBase = cartella + QStringLiteral("/base");
    const QMap<QString, QString> base = Righe(QFile::exists(fileBase) ? Leggi(fileBase) : prima);
    const QString stato = Stato(operazione, cartella);
    const QMap<QString, QString> ora = Righe(stato);
    QString errori;
    if (operazione == QLatin1String("visite"))
        errori = ControllaVisite(cartella, base, ora);
    else if (operazione == QLatin1String("incolla"))
        errori = ControllaIncolla(base, ora, Righe(prima), Righe(dopo));
    else if (stato != prima && stato != dopo)
        errori = QStringLiteral("neither the state before nor the one after:\n") + stato;
    errori += ControllaAvanzi(cartella, 1);
    if (!errori.isEmpty()) {
        std::fprintf(stderr, "after the kill above: %s", qPrintable(errori));
        return 1;
    }
    Scrivi(fileBase, stato.toUtf8());
    // An interrupted compaction keeps the former archive there; the next one asks the user to move
    // it away first, as done here.
    QFile::remove(cartella + QStringLiteral("/TEMPCMP.GDB"));
    return 0;
}

// One command of the list at the top; esegui writes its output into the folder's uscita.txt.
int UnComando(const QStringList& argomenti)
{
    const QString comando = argomenti.value(0);
    const QString cartella = QDir(argomenti.value(comando == QLatin1String("esegui") || comando == QLatin1String("stato")
                                                     || comando == QLatin1String("controlla") ? 2 : 1))
                                 .absolutePath();
    const QString& operazione = argomenti.value(1);
    if (comando == QLatin1String("prepara")) {
        Prepara(cartella);
        return 0;
    }
    if (comando == QLatin1String("avvia")) {
        Programma programma(cartella);
        const QString avanzi = ControllaAvanzi(cartella, 0);
        if (!avanzi.isEmpty())
            std::fprintf(stderr, "after the start: %s", qPrintable(avanzi));
        return avanzi.isEmpty() ? 0 : 1;
    }
    if (comando == QLatin1String("stato")) {
        Paths::setProgramDir(cartella);
        Scrivi(argomenti.value(3), Stato(operazione, cartella).toUtf8());
        return 0;
    }
    if (comando == QLatin1String("controlla"))
        return Controlla(operazione, cartella, argomenti.value(3));
    if (comando != QLatin1String("esegui"))
        return 2;
    if (!std::freopen(QFile::encodeName(cartella + QStringLiteral("/uscita.txt")).constData(), "w", stdout))
        throw std::runtime_error("cannot write uscita.txt");
    const qint64 ritardo = argomenti.size() > 3 ? argomenti[3].toLongLong() : -1;
    QElapsedTimer tempo;
    const bool riuscita = Operazione(operazione, cartella, [&] {
        tempo.start();
        if (ritardo >= 0)
            std::thread([ritardo] {
                std::this_thread::sleep_for(std::chrono::microseconds(ritardo));
                ::kill(::getpid(), SIGKILL);
            }).detach();
    });
    std::printf("durata %lld\n", tempo.nsecsElapsed() / 1000);
    return riuscita ? 0 : 1;
}

// Commands joined by "+", run in turn until one fails.
int Comando(const QStringList& argomenti)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char nome[] = "guasti";
    static char* argv[] = {nome, nullptr};
    int esito = 0;
    {
        QApplication app(argc, argv);
        try {
            QStringList comando;
            for (const QString& parola : argomenti + QStringList{QStringLiteral("+")}) {
                if (parola != QLatin1String("+")) {
                    comando << parola;
                    continue;
                }
                esito = UnComando(comando);
                comando.clear();
                if (esito != 0)
                    break;
            }
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            esito = 1;
        }
    }
    fb::shutdownEngine();
    return esito;
}

// One command in a process of its own, started afresh from the driver's file: the engine reads its
// lock folder when the process loads it, and each process has one of its own (a process killed
// holding one of the engine's shared mutexes would otherwise block every later attachment on this
// machine). Only the run that goes to its end unkilled is checked for leaks: a killed one leaks by
// definition. Returns the wait status.
int Figlio(const QStringList& comando, const QString& lock, bool controllaPerdite = false)
{
    QDir().mkpath(lock);
    QList<QByteArray> parole{QByteArrayLiteral("guasti")};
    for (const QString& parola : comando)
        parole << QFile::encodeName(parola);
    std::vector<char*> argv;
    for (QByteArray& parola : parole)
        argv.push_back(parola.data());
    argv.push_back(nullptr);
    const QByteArray asan = qgetenv("ASAN_OPTIONS") + (controllaPerdite ? "" : ":detect_leaks=0");
    std::fflush(stdout);
    const pid_t pid = ::fork();
    if (pid < 0)
        throw std::runtime_error("fork failed");
    if (pid == 0) {
        ::setenv("FIREBIRD_LOCK", QFile::encodeName(lock).constData(), 1);
        ::setenv("ASAN_OPTIONS", asan.constData(), 1);
        ::execv("/proc/self/exe", argv.data());
        ::_exit(127);
    }
    int stato = 0;
    while (::waitpid(pid, &stato, 0) < 0 && errno == EINTR) {
    }
    return stato;
}

bool Riuscito(int stato) { return WIFEXITED(stato) && WEXITSTATUS(stato) == 0; }

void Copia(const QString& da, const QString& a)
{
    std::filesystem::remove_all(QFile::encodeName(a).toStdString());
    std::filesystem::copy(QFile::encodeName(da).toStdString(), QFile::encodeName(a).toStdString(),
                          std::filesystem::copy_options::recursive);
}

// The whole series for one operation in LAVORO: the folder, the states before and after an unkilled
// run, then UCCISIONI runs killed at one random point of each equal slice of the operation, each
// checked; the last killed folder stays as LAVORO/prova.
int Serie(const QString& operazione, const QString& lavoro, int uccisioni, quint32 seme)
{
    int processi = 0;
    auto figlio = [&](const QStringList& comando, bool controllaPerdite = false) {
        return Figlio(comando, lavoro + QStringLiteral("/lock%1").arg(++processi), controllaPerdite);
    };
    const QString pronta = lavoro + QStringLiteral("/pronta"), intera = lavoro + QStringLiteral("/intera"),
                  prova = lavoro + QStringLiteral("/prova"), rif = lavoro + QStringLiteral("/rif");
    QDir().mkpath(rif);
    if (!Riuscito(figlio({QStringLiteral("prepara"), pronta}))
        || !Riuscito(figlio({QStringLiteral("stato"), operazione, pronta, rif + QStringLiteral("/prima")})))
        throw std::runtime_error("preparation failed");
    Copia(pronta, intera);
    if (!Riuscito(figlio({QStringLiteral("esegui"), operazione, intera}, true))
        || !Riuscito(figlio({QStringLiteral("stato"), operazione, intera, rif + QStringLiteral("/dopo")})))
        throw std::runtime_error("the operation failed unkilled");
    const QString uscita = Leggi(intera + QStringLiteral("/uscita.txt"));
    const qint64 durata = uscita.mid(uscita.lastIndexOf(QLatin1String("durata ")) + 7).trimmed().toLongLong();
    // A compaction may change nothing the states show; a refused restore must not change anything.
    const bool invariato = Leggi(rif + QStringLiteral("/prima")) == Leggi(rif + QStringLiteral("/dopo"));
    if (operazione == QLatin1String("troncata") && !invariato)
        throw std::runtime_error("the refused restore changed the archive");
    if (durata <= 0 || (operazione != QLatin1String("compattazione") && operazione != QLatin1String("troncata") && invariato))
        throw std::runtime_error("the unkilled run changed nothing or gave no duration");
    std::printf("%s: seed %u, unkilled run %lld us\n", qPrintable(operazione), seme, durata);

    // The runs follow one another on one folder: each first checks what the kill before left, then
    // starts the main window on it (the next start) and runs the operation again.
    std::mt19937 casuale(seme);
    int fallimenti = 0;
    Copia(pronta, prova);
    for (int k = 0; k <= uccisioni; ++k) {
        QStringList comando;
        if (k > 0)
            comando << QStringLiteral("controlla") << operazione << prova << rif << QStringLiteral("+");
        if (k == uccisioni) {
            comando << QStringLiteral("avvia") << prova;
        } else {
            const qint64 punto = qint64((k + std::uniform_real_distribution<double>(0, 1)(casuale)) * durata / uccisioni);
            comando << QStringLiteral("esegui") << operazione << prova << QString::number(punto);
        }
        const int stato = figlio(comando);
        if (k < uccisioni)
            std::printf("kill %d at %lld us: ", k + 1, qint64(comando.last().toLongLong()));
        if (WIFSIGNALED(stato) && WTERMSIG(stato) == SIGKILL && k < uccisioni) {
            std::printf("killed\n");
        } else if (Riuscito(stato)) {
            std::printf(k < uccisioni ? "ended before the kill\n" : "the folder the last kill left checked and started\n");
        } else {
            std::printf("FAILED (status %d)\n", stato);
            ++fallimenti;
            // The next runs start again from the prepared folder.
            Copia(pronta, prova);
        }
    }
    return fallimenti;
}

} // namespace

// serie OP LAVORO UCCISIONI SEME runs a whole series; the other commands run in this process.
int main(int argc, char** argv)
{
    QStringList argomenti;
    for (int i = 1; i < argc; ++i)
        argomenti << QString::fromLocal8Bit(argv[i]);
    if (argomenti.value(0) != QLatin1String("serie"))
        return Comando(argomenti);
    try {
        return Serie(argomenti.value(1), QDir(argomenti.value(2)).absolutePath(), argomenti.value(3).toInt(),
                     argomenti.value(4).toUInt());
    } catch (const std::exception& e) {
        std::printf("%s\n", e.what());
        return 1;
    }
}
