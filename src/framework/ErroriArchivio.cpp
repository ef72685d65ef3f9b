#include "ErroriArchivio.h"

#include "Applicazione.h"
#include "core/SystemError.h"
#include "core/UiServices.h"
#include "db/ColumnLabels.h"
#include "db/DataSource.h"
#include "db/Dataset.h"
#include "db/fb/Error.h"

#include <QHash>
#include <QLoggingCategory>
#include <QPointer>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <initializer_list>
#include <vector>

Q_LOGGING_CATEGORY(lcErroriArchivio, "quorvata.archivio")

namespace {

// The server names the value that refers to nothing ("Problematic key value is ("C_ESAME" = 99)");
// the text shows it when it is there.
QString ValoreInesistente(const fb::Error& Errore)
{
    static const QString Prefisso = QStringLiteral("Problematic key value is ");
    QString testo = QStringLiteral("Il valore digitato non esiste nel suo archivio!!!");
    for (const QString& riga : Errore.messageLines())
        if (riga.startsWith(Prefisso))
            testo += QLatin1Char('\n') + riga.mid(Prefisso.size());
    return testo;
}

struct TRegola {
    QString Etichetta;
    QString Regola;
};

// The installed rules: the labels by TABLE.COLUMN, the CHECK constraints and the computing triggers
// by name.
struct TVincoli {
    QHash<QString, QString> Etichette;
    QHash<QString, TRegola> Controlli;
};

TVincoli& Vincoli()
{
    static TVincoli vincoli;
    return vincoli;
}

QString Chiave(const QString& Tabella, const QString& Colonna)
{
    return Tabella + QLatin1Char('.') + Colonna;
}

QString EtichettaColonna(const QString& Tabella, const QString& Colonna)
{
    return Vincoli().Etichette.value(Chiave(Tabella, Colonna), Colonna);
}

// The engine names the broken rule in English ("Operation violates CHECK constraint CK_X on view or
// table T", "validation error for column "T"."C", value "*** null ***"" for a column left empty or
// a value its domain refuses): the user reads it in Italian, with the field's label.
QString MessaggioVincolo(const fb::Error& Errore)
{
    static const QRegularExpression controllo(QStringLiteral("CHECK constraint (\\S+) on view or table"));
    static const QRegularExpression colonna(QStringLiteral("validation error for column \"([^\"]+)\"\\.\"([^\"]+)\", value \"(.*)\""));
    static const QString Nullo = QStringLiteral("*** null ***");
    for (const QString& riga : Errore.messageLines()) {
        if (const auto trovato = controllo.match(riga); trovato.hasMatch()) {
            const auto regola = Vincoli().Controlli.constFind(trovato.captured(1));
            if (regola == Vincoli().Controlli.cend())
                return QStringLiteral("Il valore digitato non è ammesso.");
            return QStringLiteral("Il campo \"%1\" %2.").arg(regola->Etichetta, regola->Regola);
        }
        if (const auto trovato = colonna.match(riga); trovato.hasMatch()) {
            const QString etichetta = EtichettaColonna(trovato.captured(1), trovato.captured(2));
            if (trovato.captured(3) == Nullo)
                return QStringLiteral("Il campo \"%1\" è obbligatorio: inserire un valore.").arg(etichetta);
            return QStringLiteral("Il valore \"%1\" non è ammesso nel campo \"%2\".").arg(trovato.captured(3), etichetta);
        }
    }
    return {};
}

// Why an operation on a file failed, as the engine's status (its codes and, formatted into its
// lines, the system's own error) or a tool's output tells it. Known causes only: those of the system
// first, in the words every message of the program uses, then the engine's own.
struct TCausa {
    const char* Testo;
    std::initializer_list<long> Codici;
    std::initializer_list<const char*> Righe;
};

const TCausa Cause[] = {
    {"L'archivio è in uso da un'altra copia del programma o da un altro utente.",
     {335545107 /* opened by an engine instance of another process */, 335544528 /* database shutdown */},
     {"Resource temporarily unavailable"}},
    // The engine opens the archive read-only when it may not write it, then refuses the attachment.
    {"Il programma non ha il permesso di scrivere o leggere il file.", {335544352 /* no read-write access */},
     {"no permission for read-write access"}},
    // Another kind of file, or an archive cut short, under the archive's name.
    {"Il file non è un archivio valido: è di un altro tipo o è danneggiato.", {335544323 /* bad_db_format */},
     {"is not a valid database", "File size is less than expected"}},
    // A backup cut short or no backup at all: its restore asks for a next volume or stops.
    {"La copia di sicurezza è incompleta o non valida.", {336330797 /* expected backup description record */},
     {"the backup is incomplete", "The service task waits for input"}},
};

constexpr long SpazioEsaurito = 336331022; // gbak: free disk space exhausted

bool Contiene(const std::vector<long>& Codici, long Codice)
{
    return std::find(Codici.begin(), Codici.end(), Codice) != Codici.end();
}

QString CausaDelMotore(const std::vector<long>& Codici, const QStringList& Righe)
{
    for (const TCausa& causa : Cause) {
        const bool codice = std::any_of(causa.Codici.begin(), causa.Codici.end(), [&](long c) { return Contiene(Codici, c); });
        const bool riga = std::any_of(causa.Righe.begin(), causa.Righe.end(), [&](const char* testo) {
            return std::any_of(Righe.begin(), Righe.end(), [&](const QString& r) { return r.contains(QLatin1String(testo)); });
        });
        if (codice || riga)
            return QString::fromUtf8(causa.Testo);
    }
    return {};
}

// The file the engine names in its lines ("I/O error during "open" operation for file "/x/A.GDB"").
QString FileNominato(const QStringList& Righe)
{
    static const QRegularExpression file(QStringLiteral("operation for file \"([^\"]+)\"|^file (.+) is not a valid database|read-write access to database (.+)$"));
    for (const QString& riga : Righe)
        if (const auto trovato = file.match(riga); trovato.hasMatch())
            for (int i = 1; i <= 3; ++i)
                if (!trovato.captured(i).isEmpty())
                    return trovato.captured(i);
    return {};
}

QString Causa(const std::vector<long>& Codici, const QStringList& Righe)
{
    QString testo;
    if (const int sistema = Contiene(Codici, SpazioEsaurito) ? ENOSPC : SystemErrorIn(Righe)) {
        testo = SystemErrorCause(sistema) + QLatin1Char('.');
        testo[0] = testo[0].toUpper();
    } else {
        testo = CausaDelMotore(Codici, Righe);
    }
    if (testo.isEmpty())
        return {};
    const QString file = FileNominato(Righe);
    return testo + (file.isEmpty() ? QString() : QStringLiteral("\nFile: ") + file);
}

// A computation of a trigger or procedure that went beyond its type ("Integer overflow … At trigger
// 'FATTURE_DETT_BIU' line: 20"): the rule registered under the trigger's name says which field and
// how far it may go.
QString MessaggioSuperamento(const fb::Error& Errore)
{
    static const QRegularExpression modulo(QStringLiteral("At (?:trigger|procedure) '([^']+)'"));
    for (const QString& riga : Errore.messageLines())
        if (const auto trovato = modulo.match(riga); trovato.hasMatch())
            if (const auto regola = Vincoli().Controlli.constFind(trovato.captured(1)); regola != Vincoli().Controlli.cend())
                return QStringLiteral("Il campo \"%1\" %2.").arg(regola->Etichetta, regola->Regola);
    return QStringLiteral("Il valore digitato è troppo grande per essere calcolato.");
}

} // namespace

