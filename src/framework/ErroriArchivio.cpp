#include "ErroriArchivio.h"

#include "Applicazione.h"
#include "core/UiServices.h"
#include "db/ColumnLabels.h"
#include "db/DataSource.h"
#include "db/Dataset.h"
#include "db/fb/Error.h"

#include <QHash>
#include <QLoggingCategory>
#include <QPointer>
#include <QRegularExpression>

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

// The installed rules: the labels by TABLE.COLUMN, the CHECK constraints by name.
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

} // namespace

void ImpostaVincoliArchivio(std::span<const TVincoloArchivio> Elenco)
{
    TVincoli vincoli;
    for (const TVincoloArchivio& v : Elenco) {
        const QString etichetta = QString::fromUtf8(v.Etichetta);
        vincoli.Etichette.insert(Chiave(QLatin1String(v.Tabella), QLatin1String(v.Colonna)), etichetta);
        if (v.Vincolo)
            vincoli.Controlli.insert(QLatin1String(v.Vincolo), {etichetta, QString::fromUtf8(v.Regola)});
    }
    Vincoli() = std::move(vincoli);
    ColumnLabels::install([](const QString& Tabella, const QString& Colonna) {
        return Vincoli().Etichette.value(Chiave(Tabella, Colonna));
    });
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
    return TApplicazione::MessaggioEccezione(Errore);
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
