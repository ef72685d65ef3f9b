// The workers form's records clipboard: copying workers and pasting them into the current company.

#include "Lavoratori.h"

#include "ClipboardBase.h"
#include "FunzioniArchivi.h"
#include "MasterBase.h"
#include "core/UiServices.h"
#include "db/DataSource.h"
#include "db/DbTransaction.h"

#include <QAction>
#include <QHash>
#include <QListWidget>

#include <memory>
#include <stdexcept>

namespace {

// Columns a pasted row does not take from its source: the keys come from the new rows' masters.
const char* const EsclusiLavoratore = "SIGLAAZIENDA\nCODICE\nC_REPARTO\nC_MANSIONE";
// One column name per line; a vaccine keeps every other column of its source row.
const char* const EsclusiVaccino = "SIGLAAZIENDA\nC_LAVORATORE\nC_EVENTO";
// FLAG_IMPORTAESAMI is left out so that each pasted risk gets "N" instead of the source's value.
const char* const EsclusiRischio = "SIGLAAZIENDA\nC_LAVORATORE\nFLAG_IMPORTAESAMI";
// An exam keeps DES_RISCHIO and DES_ESAME, the two texts that the duplicate check compares against
// the exams already there.
const char* const EsclusiEsame = "SIGLAAZIENDA\nC_LAVORATORE\nC_RISCHIO\nDES_LAVORATORE\nC_EVENTO";

} // namespace

void TfrmLavoratori::mnuCopiaLavoratoreClick(QObject* Sender)
{
    // With no open row there is nothing to copy, and CopiaNegliAppunti is not called.
    if (!Query->isOpen() || Query->isEmpty())
        return;
    const QString sigla = QStringLiteral("SIGLAAZIENDA=") + Query->fieldByName(QStringLiteral("SIGLAAZIENDA"))->asString() + QStringLiteral("\r\n");
    // The single-worker item stores count 1 with both keys, e.g.
    // "SIGLAAZIENDA=AB\r\nCODICE=7\r\n". The other item stores -1 with the company key alone, and
    // pasting reads that as every worker of the company.
    if (Sender == mnuCopiaLavoratore)
        CopiaNegliAppunti(TTabella::AziendeLavoratori, 1, QStringLiteral("Lavoratore"),
                          sigla + QStringLiteral("CODICE=") + Query->fieldByName(QStringLiteral("CODICE"))->asString() + QStringLiteral("\r\n"));
    else
        CopiaNegliAppunti(TTabella::AziendeLavoratori, -1, QStringLiteral("Lavoratori"), sigla);
}

