// The main window's archive maintenance: backup and restore, the backup reminder, compaction,
// new, open and converted archives.
#include "MasterBase.h"

#include "AggiornamentoArchivio.h"
#include "AniThread.h"
#include "DataModulePumperBase.h"
#include "ErroriArchivio.h"
#include "Info.h"
#include "Utilita.h"
#include "ManutenzioneArchivio.h"
#include "core/AdminCredentials.h"
#include "core/Formats.h"
#include "core/IniFile.h"
#include "core/Paths.h"
#include "core/UiServices.h"
#include "db/Dataset.h"
#include "db/DbConnection.h"
#include "db/fb/ConnectionParams.h"
#include "db/fb/Database.h"
#include "db/fb/Transaction.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScreen>

#include <optional>

using namespace Manutenzione;

namespace {

const QString Lenta = QStringLiteral("POTREBBE ESSERE UN'OPERAZIONE LENTA, A SECONDA DELLA DIMENSIONE DELL'ARCHIVIO STESSO.");

bool Conferma(const QString& testo)
{
    return UiServices::instance().question(testo, UiButton::Yes | UiButton::No) == UiButton::Yes;
}

QString CartellaTemp()
{
    const QString cartella = Paths::subfolder(Paths::Subfolder::Temp);
    QDir().mkpath(cartella);
    return cartella;
}

// A new scratch file of the maintenance in TEMP. Those of its kind that runs killed before their end
// left there go first: one maintenance runs at a time.
QString FileDiLavoro(const QString& prefisso)
{
    const QString temp = CartellaTemp();
    EliminaRimasti(temp, prefisso + QStringLiteral("??????.tmp"));
    return FileTemporaneo(temp, prefisso);
}

// The name the new archive is made under until it is complete; what runs cut short left goes first.
QString ArchivioProvvisorio(const QString& nomeFile)
{
    EliminaAccanto(nomeFile, QStringLiteral(".nuovo"));
    return NomeAccanto(nomeFile, QStringLiteral(".nuovo"));
}

// The name of a new backup in the folder; what backups cut short left there goes first.
QString NuovaCopiaSicurezza(const QString& cartella, const QDate& oggi)
{
    EliminaRimasti(cartella, QStringLiteral("Bk*.GBK.parziale*"));
    return NuovaCopia(cartella, oggi);
}

// Backs the archive up into `file`, proved by its restore into `prova` (a local file that must not
// exist). The backup counts only once it has been restored: until then it has a name no list of
// backups takes, so one cut short or failing its test never passes for a backup. Throws when a
// step fails.
void CopiaProvata(const TGBak& gbak, const TArchivio& archivio, const QString& file, const QString& prova)
{
    const QString provvisoria = NomeAccanto(file, QStringLiteral(".parziale"));
    try {
        gbak.Backup(archivio, provvisoria);
        gbak.Ripristina(provvisoria, TArchivio{QString(), prova});
        if (!Sposta(provvisoria, file))
            throw std::runtime_error("Impossibile salvare la copia di sicurezza");
    } catch (...) {
        QFile::remove(provvisoria);
        throw;
    }
}

// Rebuilds the archive into `copia`, a local file that must not exist: its structure restored fresh
// from a structure-only backup into `struttura`, then every row copied in. A server's archive is
// held alone from the copy of the rows on, so that nobody commits what the copy would miss; the
// hold stays with the caller, who replaces the archive under it. False when a row was not copied.
bool Ricostruisci(const TGBak& gbak, const TCredenziali& credenziali, const TArchivio& archivio, const QString& struttura,
                  const QString& copia, TDMPumperBase& pump, std::optional<TArchivioRiservato>& riservato)
{
    gbak.Backup(archivio, struttura, true);
    gbak.Ripristina(struttura, TArchivio{QString(), copia});
    if (!archivio.Locale()) {
        riservato.emplace(credenziali, archivio);
        pump.SorgenteAperta = riservato->Presidio();
    }
    return pump.Esegui(true);
}

// Why the program does not use the archive as it is, for the updates it records; empty when it
// can, at most after the updates it lacks.
QString RifiutoArchivio(const Aggiornamenti::TEsame& esame, const QString& nome)
{
    switch (esame.Stato) {
    case Aggiornamenti::TStato::Estraneo:
        return QStringLiteral("Il file %1 non è un archivio del programma.").arg(nome);
    case Aggiornamenti::TStato::PiuRecente:
        return QStringLiteral("L'archivio %1 è stato aggiornato da una versione più recente del programma "
                              "(%2): aggiornare il programma per usarlo.")
            .arg(nome, esame.Sconosciuti.join(QStringLiteral(", ")));
    case Aggiornamenti::TStato::Aggiornato:
    case Aggiornamenti::TStato::DaAggiornare:
        break;
    }
    return {};
}

Aggiornamenti::TEsame EsaminaArchivio(const TCredenziali& credenziali, const QString& archivio)
{
    fb::Database database;
    database.attach(Parametri(credenziali, archivio));
    const Aggiornamenti::TEsame esame = Aggiornamenti::Esamina(database, Aggiornamenti::DelProgramma().Nomi);
    database.detach();
    return esame;
}

bool StessoFile(const QString& a, const QString& b)
{
    const QFileInfo fa(a), fb(b);
    return fa.absoluteFilePath() == fb.absoluteFilePath()
           || (fa.exists() && fb.exists() && fa.canonicalFilePath() == fb.canonicalFilePath());
}

// The swaps of an archive, refused with their cause when another process has the target open.
bool SostituisciArchivio(const QString& nuovo, const QString& archivio, const QString& vecchio, QString& causa)
{
    try {
        return Sostituisci(nuovo, archivio, vecchio);
    } catch (const TArchivioAperto& e) {
        causa = QString::fromUtf8(e.what());
        return false;
    }
}

bool SpostaArchivio(const QString& da, const QString& a, QString& causa)
{
    try {
        return Sposta(da, a);
    } catch (const TArchivioAperto& e) {
        causa = QString::fromUtf8(e.what());
        return false;
    }
}

QString ValoreCampo(Dataset* ds, const QString& campo)
{
    const Field* f = ds->isOpen() && ds->recNo() >= 0 ? ds->findField(campo) : nullptr;
    return f ? f->asString() : QString();
}

} // namespace

