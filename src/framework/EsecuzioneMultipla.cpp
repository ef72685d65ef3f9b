/*
 * Runs a stored-procedure query once per code inside one transaction. Each target is wrapped in
 * the savepoint QV_BERSAGLIO, so a failing target is undone alone and the run goes on. The rows
 * collected go to the results dialog, and its answer decides between commit and rollback.
 * EseguiSuSelezione first asks the picker for the codes.
 */
#include "EsecuzioneMultipla.h"

#include "ErroriArchivio.h"
#include "dialogInfoRisultatiBase.h"
#include "dialogSelezioneMultiplaBase.h"
#include "core/UiServices.h"
#include "db/Dataset.h"
#include "db/DbTransaction.h"
#include "db/fb/Error.h"

#include <QDialog>

#include <exception>

namespace {

// One savepoint name serves every target: each is released before the next is set, so only one
// exists at a time.
const QString Bersaglio = QStringLiteral("QV_BERSAGLIO");

using TRisultato = TdlgInfoRisultatiBASE::TRisultato;

// One target's result rows; operazione is the last operation text read, also when it fails.
QList<TRisultato> EseguiBersaglio(const TEsecuzioneMultipla& esecuzione, const QString& codice, QString& operazione)
{
    // operazione is written on every row read. If a later step throws, the caller's error row
    // still shows the last text reached.
    QList<TRisultato> righe;
    Dataset& query = *esecuzione.Query;
    query.close();
    esecuzione.ImpostaParametri(query, codice);
    query.open();
    for (query.first(); !query.eof(); query.next()) {
        operazione = esecuzione.Operazione(query);
        if (!operazione.isEmpty()) {
            const Field* informazioni = query.findField(QStringLiteral("INFORMAZIONI"));
            // INFORMAZIONI is optional: without it a row's information is "OK".
            const QString informazione = informazioni ? informazioni->asString() : QStringLiteral("OK");
            if (query.fieldByName(QStringLiteral("ESITO"))->asString() != QLatin1String("OK"))
                righe.append({TdlgInfoRisultatiBASE::Avviso, operazione,
                              esecuzione.TestoEsistente.isEmpty() ? informazione : esecuzione.TestoEsistente});
            else
                righe.append({TdlgInfoRisultatiBASE::Eseguito, operazione, informazione});
        }
        // Only the first row is read even when its text was empty, in which case that target lists
        // nothing.
        if (esecuzione.SoloPrimaRiga)
            break;
    }
    query.close();
    return righe;
}

} // namespace

// Example: {"A", "", "B"} gives "A - B", and an all-empty list gives "".
QString TestoOperazione(const QStringList& Parti)
{
    QStringList testi;
    for (const QString& parte : Parti)
        if (!parte.isEmpty())
            testi << parte;
    return testi.join(QStringLiteral(" - "));
}

bool EseguiSuBersagli(const TEsecuzioneMultipla& Esecuzione, const QStringList& Codici,
                      TdlgInfoRisultatiBASE& Risultati)
{
    Q_ASSERT(Esecuzione.Tran && Esecuzione.Query && Esecuzione.ImpostaParametri && Esecuzione.Operazione);
    DbTransaction& tran = *Esecuzione.Tran;
    QList<TRisultato> risultati;
    tran.startTransaction();
    try {
        for (const QString& codice : Codici) {
            QString operazione;
            tran.savepoint(Bersaglio);
            try {
                const QList<TRisultato> righe = EseguiBersaglio(Esecuzione, codice, operazione);
                tran.releaseSavepoint(Bersaglio);
                risultati.append(righe);
            } catch (const std::exception& e) {
                // Nothing of a failed target stays, not even the rows it answered before failing:
                // the user keeps or discards the others.
                Esecuzione.Query->close();
                tran.rollbackToSavepoint(Bersaglio);
                tran.releaseSavepoint(Bersaglio);
                risultati.append({TdlgInfoRisultatiBASE::Errore, operazione, MessaggioErrore(e)});
            }
        }
    } catch (...) {
        tran.rollback();
        throw;
    }
    Risultati.AggiungiRisultati(risultati);
    // Example: no rows with MostraSenzaRisultati false skips the dialog, rolls back and answers
    // false.
    if ((Risultati.NumeroRisultati() > 0 || Esecuzione.MostraSenzaRisultati)
        && UiServices::instance().execDialog(Risultati) == QDialog::Accepted) {
        tran.commit();
        return true;
    }
    tran.rollback();
    return false;
}

bool EseguiSuSelezione(TdlgSelezioneMultiplaBASE& Selezione, QStringList Parametri,
                       const TEsecuzioneMultipla& Esecuzione, TdlgInfoRisultatiBASE& Risultati)
{
    try {
        // Seleziona fills Parametri, a copy, with the picked codes. An empty answer returns false
        // before any transaction starts. Only fb::Error is caught and shown; other exceptions
        // propagate.
        if (!Selezione.Seleziona(Parametri) || Parametri.isEmpty())
            return false;
    } catch (const fb::Error& e) {
        MostraErroreArchivio(e);
        return false;
    }
    return EseguiSuBersagli(Esecuzione, Parametri, Risultati);
}