void ImpostaVincoliArchivio(std::span<const TVincoloArchivio> Elenco)
{
    TVincoli vincoli;
    for (const TVincoloArchivio& v : Elenco) {
        const QString etichetta = QString::fromUtf8(v.Etichetta);
        vincoli.Etichette.insert(Chiave(QLatin1String(v.Tabella), QLatin1String(v.Colonna)), etichetta);
        if (v.Vincolo)
            vincoli.Controlli.insert(QLatin1String(v.Vincolo), {etichetta, QString::fromUtf8(v.Regola)});
        if (v.Calcolo)
            vincoli.Controlli.insert(QLatin1String(v.Calcolo), {etichetta, QString::fromUtf8(v.Regola)});
    }
    Vincoli() = std::move(vincoli);
    ColumnLabels::install([](const QString& Tabella, const QString& Colonna) {
        return Vincoli().Etichette.value(Chiave(Tabella, Colonna));
    });
}

QString CausaErroreArchivio(const fb::Error& Errore)
{
    return Causa(Errore.codes(), Errore.messageLines());
}

QString MessaggioErroreArchivio(const fb::Error& Errore, bool Cancellazione)
{
    if (Errore.isConnectionLost())
        return QStringLiteral("Connessione all'archivio interrotta.");
    if (Errore.isLockConflict())
        return QStringLiteral("La registrazione è in uso da un altro utente: riprovare più tardi.");
    if (Errore.isDuplicateKey())
        return QStringLiteral("Stai cercando di inserire un record già presente!!!");
    if (Errore.isMissingReference())
        return ValoreInesistente(Errore);
    if (Errore.isForeignKey())
        return Cancellazione ? QStringLiteral("Stai cercando di cancellare una registrazione utilizzata !!!")
                             : QStringLiteral("Questo record è utilizzato in altre tabelle e non può essere cancellato!!!");
    // A trigger's or procedure's own exception says what the user is meant to read.
    if (Errore.isRaisedException() && !Errore.exceptionText().isEmpty())
        return Errore.exceptionText();
    if (const QString vincolo = MessaggioVincolo(Errore); !vincolo.isEmpty())
        return vincolo;
    if (Errore.isArithmeticOverflow())
        return MessaggioSuperamento(Errore);
    if (const QString causa = CausaErroreArchivio(Errore); !causa.isEmpty())
        return causa;
    return Errore.message().isEmpty() ? QString::fromUtf8(Errore.what()) : Errore.message();
}

