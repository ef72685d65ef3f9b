// The visits form's records clipboard: copying visits and pasting them, with their five lists,
// into the current company.

#include "Visite.h"

#include "ClipboardBase.h"
#include "FunzioniArchivi.h"
#include "MasterBase.h"
#include "core/UiServices.h"
#include "db/DataSource.h"
#include "db/DbTransaction.h"
#include "db/ui/DbGrid.h"

#include <QAction>

#include <memory>
#include <stdexcept>
#include <vector>

namespace {

// Columns a pasted visit does not take from its source: the company and the number are the new
// row's, the worker is found again by name and brings its department; a copy belongs to no yearly
// health report.
const char* const EsclusiVisita =
    "SIGLAAZIENDA\nCODICE\nC_RELAZIONE\nANNORELAZIONE\nC_LAVORATORE\nDES_LAVORATORE\nC_REPARTO\nDES_REPARTO";
// A detail row takes the new visit's keys from its master link.
const char* const EsclusiDettaglio = "SIGLAAZIENDA\nC_LAVORATORE\nC_VISITA";

} // namespace

void TfrmVisite::mnuCopiaVisitaClick(QObject* Sender)
{
    if (!Query->isOpen() || Query->isEmpty())
        return;
    auto riga = [this](const char* campo) {
        return QLatin1String(campo) + QLatin1Char('=') + Query->fieldByName(QLatin1String(campo))->asString() + QStringLiteral("\r\n");
    };
    if (Sender == mnuCopiaVisita)
        CopiaNegliAppunti(TTabella::AziendeLavoratoriVisite, 1, QStringLiteral("Visita"),
                          riga("SIGLAAZIENDA") + riga("C_LAVORATORE") + riga("CODICE"));
    else
        CopiaNegliAppunti(TTabella::AziendeLavoratoriVisite, -1, QStringLiteral("Visite"), riga("SIGLAAZIENDA"));
}

bool TfrmVisite::IncollaDagliAppunti(const TAppunto& Appunto)
{
    if (Appunto.Tabella != TTabella::AziendeLavoratoriVisite)
        return true;
    const QHash<QString, QString> chiavi = ChiaviAppunto(Appunto.Dati);
    const bool una = Appunto.Quantita == 1;
    TfrmMasterBASE* master = GetMaster();
    UiServices& ui = UiServices::instance();
    Griglia->setUpdatesEnabled(false);
    ApriDettagli();
    AziendeMansioni->open();

    std::unique_ptr<Dataset> visite(master->ClonaQuery(Query));
    DataSource dsVisite(visite.get());
    // Each list's copy follows the source visit, as the form's list follows the visit shown.
    std::vector<std::unique_ptr<Dataset>> dettagli;
    for (const TListaVisita& lista : std::as_const(FListe)) {
        auto& copia = dettagli.emplace_back(master->ClonaQuery(lista.Query));
        copia->setSql(QStringLiteral("SELECT * FROM ") + lista.Tabella);
        copia->setMasterSource(&dsVisite);
        copia->setMasterLinks(LegamiVisita());
    }
    try {
        visite->setSql(QStringLiteral("SELECT * FROM AZIENDE_LAVORATORI_VISITE WHERE SIGLAAZIENDA = :SIGLAAZIENDA")
                       + (una ? QStringLiteral(" AND C_LAVORATORE = :C_LAVORATORE AND CODICE = :CODICE") : QString())
                       + QStringLiteral(" ORDER BY DATA, CODICE"));
        visite->setParam(QStringLiteral("SIGLAAZIENDA"), chiavi.value(QStringLiteral("SIGLAAZIENDA")));
        if (una) {
            visite->setParam(QStringLiteral("C_LAVORATORE"), chiavi.value(QStringLiteral("C_LAVORATORE")).toInt());
            visite->setParam(QStringLiteral("CODICE"), chiavi.value(QStringLiteral("CODICE")).toInt());
        }
        visite->open();
        for (auto& copia : dettagli)
            copia->open();
        // Every source visit is read before the first insert: pasted into its own company, the
        // new visits must not be met again as sources.
        visite->fetchAll();
        Tran->startTransaction();

        for (visite->first(); !visite->eof(); visite->next()) {
            const QString nome = visite->fieldByName(QStringLiteral("DES_LAVORATORE"))->asString();
            Lavoratori->refresh();
            if (!TrovaUguale(*Lavoratori, {QStringLiteral("SIGLAAZIENDA"), QStringLiteral("NOMINATIVO")},
                             {master->GetAziendaCorrente(), nome})) {
                ui.error(QStringLiteral("Impossibile trovare il lavoratore \"%1\"").arg(nome));
                throw std::runtime_error("lavoratore non trovato");
            }
            Query->insert();
            CopiaRiga(*visite, *Query, EsclusiVisita);
            Query->fieldByName(QStringLiteral("C_LAVORATORE"))->setValue(Lavoratori->fieldByName(QStringLiteral("CODICE"))->value());
            // A duty of the source's company that this one lacks keeps only its text.
            const QVariant mansione = visite->fieldByName(QStringLiteral("C_MANSIONE"))->value();
            if (!mansione.isNull() && !AziendeMansioni->locate(QStringLiteral("C_MANSIONE"), {mansione}))
                Query->fieldByName(QStringLiteral("C_MANSIONE"))->clear();
            Query->post();

            for (qsizetype i = 0; i < FListe.size(); ++i) {
                Dataset& origine = *dettagli[size_t(i)];
                Dataset* destinazione = FListe[i].Query;
                for (origine.first(); !origine.eof(); origine.next()) {
                    destinazione->insert();
                    CopiaRiga(origine, *destinazione, EsclusiDettaglio);
                    destinazione->post();
                }
            }
        }
        visite->close();
        for (auto& c : dettagli)
            c->close();
        Tran->commit();
    } catch (const std::exception& e) {
        qWarning("Copia delle visite: %s", e.what());
        for (const TListaVisita& lista : std::as_const(FListe))
            if (lista.Query->isModifying())
                lista.Query->cancel();
        if (Query->isModifying())
            Query->cancel();
        Tran->rollback();
        ui.error(QStringLiteral("Si è verificato un errore durante la copia dei dati negli appunti"));
    }
    Griglia->setUpdatesEnabled(true);
    Query->refresh();
    for (const TListaVisita& lista : std::as_const(FListe))
        lista.Query->refresh();
    return true;
}