TCredenziali TfrmMasterBASE::Credenziali() const
{
    return {FConnessione.UserName.isEmpty() ? AdminCredentials::defaultUserName() : FConnessione.UserName,
            AdminCredentials::password()};
}

TArchivio TfrmMasterBASE::ArchivioCorrente() const
{
    // The database the connection uses, not a second reading of the settings.
    return TArchivio::DaNome(Conn->isConnected() ? Conn->database().params().database : FConnessione.NomeDatabase());
}

void TfrmMasterBASE::MostraErroreManutenzione(const QString& testo)
{
    UiServices::instance().error(FCausaErrore.isEmpty() ? testo : testo + QStringLiteral("\n\n") + FCausaErrore);
    FCausaErrore.clear();
}

void TfrmMasterBASE::MostraEsitoRipristino(bool riuscito)
{
    if (riuscito)
        UiServices::instance().information(QStringLiteral("Ripristino della copia di sicurezza effettuato correttamente"));
    else
        MostraErroreManutenzione(QStringLiteral("IMPOSSIBILE ripristinare la copia di sicurezza"));
}

bool TfrmMasterBASE::InAttesa(const std::function<bool()>& operazione)
{
    // An archive brought up to date by the reconnection at the end of another operation waits
    // under that operation's panel.
    if (FInAttesa)
        return operazione();
    FInAttesa = true;
    FOperazioneInCorso = true;
    const Hourglass clessidra;
    pnlWait->move((width() - pnlWait->width()) / 2, (height() - pnlWait->height()) / 2);
    pnlWait->show();
    pnlWait->raise();
    FThreadAttesa = new TAnimationThread(pnlWait, pnlWait->rect().adjusted(1, 1, -1, -1), Vcl::clBtnFace, Vcl::clBlue, 25);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    struct Fine {
        TfrmMasterBASE* master;
        ~Fine()
        {
            if (master->FThreadAttesa)
                master->FThreadAttesa->Terminate();
            master->pnlWait->hide();
            master->FOperazioneInCorso = false;
            master->FInAttesa = false;
        }
    } fine{this};
    FCausaErrore.clear();
    try {
        return operazione();
    } catch (const std::exception& e) {
        FCausaErrore = MessaggioErrore(e);
        qWarning("Manutenzione dell'archivio: %s", e.what());
        return false;
    }
}

