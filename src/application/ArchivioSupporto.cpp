/*
 * Sets up the support-archive form for one company's departments or duties. The constructor builds
 * three queries: a one-row query for the current company, the departments linked to that query,
 * and the duties linked to the main window's companies source. ImpostaArchivio does nothing more
 * than the base for any other archive; for these two it reloads the company row, registers it,
 * shows a single searchable column and opens the chosen query.
 */
#include "ArchivioSupporto.h"

#include "MasterBase.h"
#include "TipiDatabase.h"
#include "db/DataSource.h"
#include "db/Dataset.h"

namespace {

// Only the column the list is about shows; it orders the list and leads the incremental search.
void ImpostaColonna(Dataset& query, const QString& colonna, const QString& titolo)
{
    // The query is prepared first so that fieldNames() and findField() return its columns before
    // it is opened.
    query.prepare();
    for (const QString& nome : query.fieldNames()) {
        Field* f = query.findField(nome);
        // Every field except the chosen column is hidden, so the grid and the search see only that
        // column. NOTEBREVI still gets a caption although it stays hidden.
        f->visible = nome == colonna;
        if (nome == colonna) {
            f->displayLabel = titolo;
            f->upperCase = true;
        } else if (nome == QLatin1String("NOTEBREVI")) {
            f->displayLabel = QStringLiteral("Note brevi");
        }
    }
    // One ordering item on the column, ascending and descending. For DES_REPARTO the text is
    // "DES_REPARTO=DES_REPARTO;DES_REPARTO DESC".
    query.setOrderingItems({colonna + QLatin1Char('=') + colonna + QLatin1Char(';') + colonna + QStringLiteral(" DESC")});
    query.setOrderingItemNo(1);
}

} // namespace

// Both detail queries are linked to a company through SIGLAAZIENDA=AZIENDE.SIGLA. The departments
// follow DsAziendeSupporto, the local one-row query; the duties follow GetMaster()->DsAziende.
TfrmArchivioSupporto::TfrmArchivioSupporto(QWidget* parent) : TfrmArchivioSupportoBASE(parent)
{
    setObjectName(QStringLiteral("frmArchivioSupporto"));
    auto query = [this](const char* nome, const QString& sql) {
        return new Dataset(QLatin1String(nome), Tran, sql, this);
    };
    Aziende = query("Aziende", QStringLiteral("SELECT * FROM AZIENDE WHERE SIGLA = :SIGLA"));
    DsAziendeSupporto = new DataSource(Aziende, this);
    DsAziendeSupporto->setObjectName(QStringLiteral("DsAziendeSupporto"));
    RepartiAzienda = query("RepartiAzienda", QStringLiteral("SELECT * FROM AZIENDE_REPARTI"));
    RepartiAzienda->setMasterSource(DsAziendeSupporto);
    RepartiAzienda->setMasterLinks({QStringLiteral("SIGLAAZIENDA=AZIENDE.SIGLA")});
    MansioniAzienda = query("MansioniAzienda", QStringLiteral("SELECT * FROM AZIENDE_MANSIONI"));
    MansioniAzienda->setMasterSource(GetMaster()->DsAziende);
    MansioniAzienda->setMasterLinks({QStringLiteral("SIGLAAZIENDA=AZIENDE.SIGLA")});
}

void TfrmArchivioSupporto::ImpostaArchivio(QWidget* Chiamante, int Archivio, const QString& Mappa)
{
    TfrmArchivioSupportoBASE::ImpostaArchivio(Chiamante, Archivio, Mappa);
    if (Archivio != TTabella::AziendeReparti && Archivio != TTabella::AziendeMansioni)
        return;
    Aziende->close();
    // Aziende is closed before its SIGLA parameter changes and reopened afterwards, so it always
    // holds the current company of the moment. RepartiAzienda follows it through
    // DsAziendeSupporto.
    Aziende->setParam(QStringLiteral("SIGLA"), GetMaster()->GetAziendaCorrente());
    Aziende->open();
    RegistraQuery(Aziende, TTabella::Aziende);
    if (Archivio == TTabella::AziendeReparti) {
        ImpostaColonna(*RepartiAzienda, QStringLiteral("DES_REPARTO"), QStringLiteral("Reparto"));
        Ds->setDataset(RepartiAzienda);
        setWindowTitle(QStringLiteral("Reparti Azienda"));
        RegistraQueries({RepartiAzienda}, {TTabella::Reparti, TTabella::AziendeReparti});
    } else {
        ImpostaColonna(*MansioniAzienda, QStringLiteral("DES_MANSIONE"), QStringLiteral("Mansione"));
        Ds->setDataset(MansioniAzienda);
        setWindowTitle(QStringLiteral("Mansioni Azienda"));
        RegistraQueries({MansioniAzienda}, {TTabella::Mansioni, TTabella::AziendeMansioni});
    }
    // The opening comes last, after ImpostaColonna has prepared the query and set its order and Ds
    // has been pointed at it.
    Ds->dataset()->open();
}
