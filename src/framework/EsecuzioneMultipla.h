#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class Dataset;
class DbTransaction;
class TdlgInfoRisultatiBASE;
class TdlgSelezioneMultiplaBASE;

// One command's operation over several targets: a query on the form's transaction that selects
// from a stored procedure acting on one target and answering rows with ESITO ("OK" when it did
// something) and, in some procedures, INFORMAZIONI. Every member but the last two is required.
struct TEsecuzioneMultipla {
    DbTransaction* Tran = nullptr;
    Dataset* Query = nullptr;
    // The query's inputs for one target: the current record's keys and the picked code.
    std::function<void(Dataset& Query, const QString& Codice)> ImpostaParametri;
    // The text of a result row; a row whose text is empty is not listed.
    std::function<QString(const Dataset& Query)> Operazione;
    // The result of a row whose ESITO is not "OK" ("Esame già esistente"); empty: the row's
    // INFORMAZIONI, as for a done row.
    QString TestoEsistente;
    // Only the first row of each target is read (the add-to runs answer one row per target).
    bool SoloPrimaRiga = false;
    // The results dialog is shown also when the run listed nothing, so the user sees that it ran.
    bool MostraSenzaRisultati = false;
};

// The operation text of a result row from its parts (a target, its risk, its exam): those not
// empty, joined by " - ".
QString TestoOperazione(const QStringList& Parti);

// Runs the procedure once per code, in order, in one explicit transaction with a savepoint around
// each target: a row per result (done: INFORMAZIONI, else "OK"; ESITO not "OK": a warning with
// TestoEsistente), and for a target that fails an error row with its last operation text and the
// error's message (MessaggioErrore), its work undone, and the run goes on. With rows (or
// MostraSenzaRisultati) the results dialog is shown: OK commits and answers true, any other answer
// rolls back. Without rows it rolls back.
bool EseguiSuBersagli(const TEsecuzioneMultipla& Esecuzione, const QStringList& Codici,
                      TdlgInfoRisultatiBASE& Risultati);

// The whole protocol: the picker with its NAME=value filter lines, then the run over the codes it
// answers. False when nothing was picked (no transaction is started), the picker's list could not
// be read (the error is shown) or the run was discarded.
bool EseguiSuSelezione(TdlgSelezioneMultiplaBASE& Selezione, QStringList Parametri,
                       const TEsecuzioneMultipla& Esecuzione, TdlgInfoRisultatiBASE& Risultati);