std::unique_ptr<TDMPumperBase> TfrmMasterBASE::NuovoPump(const QString& da, const QString& a)
{
    auto pump = std::make_unique<TDMPumperBase>();
    const TCredenziali credenziali = Credenziali();
    pump->Utente = credenziali.Utente;
    pump->Password = credenziali.Password;
    pump->FromDB = da;
    pump->ToDB = a;
    pump->Sostituibili = GetCataloghiIniziali();
    pump->EventoLog = [](QObject*, const QString& riga) { qInfo("Pump: %s", qPrintable(riga)); };
    return pump;
}

bool TfrmMasterBASE::EseguiLavoro(const char* operazione, const std::function<void()>& lavoro, TDMPumperBase* pump)
{
    try {
        EseguiInAttesa(lavoro);
    } catch (const std::exception& e) {
        FCausaErrore = MessaggioErrore(e);
        qWarning("%s: %s", operazione, e.what());
        return false;
    }
    if (pump && pump->ErroreTrasferimento())
        UiServices::instance().error(QStringLiteral("Si è verificato un errore durante il trasferimento dei dati:\n\n")
                                     + pump->CausaErrore());
    return true;
}

// ---- Backup and restore -----------------------------------------------------------------------

bool TfrmMasterBASE::CopiaSicurezza(const QString& modo, int metodo)
{
    // The tool follows the archive's place (the engine's services here, gbak for a server), so
    // the method asked for does not change it.
    Q_UNUSED(metodo);
    if (modo == QLatin1String("B"))
        return EseguiCopiaSicurezza();
    if (modo == QLatin1String("R"))
        return RipristinaCopiaSicurezza();
    return false;
}

bool TfrmMasterBASE::EseguiCopiaSicurezza()
{
    if (!Conferma(QStringLiteral("Effettuo la copia di sicurezza dell'archivio?")))
        return false;
    return InAttesa([this] {
        const TArchivio archivio = ArchivioCorrente();
        const QString cartella = Paths::subfolder(Paths::Subfolder::Bak);
        if (!QDir().mkpath(cartella))
            return false;
        const QString file = NuovaCopiaSicurezza(cartella, Oggi());
        const QString prova = QDir(CartellaTemp()).filePath(QStringLiteral("REST.TMP"));
        // The backup and its test restore each take about what the archive takes.
        const qint64 dimensione = archivio.Locale() ? QFileInfo(archivio.Path).size() : 0;
        RichiediSpazio({{cartella, dimensione}, {CartellaTemp(), dimensione}});
        const TGBak gbak(Credenziali());
        const bool riuscita = EseguiLavoro("Copia di sicurezza", [&] {
            QFile::remove(prova);
            CopiaProvata(gbak, archivio, file, prova);
        });
        QFile::remove(prova);
        if (!riuscita)
            return false;

        TParametriProgramma parametri = GetParametri();
        parametri.FileUltimaCopia = QFileInfo(file).absoluteFilePath();
        SetParametri(parametri);
        try {
            const bool aperto = ValoriDefault->isOpen();
            if (!aperto)
                ValoriDefault->open();
            const int daTenere = ValoreCampo(ValoriDefault, QStringLiteral("NUMEROCOPIESICUREZZA")).toInt();
            if (!aperto)
                ValoriDefault->close();
            SfoltisciCopie(cartella, daTenere);
        } catch (const std::exception& e) {
            // The backup is made and tested; only the old ones stay.
            qWarning("Eliminazione delle copie di sicurezza più vecchie: %s", e.what());
        }
        return true;
    });
}