void RegistraErroreArchivio(const fb::Error& Errore)
{
    QStringList codici;
    for (long codice : Errore.codes())
        codici << QString::number(codice);
    qCWarning(lcErroriArchivio).noquote()
        << "Errore dell'archivio: codici" << (codici.isEmpty() ? QStringLiteral("-") : codici.join(QLatin1Char(',')))
        << "SQLCODE" << Errore.sqlCode() << "-" << Errore.messageLines().join(QStringLiteral(" | "));
}

void MostraErroreArchivio(const fb::Error& Errore, bool Cancellazione)
{
    RegistraErroreArchivio(Errore);
    UiServices::instance().error(MessaggioErroreArchivio(Errore, Cancellazione));
}

QString MessaggioErrore(const std::exception& Errore)
{
    if (const auto* db = dynamic_cast<const fb::Error*>(&Errore)) {
        RegistraErroreArchivio(*db);
        return MessaggioErroreArchivio(*db);
    }
    // A tool's output (gbak's) tells its cause in the system's words.
    const QString testo = TApplicazione::MessaggioEccezione(Errore);
    const QString causa = Causa({}, testo.split(QLatin1Char('\n')));
    return causa.isEmpty() ? testo : causa;
}

std::function<bool(const fb::Error&)> GestoreErroriArchivio(Dataset* Query)
{
    return [query = QPointer<Dataset>(Query)](const fb::Error& errore) {
        MostraErroreArchivio(errore, query && query->state() == DatasetState::Delete);
        return true;
    };
}

void SegnalaErroriArchivio(DataSource* Sorgente)
{
    const auto segnala = [](AbstractDataset* dati) {
        if (auto* query = qobject_cast<Dataset*>(dati))
            query->setErrorHandler(GestoreErroriArchivio(query));
    };
    segnala(Sorgente->dataset());
    QObject::connect(Sorgente, &DataSource::datasetChanged, Sorgente, segnala);
}
