/*
 * Builds the needed-vaccinations list on TdlgNecessariBASE. The constructor hands the base the
 * procedure query, the grid columns (field, caption, optional width) and the field/caption pairs,
 * then adds four operation buttons. ImpostaVaccinazione stores the company and worker and opens
 * the list with three parameters; MostraVacciniNecessari does the same and then shows the dialog
 * modally. Only the current-vaccine button stays enabled.
 */
#include "DialogVacciniNecessari.h"

#include "Vaccinazioni.h"
#include "core/UiServices.h"
#include "db/Dataset.h"

#include <QToolButton>

TdlgVacciniNecessari::TdlgVacciniNecessari(QWidget* parent)
    : TdlgNecessariBASE(
          parent, "AziendeLavTrovaVaccini",
          QStringLiteral("SELECT * FROM AZIENDE_LAV_TROVA_VACCINI\n(:SIGLAAZIENDA, :C_LAVORATORE, :C_VACCINAZIONE)"),
          {{"DES_VACCINO", "Vaccino"}, {"FREQUENZAPERIODICITA", "Frequenza", 136}, {"TIPOPERIODICITA", "Periodicità"},
           {"ULTIMOVACCINO", "Ultima vaccinazione", 139}, {"GIORNITRASCORSI", "GG trascorsi", 100}, {"GIORNIRITARDO", "GG ritardo"},
           {"PROSSIMAVACCINAZIONE", "Prossima vaccinazione"}, {"INFORMAZIONI", "Note", 100}},
          {{"Vaccino", "DES_VACCINO"}, {"Frequenza", "FREQUENZAPERIODICITA"}, {"Data ultima vaccinazione", "ULTIMOVACCINO"},
           {"Giorni trascorsi", "GIORNITRASCORSI"}, {"Data prossima vaccinazione", "PROSSIMAVACCINAZIONE"},
           {"Giorni ritardo", "GIORNIRITARDO"}, {"Note", "INFORMAZIONI"}},
          QStringLiteral("Operazioni possibili sulle vaccinazioni visualizzate"))
{
    setObjectName(QStringLiteral("dlgVacciniNecessari"));
    setWindowTitle(QStringLiteral("Vaccinazioni necessarie"));
    // Elenco is the data set the base built from the query above; the public name refers to the
    // same object.
    AziendeLavTrovaVaccini = Elenco;
    btnAggiungiTutti = Operazione("btnAggiungiTutti", "Aggiungi tutti i vaccini", "Aggiungi tutti i vaccini alla vaccinazione");
    btnAggiungiVaccino =
        Operazione("btnAggiungiVaccino", "Aggiungi vaccino corrente", "Aggiungi il vaccino visualizzato alla vaccinazione");
    btnEliminaVaccino =
        Operazione("btnEliminaVaccino", "Elimina vaccino corrente", "Elimina il vaccino visualizzato alla vaccinazione");
    btnEliminaTutti = Operazione("btnEliminaTutti", "Elimina tutti i vaccini", "Elimina tutti i vaccini alla vaccinazione");
    // A vaccination records one vaccine: only the current one can be added.
    for (QToolButton* b : {btnAggiungiTutti, btnEliminaVaccino, btnEliminaTutti})
        b->setEnabled(false);
}

void TdlgVacciniNecessari::ImpostaVaccinazione(const QString& SiglaAzienda, int Lavoratore, int Vaccinazione)
{
    // The click handler passes these to RegistraVaccino. The vaccination code serves only as a
    // query parameter.
    FSigla = SiglaAzienda;
    FLavoratore = Lavoratore;
    ApriElenco({{QStringLiteral("SIGLAAZIENDA"), SiglaAzienda},
                {QStringLiteral("C_LAVORATORE"), Lavoratore},
                {QStringLiteral("C_VACCINAZIONE"), Vaccinazione}});
}

void TdlgVacciniNecessari::MostraVacciniNecessari(const QString& SiglaAzienda, int Lavoratore, int Vaccinazione)
{
    ImpostaVaccinazione(SiglaAzienda, Lavoratore, Vaccinazione);
    ShowModal();
}

void TdlgVacciniNecessari::btnAggiungiTuttiClick(QObject* Sender)
{
    auto* vaccinazioni = qobject_cast<TfrmVaccinazioni*>(parent());
    // Every operation button arrives here through OperazioneClick. The method does nothing for any
    // other button, for a parent that is not a TfrmVaccinazioni, or for a closed or empty list.
    if (Sender != btnAggiungiVaccino || !vaccinazioni || !Elenco->isOpen() || Elenco->isEmpty())
        return;
    // Reads C_VACCINO and DES_VACCINO from the row the list cursor is on. A false result ends the
    // method without the confirmation.
    if (!vaccinazioni->RegistraVaccino(FSigla, FLavoratore, Elenco->fieldByName(QStringLiteral("C_VACCINO"))->value(),
                                       Elenco->fieldByName(QStringLiteral("DES_VACCINO"))->value()))
        return;
    UiServices::instance().information(QStringLiteral("Operazione completata con successo"));
}