bool TfrmMasterBASE::RipristinaCopiaSicurezza()
{
    if (!Conferma(QStringLiteral("Ripristino la copia di sicurezza dell'archivio?\n"
                                 "ATTENZIONE!!! L'archivio corrente verrà sovrascritto.\nContinuo lo stesso ?")))
        return false;
    const QString file = UiServices::instance().openFileName(
        QStringLiteral("Selezionare la copia di sicurezza da ripristinare..."), Paths::subfolder(Paths::Subfolder::Bak),
        QStringLiteral("Copie sicurezza (*.GBK)"));
    if (file.isEmpty() || !ConfermaChiusuraFinestre())
        return false;
    return InAttesa([this, &file] {
        const TArchivio archivio = ArchivioCorrente();
        const TGBak gbak(Credenziali());
        if (!archivio.Locale()) {
            // The server replaces its file itself, once the backup has restored beside it; only
            // then does the program let the archive go.
            bool ripristinato = false;
            try {
                gbak.RipristinaSuServer(file, archivio, [this] { ChiudiDataSets(); });
                ripristinato = true;
            } catch (const std::exception& e) {
                FCausaErrore = MessaggioErrore(e);
                qWarning("Ripristino: %s", e.what());
            }
            if (ripristinato || !Conn->isConnected())
                Connetti();
            return ripristinato && Conn->isConnected();
        }
        // Restored and proved beside the archive first: a backup that does not restore leaves
        // the archive as it was, still open. What restores cut short left there goes first.
        EliminaAccanto(archivio.Path, QStringLiteral(".ripristino"));
        const QString nuovo = NomeAccanto(archivio.Path, QStringLiteral(".ripristino"));
        if (!EseguiLavoro("Ripristino", [&] {
                gbak.Ripristina(file, TArchivio{QString(), nuovo});
                Verifica(Credenziali(), nuovo);
            })) {
            QFile::remove(nuovo);
            return false;
        }
        ChiudiDataSets();
        const QString vecchio = QDir(CartellaTemp()).filePath(
            QFileInfo(archivio.Path).fileName() + QLatin1Char('.') + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss")));
        if (!SostituisciArchivio(nuovo, archivio.Path, vecchio, FCausaErrore)) {
            QFile::remove(nuovo);
            Connetti();
            return false;
        }
        Connetti();
        if (!Conn->isConnected()) {
            // The old archive goes back into its place.
            const QString scarto = NomeAccanto(archivio.Path, QStringLiteral(".scarto"));
            if (SostituisciArchivio(vecchio, archivio.Path, scarto, FCausaErrore))
                QFile::remove(scarto);
            Connetti();
            return false;
        }
        QFile::remove(vecchio);
        return true;
    });
}

// ---- An archive of an earlier build brought up to date -----------------------------------------

QStringList TfrmMasterBASE::PreparaArchivio()
{
    const TArchivio archivio = ArchivioCorrente();
    const Aggiornamenti::TEsame esame = Aggiornamenti::Esamina(Conn->database(), Aggiornamenti::DelProgramma().Nomi);
    if (const QString rifiuto = RifiutoArchivio(esame, archivio.Nome()); !rifiuto.isEmpty())
        return {rifiuto};
    if (esame.Stato == Aggiornamenti::TStato::Aggiornato)
        return {};
    return AggiornaArchivio(archivio);
}

QStringList TfrmMasterBASE::AggiornaArchivio(const TArchivio& archivio)
{
    const Aggiornamenti::TProcedura& procedura = Aggiornamenti::DelProgramma();
    const QString cartella = Paths::subfolder(Paths::Subfolder::Bak);
    QDir().mkpath(cartella);
    const QString copia = NuovaCopiaSicurezza(cartella, Oggi());
    // The updates run on the backup's proof, beside a local archive so that it takes the archive's
    // place in one rename: an update cut short never shows in the archive, with or without its record.
    QString aggiornato;
    if (archivio.Locale()) {
        EliminaAccanto(archivio.Path, QStringLiteral(".aggiornamento"));
        aggiornato = NomeAccanto(archivio.Path, QStringLiteral(".aggiornamento"));
    } else {
        aggiornato = FileDiLavoro(QStringLiteral("AGG"));
        QFile::remove(aggiornato);
    }
    // A server's archive is held alone for the whole update, as for a compaction: it is rebuilt
    // here (structure and rows) and goes back through a backup of the updated copy.
    QString struttura, ricostruito, trasferimento;
    if (!archivio.Locale()) {
        struttura = FileDiLavoro(QStringLiteral("CBK"));
        ricostruito = FileDiLavoro(QStringLiteral("CDB"));
        trasferimento = FileDiLavoro(QStringLiteral("AGK"));
        // The restore and the backup make them.
        QFile::remove(ricostruito);
        QFile::remove(trasferimento);
    }
    const QString vecchio = QDir(CartellaTemp()).filePath(
        QFileInfo(archivio.Path).fileName() + QStringLiteral(".aggiornamento.")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss")));
    const TResidui residui(CartellaTemp(), {aggiornato, copia + QStringLiteral(".parziale"), struttura, ricostruito, trasferimento, vecchio});
    const TGBak gbak(Credenziali());
    QStringList applicati;
    QString causa;
    const bool aggiornata = InAttesa([&] {
        std::optional<TArchivioRiservato> riservato;
        const std::unique_ptr<TDMPumperBase> pump = archivio.Locale() ? nullptr : NuovoPump(archivio.Nome(), ricostruito);
        try {
            // The program's own attachment holds a local archive for the update; a server's is
            // let go, so that only other users stand in the way of the hold.
            if (!archivio.Locale())
                ChiudiDataSets();
            EseguiInAttesa([&] {
                if (pump && !Ricostruisci(gbak, Credenziali(), archivio, struttura, ricostruito, *pump, riservato))
                    throw std::runtime_error(pump->CausaErrore().isEmpty() ? "Impossibile copiare i dati dell'archivio"
                                                                           : pump->CausaErrore().toStdString());
                CopiaProvata(gbak, pump ? TArchivio{QString(), ricostruito} : archivio, copia, aggiornato);
                {
                    fb::Database database;
                    database.attach(Parametri(Credenziali(), aggiornato));
                    applicati = Aggiornamenti::Applica(database, procedura);
                    database.detach();
                }
                // Every update the program knows recorded, or the archive stays as it was.
                if (const Aggiornamenti::TEsame esame = EsaminaArchivio(Credenziali(), aggiornato);
                    esame.Stato != Aggiornamenti::TStato::Aggiornato)
                    throw std::runtime_error(("Aggiornamenti non applicati: " + esame.Mancanti.join(QStringLiteral(", "))).toStdString());
                if (!archivio.Locale())
                    gbak.Backup(TArchivio{QString(), aggiornato}, trasferimento);
            });
            if (archivio.Locale()) {
                ChiudiDataSets();
                if (!Sostituisci(aggiornato, archivio.Path, vecchio))
                    throw std::runtime_error("Impossibile sostituire l'archivio con quello aggiornato");
                QFile::remove(vecchio);
            } else {
                EseguiInAttesa([&] {
                    gbak.ProvaSuServer(trasferimento, archivio);
                    riservato->Sostituisci(gbak, trasferimento);
                });
            }
            return true;
        } catch (const std::exception& e) {
            causa = MessaggioErrore(e);
            qWarning("Aggiornamento dell'archivio: %s", e.what());
            return false;
        }
    });
    for (const QString& file : {aggiornato, struttura, ricostruito, trasferimento})
        if (!file.isEmpty())
            QFile::remove(file);
    if (!aggiornata)
        return {QStringLiteral("Impossibile aggiornare l'archivio %1: resta com'era.").arg(archivio.Nome()), causa};
    if (!Conn->isConnected())
        Conn->attach(ParametriDatabase());
    UiServices::instance().information(
        QStringLiteral("L'archivio è stato aggiornato alla versione di questo programma.\n\nAggiornamenti applicati:\n")
        + applicati.join(QLatin1Char('\n')) + QStringLiteral("\n\nCopia di sicurezza dell'archivio com'era prima: ")
        + QDir::toNativeSeparators(copia));
    return {};
}

bool TfrmMasterBASE::DataUltimaCopia(QDate& Data)
{
    Data = QDate();
    const QString cartella = FParametri.CartellaCopie.isEmpty() ? Paths::subfolder(Paths::Subfolder::Bak)
                                                               : Paths::fromStored(FParametri.CartellaCopie);
    const QList<TCopia> copie = ElencoCopie(cartella);
    if (copie.isEmpty())
        return false;
    Data = copie.last().Data;
    TParametriProgramma parametri = GetParametri();
    parametri.DataUltimaCopia = QDateTime(Data, QTime(0, 0));
    SetParametri(parametri);
    return true;
}

void TfrmMasterBASE::ControlloCopiaSicurezza()
{
    if (!Conn->isConnected() || ValoreCampo(Operatori, QStringLiteral("AMMINISTRATORE")) != QLatin1String("S"))
        return;
    if (!ValoriDefault->isOpen())
        ValoriDefault->open();
    if (AziendaAnnoMancanti() || ValoreCampo(ValoriDefault, QStringLiteral("CONTROLLOBACKUP")) != QLatin1String("S"))
        return;
    QDate data;
    QString testo;
    if (!DataUltimaCopia(data))
        testo = QStringLiteral("IMPOSSIBILE DETERMINARE LA DATA DELL'ULTIMA COPIA DI SICUREZZA");
    else if (data.daysTo(Oggi()) > ValoreCampo(ValoriDefault, QStringLiteral("GGCONTROLLOBACKUP")).toInt())
        testo = QStringLiteral("L'ultima copia di sicurezza risale al giorno ") + Formats::dateToStr(data);
    if (testo.isEmpty())
        return;
    auto* avviso = new TfrmInfo(this);
    avviso->ImpostaTesti(QStringLiteral("Attenzione"), testo);
    avviso->pnlBottoni->hide();
    if (const QScreen* schermo = screen()) {
        const QRect area = schermo->geometry();
        avviso->move(area.width() - avviso->width() - 4, area.height() - avviso->height() - 40);
    }
    avviso->show();
    UiServices::instance().beep();
}

// ---- Compaction, new, open and converted archives ---------------------------------------------

bool TfrmMasterBASE::CompattaArchivio()
{
    if (!Conferma(QStringLiteral("Effettuo la compattazione dell'archivio corrente?\n") + Lenta) || !ConfermaChiusuraFinestre())
        return false;
    return InAttesa([this] {
        const TArchivio archivio = ArchivioCorrente();
        const QString scambio = QFileInfo(archivio.Path).dir().filePath(QStringLiteral("TEMPCMP.GDB"));
        if (archivio.Locale() && QFileInfo::exists(scambio)) {
            UiServices::instance().error(
                QStringLiteral("Esiste già il file\n\n") + scambio
                + QStringLiteral("\n\nlasciato da una compattazione non terminata: contiene l'archivio precedente. "
                                 "Spostarlo in un'altra cartella prima di compattare di nuovo."));
            return false;
        }
        ChiudiDataSets();
        std::optional<TArchivioRiservato> riservato;
        // The rebuilt archive takes at most what the archive takes.
        RichiediSpazio({{CartellaTemp(), archivio.Locale() ? QFileInfo(archivio.Path).size() : 0}});
        const QString struttura = FileDiLavoro(QStringLiteral("CBK"));
        const QString ricostruito = FileDiLavoro(QStringLiteral("CDB"));
        if (struttura.isEmpty() || ricostruito.isEmpty())
            return false;
        QFile::remove(ricostruito); // the restore makes it
        const TGBak gbak(Credenziali());
        const std::unique_ptr<TDMPumperBase> pump = NuovoPump(archivio.Nome(), ricostruito);
        bool copiato = false;
        // Structure restored fresh, then every row copied in: the archive is replaced only by a
        // complete copy.
        EseguiLavoro("Compattazione", [&] {
            copiato = Ricostruisci(gbak, Credenziali(), archivio, struttura, ricostruito, *pump, riservato);
        }, pump.get());
        QFile::remove(struttura);
        if (!copiato) {
            QFile::remove(ricostruito);
            return false;
        }
        if (archivio.Locale()) {
            if (!SostituisciArchivio(ricostruito, archivio.Path, scambio, FCausaErrore)) {
                QFile::remove(ricostruito);
                return false;
            }
            QFile::remove(scambio);
            return true;
        }
        // On a server the rebuilt file goes back through a backup, proved on the server before it
        // replaces the archive; it and the backup stay when the server could not take it once the
        // replacement began.
        const QString copia = QDir(CartellaTemp()).filePath(QStringLiteral("TEMPCMP.GBK"));
        QFile::remove(copia);
        if (!EseguiLavoro("Compattazione", [&] {
                gbak.Backup(TArchivio{QString(), ricostruito}, copia);
                gbak.ProvaSuServer(copia, archivio);
            })) {
            QFile::remove(copia);
            QFile::remove(ricostruito);
            return false;
        }
        if (!EseguiLavoro("Compattazione", [&] { riservato->Sostituisci(gbak, copia); }))
            return false;
        QFile::remove(copia);
        QFile::remove(ricostruito);
        return true;
    });
}

bool TfrmMasterBASE::CreaNuovoArchivio(const QString& nomeFile, int soloStruttura)
{
    if (nomeFile.isEmpty())
        return false;
    if (!Conferma(QStringLiteral("Effettuo la creazione del nuovo archivio?\n") + Lenta))
        return false;
    // Copying the rows needs the archive free.
    if (soloStruttura == 0 && !ConfermaChiusuraFinestre())
        return false;
    return InAttesa([&] {
        const TArchivio archivio = ArchivioCorrente();
        // The new archive never takes the place of the one it is made from.
        if (archivio.Locale() && StessoFile(nomeFile, archivio.Path))
            return false;
        // The schema's own archive, with the rows the schema makes (its version, the kinds of
        // visit): a structure-only copy of the current archive would leave them out.
        const QString schema = TDecompattaArchivio::FileIniziale();
        if (!QFileInfo(schema).isFile())
            return false;
        const QString provvisorio = ArchivioProvvisorio(nomeFile);
        const bool conDati = soloStruttura == 0;
        std::unique_ptr<TDMPumperBase> pump;
        if (conDati) {
            FTabelleNuovoArchivio.clear();
            for (const QString& tabella : GetTabelleNuovoArchivio())
                FTabelleNuovoArchivio << tabella.trimmed().toUpper();
            // The pump reads an archive nobody else has open.
            ChiudiDataSets();
            pump = NuovoPump(archivio.Nome(), provvisorio);
            pump->EventoPumpTable = [this](QObject* sender, const QString& tabella) { return FiltroTabellaPump(sender, tabella); };
        }
        const TGBak gbak(Credenziali());
        bool creato = false;
        EseguiLavoro("Nuovo archivio", [&] {
            gbak.Ripristina(schema, TArchivio{QString(), provvisorio});
            creato = !pump || pump->Esegui(true);
        }, pump.get());
        creato = creato && SpostaArchivio(provvisorio, nomeFile, FCausaErrore);
        if (!creato)
            QFile::remove(provvisorio);
        if (!Conn->isConnected())
            Connetti();
        return creato;
    });
}

bool TfrmMasterBASE::ApriArchivio(const QString& nomeFile)
{
    if (nomeFile.isEmpty() || !QFileInfo(nomeFile).isFile())
        return false;
    TParametriConnessione connessione = FConnessione;
    connessione.Path = nomeFile;
    // A file that is no archive leaves the connection as it was.
    try {
        Verifica(Credenziali(), connessione.NomeDatabase());
    } catch (const std::exception& e) {
        qWarning("Apertura dell'archivio %s: %s", qPrintable(nomeFile), e.what());
        return false;
    }
    if (!ConfermaChiusuraFinestre())
        return false;
    ChiudiDataSets();
    FConnessione.Path = nomeFile;
    Connetti();
    return Conn->isConnected();
}

bool TfrmMasterBASE::ConvertiArchivio(const QString& riferimento, const QString& vecchio, const QString& nuovo)
{
    if (nuovo.isEmpty() || !QFileInfo(vecchio).isFile())
        return false;
    // The converted archive is opened afterwards.
    if (!Conferma(QStringLiteral("Effettuo la conversione dell'archivio?\n") + Lenta) || !ConfermaChiusuraFinestre())
        return false;
    const TArchivio corrente = ArchivioCorrente();
    // The archive in use is converted too: the program's own attachment is closed first, so that
    // only other users count, and the converted archive is the one opened afterwards.
    const bool inUso = corrente.Locale() && Conn->isConnected() && StessoFile(vecchio, corrente.Path);
    const bool convertito = InAttesa([&] {
        // A conversion never writes into its source nor over the archive in use.
        if (StessoFile(nuovo, vecchio) || StessoFile(vecchio, riferimento) || (corrente.Locale() && StessoFile(nuovo, corrente.Path)))
            return false;
        const QString estensione = QFileInfo(riferimento).suffix().toUpper();
        if (estensione != QLatin1String("GBK") && estensione != QLatin1String("GDB"))
            return false;
        // Attaching writes into a database's header, so the pump reads a copy of the source. The
        // copy is taken only of a file nobody has open: the pump's own refusal of an archive with
        // other users sees the copy, never them.
        const QString sorgente = FileDiLavoro(QStringLiteral("CDB"));
        if (sorgente.isEmpty())
            return false;
        const QString provvisorio = ArchivioProvvisorio(nuovo);
        const TResidui residui(CartellaTemp(), {sorgente, provvisorio});
        const std::unique_ptr<TDMPumperBase> pump = NuovoPump(sorgente, provvisorio);
        TCopiaArchivio copia = TCopiaArchivio::NonRiuscito;
        bool convertito = false;
        if (inUso)
            ChiudiDataSets();
        EseguiLavoro("Conversione", [&] {
            copia = CopiaArchivioLibero(vecchio, sorgente);
            if (copia != TCopiaArchivio::Copiato)
                throw std::runtime_error("Impossibile leggere l'archivio da convertire");
            // Any Firebird database would convert into an empty archive: only the program's do.
            if (const QString rifiuto = RifiutoArchivio(EsaminaArchivio(Credenziali(), sorgente), vecchio); !rifiuto.isEmpty())
                throw std::runtime_error(rifiuto.toStdString());
            if (estensione == QLatin1String("GBK"))
                TGBak(Credenziali()).Ripristina(riferimento, TArchivio{QString(), provvisorio});
            else if (!QFile::copy(riferimento, provvisorio))
                throw std::runtime_error("Impossibile copiare l'archivio di riferimento");
            // The new structure has every update; the old archive's record of them comes with
            // its data, so that at connection the data get the updates they lack.
            {
                fb::Database riferimentoRipristinato;
                riferimentoRipristinato.attach(Parametri(Credenziali(), provvisorio));
                fb::Transaction transazione(riferimentoRipristinato);
                transazione.execute(QStringLiteral("DELETE FROM AGGIORNAMENTI"));
                transazione.commit();
            }
            convertito = pump->Esegui(true);
        });
        QFile::remove(sorgente);
        if (copia == TCopiaArchivio::InUso)
            UiServices::instance().error(QStringLiteral("Esistono utenti collegati all'archivio. Impossibile procedere."));
        // The row that failed is told with the conversion's failure.
        if (pump->ErroreTrasferimento())
            FCausaErrore = pump->CausaErrore();
        convertito = convertito && SpostaArchivio(provvisorio, nuovo, FCausaErrore);
        if (!convertito)
            QFile::remove(provvisorio);
        return convertito;
    });
    if (inUso) {
        if (convertito)
            FConnessione.Path = nuovo;
        else
            Connetti();
    }
    return convertito;
}
