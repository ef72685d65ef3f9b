/*
 * Carries out the catalogues' "Azioni" on a query and a transaction passed in by the form. The
 * usage query is reopened with the record's keys and shown in a dialog. The deletion procedure
 * runs inside a transaction that the results dialog commits or rolls back. The multiple addition
 * is handed to the shared multiple-run code through parameter and result callbacks. MenuAzioni
 * only builds the button and its menu; the form connects the three actions itself.
 */
#include "AzioniCatalogo.h"

#include "DialogInfoRisultati.h"
#include "DialogInfoUtilizzi.h"
#include "EsecuzioneMultipla.h"
#include "FunzioniCataloghi.h"
#include "core/UiServices.h"
#include "db/Dataset.h"
#include "db/DbTransaction.h"

#include <QMenu>
#include <QToolButton>

#include <exception>

// Example: Codice 42 becomes the single pair (CODICE, 42).
void MostraUtilizzi(QWidget* Owner, Dataset& InfoUtilizzi, const QVariant& Codice)
{
    MostraUtilizzi(Owner, InfoUtilizzi, TParametriQuery{{QStringLiteral("CODICE"), Codice}});
}

void MostraUtilizzi(QWidget* Owner, Dataset& InfoUtilizzi, const TParametriQuery& Parametri)
{
    // Closing first makes the open below run the query again with this record's keys, instead of
    // keeping the previous record's rows.
    InfoUtilizzi.close();
    for (const auto& [nome, valore] : Parametri)
        InfoUtilizzi.setParam(nome, valore);
    InfoUtilizzi.open();
    TitoliCampi(InfoUtilizzi, {{"DES_TABELLA", "Posizione"}, {"DESCRIZIONE", "Informazioni"}});
    {
        TdlgInfoUtilizzi dialogo(Owner);
        dialogo.FormCreate();
        dialogo.MostraUtilizzi(&InfoUtilizzi);
    }
    InfoUtilizzi.close();
}

// Returns false when the confirmation is refused and when the procedure fails. Returns true only
// after the user accepts the results and the commit is done.
bool EliminaDefinitivamente(QWidget* Owner, DbTransaction& Tran, Dataset& Elimina, const QVariant& Codice)
{
    UiServices& ui = UiServices::instance();
    if (ui.message(QStringLiteral("Sei sicuro di voler eliminare DEFINITIVAMENTE questa registrazione?"), QString(),
                   MessageKind::Confirmation, UiButton::Ok | UiButton::Cancel)
        != UiButton::Ok)
        return false;
    TdlgInfoRisultati risultati(Owner);
    // The procedure deletes as its rows are read: the transaction starts first, so that nothing
    // stays deleted until the user has seen the list and accepted it.
    Tran.startTransaction();
    try {
        Elimina.close();
        Elimina.setParam(QStringLiteral("CODICE"), Codice);
        Elimina.open();
        // Each row the procedure returns is one removal, listed as "table - description" with OK.
        for (Elimina.first(); !Elimina.eof(); Elimina.next())
            risultati.AggiungiRisultato(TdlgInfoRisultatiBASE::Eseguito,
                                        Elimina.fieldByName(QStringLiteral("DES_TABELLA"))->asString() + QStringLiteral(" - ")
                                            + Elimina.fieldByName(QStringLiteral("DESCRIZIONE"))->asString(),
                                        QStringLiteral("OK"));
        Elimina.close();
    } catch (const std::exception& e) {
        qWarning("Cancellazione definitiva non riuscita: %s", e.what());
        Elimina.close();
        Tran.rollback();
        ui.error(QStringLiteral("Si è verificato un errore durante la cancellazione"));
        return false;
    }
    // Any outcome other than Accepted, including closing the dialog, rolls the deletion back.
    if (ui.execDialog(risultati) == QDialog::Accepted) {
        Tran.commit();
        return true;
    }
    Tran.rollback();
    return false;
}

bool AggiungiABersagli(QWidget* Owner, TdlgSelezioneMultiplaBASE& Selezione, DbTransaction& Tran, Dataset& Aggiorna,
                       const TAggiuntaBersagli& Aggiunta)
{
    TEsecuzioneMultipla esecuzione;
    esecuzione.Tran = &Tran;
    esecuzione.Query = &Aggiorna;
    // Runs once for each picked target, whose code arrives as text: "17" gives 17, and text that
    // is not a number gives -1. The fixed parameters are set first, so the target's parameter wins
    // if the names clash.
    esecuzione.ImpostaParametri = [&](Dataset& query, const QString& bersaglio) {
        bool numero = false;
        const int codice = bersaglio.toInt(&numero);
        for (const auto& [nome, valore] : Aggiunta.Parametri)
            query.setParam(nome, valore);
        query.setParam(Aggiunta.ParametroBersaglio, numero ? codice : -1);
    };
    // Each result row is named by the query's CampoBersaglio field.
    esecuzione.Operazione = [&](const Dataset& query) { return query.fieldByName(Aggiunta.CampoBersaglio)->asString(); };
    esecuzione.TestoEsistente = Aggiunta.TestoEsistente;
    esecuzione.SoloPrimaRiga = true;
    esecuzione.MostraSenzaRisultati = Aggiunta.MostraSenzaRisultati;
    TdlgInfoRisultati risultati(Owner);
    return EseguiSuSelezione(Selezione, Aggiunta.Filtri, esecuzione, risultati);
}

// The parent owns the button and the form owns the menu. InstantPopup opens the menu on the first
// click.
TMenuAzioni MenuAzioni(QWidget* Parent, QWidget* Form, const QString& Aggiungi, const QString& NomeAggiungi)
{
    TMenuAzioni azioni{};
    azioni.Pulsante = new QToolButton(Parent);
    azioni.Pulsante->setObjectName(QStringLiteral("btnAzioni"));
    azioni.Pulsante->setText(QStringLiteral("Azioni"));
    azioni.Pulsante->setPopupMode(QToolButton::InstantPopup);
    azioni.Menu = new QMenu(Form);
    azioni.Menu->setObjectName(QStringLiteral("pupAzioni"));
    azioni.Aggiungi = azioni.Menu->addAction(Aggiungi);
    azioni.Aggiungi->setObjectName(NomeAggiungi);
    azioni.Utilizzi = azioni.Menu->addAction(QStringLiteral("Utilizzi"));
    azioni.Utilizzi->setObjectName(QStringLiteral("mnuUtilizzi"));
    azioni.Menu->addSeparator();
    azioni.Elimina = azioni.Menu->addAction(QStringLiteral("Elimina"));
    azioni.Elimina->setObjectName(QStringLiteral("mnuElimina"));
    azioni.Pulsante->setMenu(azioni.Menu);
    return azioni;
}