bool TfrmLavoratori::IncollaDagliAppunti(const TAppunto& Appunto)
{
    const QHash<QString, QString> chiavi = ChiaviAppunto(Appunto.Dati);
    const int Quantita = Appunto.Quantita;
    // A note from another table is left alone and is still reported as handled.
    if (Appunto.Tabella != TTabella::AziendeLavoratori)
        return true;
    TfrmMasterBASE* master = GetMaster();
    // The pasted risks and vaccines go into the lists of their pages.
    ApriDettagli();
    // Updates stay off through all the inserts and are turned back on after the try block, on
    // success and on failure alike.
    setUpdatesEnabled(false);
    // Separate datasets owned here read the source rows, so the form's own datasets only take the
    // inserts. All four are freed on return.
    std::unique_ptr<Dataset> lavoratori(master->ClonaQuery(Query));
    std::unique_ptr<Dataset> vaccini(master->ClonaQuery(LavVaccini));
    std::unique_ptr<Dataset> rischi(master->ClonaQuery(LavRischi));
    std::unique_ptr<Dataset> esami(master->ClonaQuery(LavRischiEsami));
    // Through these data sources the source risks and exams follow the current source worker and
    // the current source risk.
    DataSource dsLavoratori(lavoratori.get());
    DataSource dsRischi(rischi.get());
    try {
        QString sql = QStringLiteral("SELECT * FROM AZIENDE_LAVORATORI WHERE SIGLAAZIENDA = :SIGLAAZIENDA");
        // Count 1 narrows the read to the copied worker; any other count reads every worker of the
        // source company.
        if (Quantita == 1)
            sql += QStringLiteral(" AND CODICE = :CODICE");
        lavoratori->setSql(sql);
        lavoratori->setParam(QStringLiteral("SIGLAAZIENDA"), chiavi.value(QStringLiteral("SIGLAAZIENDA")));
        if (Quantita == 1)
            lavoratori->setParam(QStringLiteral("CODICE"), chiavi.value(QStringLiteral("CODICE")).toInt());
        vaccini->setSql(QStringLiteral("SELECT * FROM AZIENDE_LAVOR_VACCINI"));
        vaccini->setMasterSource(&dsLavoratori);
        vaccini->setMasterLinks({QStringLiteral("SIGLAAZIENDA=AZIENDE_LAVORATORI.SIGLAAZIENDA"),
                                 QStringLiteral("C_LAVORATORE=AZIENDE_LAVORATORI.CODICE")});
        rischi->setSql(QStringLiteral("SELECT * FROM AZIENDE_LAVORATORI_RISCHI"));
        rischi->setMasterSource(&dsLavoratori);
        rischi->setMasterLinks({QStringLiteral("SIGLAAZIENDA=AZIENDE_LAVORATORI.SIGLAAZIENDA"),
                                QStringLiteral("C_LAVORATORE=AZIENDE_LAVORATORI.CODICE")});
        esami->setSql(QStringLiteral("SELECT * FROM AZIENDE_LAVOR_RISCHI_ESAMI"));
        esami->setMasterSource(&dsRischi);
        esami->setMasterLinks({QStringLiteral("SIGLAAZIENDA=AZIENDE_LAVORATORI_RISCHI.SIGLAAZIENDA"),
                               QStringLiteral("C_LAVORATORE=AZIENDE_LAVORATORI_RISCHI.C_LAVORATORE"),
                               QStringLiteral("C_RISCHIO=AZIENDE_LAVORATORI_RISCHI.C_RISCHIO")});
        for (Dataset* q : {lavoratori.get(), vaccini.get(), rischi.get(), esami.get()})
            q->open();
        // Every source worker is read before the first insert: pasted into its own company, the
        // new workers must not be met again as sources.
        lavoratori->fetchAll();
        // All inserts go into one transaction. It is committed after the last worker and rolled
        // back whole on any exception.
        Tran->startTransaction();

        for (lavoratori->first(); !lavoratori->eof(); lavoratori->next()) {
            Query->insert();
            CopiaRiga(*lavoratori, *Query, EsclusiLavoratore);
            // The source's codes of duty and department are the other company's: only the texts go.
            Query->fieldByName(QStringLiteral("C_MANSIONE"))->clear();
            Query->fieldByName(QStringLiteral("C_REPARTO"))->clear();
            Query->post();

            // Vaccines are inserted as they are, with no check for one already there.
            for (vaccini->first(); !vaccini->eof(); vaccini->next()) {
                LavVaccini->insert();
                CopiaRiga(*vaccini, *LavVaccini, EsclusiVaccino);
                LavVaccini->post();
            }
            // A risk whose description the pasted worker already has is reused; otherwise it is
            // inserted. Either way LavRischi ends on that description, so it stands on that risk
            // while its exams are pasted.
            for (rischi->first(); !rischi->eof(); rischi->next()) {
                const QString rischio = rischi->fieldByName(QStringLiteral("DES_RISCHIO"))->asString();
                if (!TrovaUguale(*LavRischi, {QStringLiteral("DES_RISCHIO")}, {rischio})) {
                    LavRischi->insert();
                    CopiaRiga(*rischi, *LavRischi, EsclusiRischio);
                    LavRischi->fieldByName(QStringLiteral("FLAG_IMPORTAESAMI"))->setValue(QStringLiteral("N"));
                    LavRischi->post();
                    TrovaUguale(*LavRischi, {QStringLiteral("DES_RISCHIO")}, {rischio});
                }
                // Only the exams of the current source risk come up here. An exam with the same
                // risk and exam text as an existing row is skipped.
                for (esami->first(); !esami->eof(); esami->next()) {
                    const QStringList valori = {esami->fieldByName(QStringLiteral("DES_RISCHIO"))->asString(),
                                                esami->fieldByName(QStringLiteral("DES_ESAME"))->asString()};
                    if (TrovaUguale(*LavRischiEsami, {QStringLiteral("DES_RISCHIO"), QStringLiteral("DES_ESAME")}, valori))
                        continue;
                    LavRischiEsami->insert();
                    CopiaRiga(*esami, *LavRischiEsami, EsclusiEsame);
                    LavRischiEsami->post();
                }
            }
        }
        // The source datasets are closed before the commit.
        for (Dataset* q : {lavoratori.get(), vaccini.get(), rischi.get(), esami.get()})
            q->close();
        Tran->commit();
    } catch (const std::exception& e) {
        qWarning("Copia dei lavoratori: %s", e.what());
        // Any row still being edited is cancelled, deepest table first, before the transaction is
        // undone.
        for (Dataset* q : {LavRischiEsami, LavRischi, LavVaccini, Query})
            if (q->isModifying())
                q->cancel();
        Tran->rollback();
        UiServices::instance().error(QStringLiteral("Si è verificato un errore durante la copia dei dati negli appunti"));
    }
    setUpdatesEnabled(true);
    // The list is read again either way, to show the new workers or the state left after a
    // rollback.
    Query->refresh();
    return true;
}
