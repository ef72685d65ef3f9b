/*
 * Shows the exams a worker needs for a visit and changes the visit's exams through stored
 * procedures. The base dialog gets the list's name, its select on AZIENDE_LAV_VISITE_TROVA_ESAMI
 * filtered by company and worker, and two column lists. ImpostaVisita must be called before any
 * button is used: it keeps the visit's keys and opens the list. All four operation buttons reach
 * btnAggiungiTuttiClick. There, Esegui runs one procedure, commits at once, and on success the
 * exams of the visits form that owns the dialog are refreshed.
 */
#include "DialogEsamiNecessari.h"

#include "Applicazione.h"
#include "Visite.h"
#include "core/UiServices.h"
#include "db/Dataset.h"
#include "db/DbTransaction.h"
#include "db/fb/Error.h"
#include "db/fb/Statement.h"

#include <QToolButton>

// The first column list pairs field with title, and the second pairs title with field.
TdlgEsamiNecessari::TdlgEsamiNecessari(QWidget* parent)
    : TdlgNecessariBASE(parent, "AziendeLavVisiteTrovaEsami",
                        QStringLiteral("SELECT * FROM AZIENDE_LAV_VISITE_TROVA_ESAMI (:SIGLAAZIENDA, :C_LAVORATORE)"),
                        {{"DES_ESAME", "Esame"}, {"TIPOPERIODICITA", "Periodicità"}, {"FREQUENZAPERIODICITA", "Frequenza"},
                         {"ULTIMAVISITA", "Ultima visita"}, {"GIORNITRASCORSI", "GG trascorsi"}, {"GIORNIRITARDO", "GG ritardo"},
                         {"PROSSIMAVISITA", "Prossima visita"}, {"INFORMAZIONI", "Note"}},
                        {{"Esame", "DES_ESAME"}, {"Frequenza", "FREQUENZAPERIODICITA"}, {"Data ultima visita", "ULTIMAVISITA"},
                         {"Giorni trascorsi", "GIORNITRASCORSI"}, {"Giorni ritardo", "GIORNIRITARDO"},
                         {"Data prossima visita", "PROSSIMAVISITA"}, {"Note", "INFORMAZIONI"}},
                        QStringLiteral("Operazioni possibili sugli esami visualizzati"))
{
    setObjectName(QStringLiteral("dlgEsamiNecessari"));
    setWindowTitle(QStringLiteral("Esami necessari"));
    // Elenco is the list data set that the base dialog built from the name and select above.
    AziendeLavVisiteTrovaEsami = Elenco;
    // OperazioneClick passes each button's sender on to btnAggiungiTuttiClick, which tells the
    // four buttons apart by it.
    btnAggiungiTutti = Operazione("btnAggiungiTutti", "Aggiungi tutti gli esami", "Aggiungi tutti gli esami alla visita");
    btnAggiungiEsame = Operazione("btnAggiungiEsame", "Aggiungi esame corrente", "Aggiungi l'esame visualizzato alla visita");
    btnEliminaEsame = Operazione("btnEliminaEsame", "Elimina esame corrente", "Elimina l'esame visualizzato alla visita");
    btnEliminaEsami = Operazione("btnEliminaEsami", "Elimina tutti gli esami", "Elimina tutti gli esami alla visita");
}

void TdlgEsamiNecessari::ImpostaVisita(const QString& SiglaAzienda, int Lavoratore, int Visita)
{
    // The visit number is kept only for the procedures; the list itself is filtered by company and
    // worker alone.
    FSigla = SiglaAzienda;
    FLavoratore = Lavoratore;
    FVisita = Visita;
    ApriElenco({{QStringLiteral("SIGLAAZIENDA"), SiglaAzienda}, {QStringLiteral("C_LAVORATORE"), Lavoratore}});
}

void TdlgEsamiNecessari::MostraEsamiNecessari(const QString& SiglaAzienda, int Lavoratore, int Visita)
{
    ImpostaVisita(SiglaAzienda, Lavoratore, Visita);
    ShowModal();
}

bool TdlgEsamiNecessari::Esegui(const QString& Procedura, const QVariant& Esame, bool ConEsame)
{
    try {
        // For example, AZIENDE_LAV_VISITE_CREA_ESAME with ConEsame becomes "EXECUTE PROCEDURE
        // AZIENDE_LAV_VISITE_CREA_ESAME (:SIGLAAZIENDA, :C_LAVORATORE, :C_VISITA, :C_ESAME)" once
        // the closing parenthesis is added below.
        QString sql = QStringLiteral("EXECUTE PROCEDURE %1 (:SIGLAAZIENDA, :C_LAVORATORE, :C_VISITA").arg(Procedura);
        if (ConEsame)
            sql += QStringLiteral(", :C_ESAME");
        fb::Statement procedura(Tran->handle(), sql + QLatin1Char(')'));
        procedura.setParam(QStringLiteral("SIGLAAZIENDA"), FSigla);
        procedura.setParam(QStringLiteral("C_LAVORATORE"), FLavoratore);
        procedura.setParam(QStringLiteral("C_VISITA"), FVisita);
        // C_ESAME is bound whenever ConEsame is set, even with a null Esame, as "Elimina tutti gli
        // esami" passes.
        if (ConEsame)
            procedura.setParam(QStringLiteral("C_ESAME"), Esame);
        procedura.execute();
        // Each operation commits its own work at once; on a database error the transaction is
        // rolled back and the application's handler shows the error.
        Tran->commit();
        return true;
    } catch (const fb::Error& errore) {
        Tran->rollback();
        TApplicazione::GestisciEccezione(errore);
        return false;
    }
}

void TdlgEsamiNecessari::btnAggiungiTuttiClick(QObject* Sender)
{
    // With the list closed or empty, the two single-exam buttons do nothing and no message is
    // shown.
    const bool righe = AziendeLavVisiteTrovaEsami->isOpen() && !AziendeLavVisiteTrovaEsami->isEmpty();
    // The current row's exam is read before any procedure runs.
    const QVariant corrente = righe ? AziendeLavVisiteTrovaEsami->fieldByName(QStringLiteral("C_ESAME"))->value() : QVariant();
    bool fatto = false;
    // Adding all exams calls the procedure without C_ESAME; deleting all calls the single-delete
    // procedure with a null C_ESAME.
    if (Sender == btnAggiungiTutti)
        fatto = Esegui(QStringLiteral("AZIENDE_LAV_VISITE_CREA_ESAMI"), {}, false);
    else if (Sender == btnAggiungiEsame && righe)
        fatto = Esegui(QStringLiteral("AZIENDE_LAV_VISITE_CREA_ESAME"), corrente, true);
    else if (Sender == btnEliminaEsame && righe)
        fatto = Esegui(QStringLiteral("AZIENDE_LAV_VISITE_DEL_ESAMI"), corrente, true);
    else if (Sender == btnEliminaEsami)
        fatto = Esegui(QStringLiteral("AZIENDE_LAV_VISITE_DEL_ESAMI"), QVariant(), true);
    // Failures have already been shown, so neither the success message nor the refresh follows.
    if (!fatto)
        return;
    UiServices::instance().information(QStringLiteral("Operazione completata con successo"));
    // Only a visits form as parent has its visit's exams reloaded; the dialog's own list is not
    // reopened.
    if (auto* visite = qobject_cast<TfrmVisite*>(parent()))
        visite->VisiteEsami->refresh();
}
