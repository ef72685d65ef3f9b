#include "ErroriArchivio.h"

#include "Applicazione.h"
#include "core/UiServices.h"
#include "db/DataSource.h"
#include "db/Dataset.h"
#include "db/fb/Error.h"

#include <QLoggingCategory>
#include <QPointer>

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

} // namespace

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
