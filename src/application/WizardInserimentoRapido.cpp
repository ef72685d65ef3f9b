/*
 * Builds one updatable query for each catalogue in the table below and keeps it in FQuery under
 * its TTabella number; ImpostaTipo then binds the chosen kind's query to the form's data source
 * and search panel. Each query draws CODICE from the table's generator and fills the catalogue's
 * defaults into every new row. The municipality and chemical substance queries also report posted
 * edits, inserts and deletes to the master. The table is the only place that ties a kind to its
 * entity name, component name, search columns and defaults.
 */
#include "WizardInserimentoRapido.h"

#include "Messaggi.h"
#include "TipiDatabase.h"
#include "db/DataSource.h"
#include "db/Dataset.h"
#include "db/ui/EditPanel.h"

#include <QVariant>

#include <initializer_list>
#include <utility>

namespace {

// One quick-insert kind: its TTabella number, the entity name shown by the form, the query's
// component name, the search panel's columns and the defaults for a new row.
struct TCatalogo {
    TTabella::Numero Tipo;
    const char* Entita;
    const char* Query; // the query's component name
    QStringList Colonne; // NAME=Label
    // Field name and value pairs, written into every new row of the kind; an empty list adds no
    // handler.
    QList<std::pair<const char*, QVariant>> Predefiniti;
};

// Column lists shared by several kinds; every list in the table starts with DESCRIZIONE, which
// ImpostaTipo relies on for the field's label.
const QStringList DescrizioneEstesa{"DESCRIZIONE=Descrizione", "DESCRIZIONE_ESTESA=Descrizione estesa"};
const QStringList ConNote{"DESCRIZIONE=Descrizione", "NOTEBREVI=Note brevi", "NOTE=Note"};

// Each kind appears once, so Catalogo and the constructor's loop find each kind's query exactly
// once.
const TCatalogo Cataloghi[] = {
    {TTabella::Mansioni, "Mansione", "Mansioni", {"DESCRIZIONE=Mansione"}, {}},
    {TTabella::Reparti, "Reparto", "Reparti", {"DESCRIZIONE=Reparto"}, {}},
    {TTabella::Comuni, "Comune", "Comuni",
     {"DESCRIZIONE=Comune", "CAP=CAP", "SIGLAPROVINCIA=Prov.", "PROVINCIA=Provincia", "STATO=Stato"}, {}},
    {TTabella::Descrizioni, "Descrizione", "Descrizioni", DescrizioneEstesa, {}},
    {TTabella::Rischi, "Rischio", "Rischi", {"DESCRIZIONE=Rischio"}, {}},
    {TTabella::Attivita, "Attività", "Attivita", DescrizioneEstesa, {}},
    {TTabella::Esami, "Esame", "Esami", {"DESCRIZIONE=Esame"},
     {{"FREQUENZAPERIODICITA", 1}, {"TIPOPERIODICITA", "AA"}, {"FLAG_NASCONDI_RELAZIONE", "N"}}},
    {TTabella::VisitePrescrizioni, "Descrizione", "VisitePrescrizioni", DescrizioneEstesa, {}},
    {TTabella::VisiteLimitazioni, "Descrizione", "VisiteLimitazioni", DescrizioneEstesa, {}},
    {TTabella::EsamiSpecialistici, "Esame specialistico", "EsamiSpecialistici", ConNote, {}},
    {TTabella::SostanzeChimiche, "Sostanza chimica", "SostanzeChimiche", ConNote, {}},
    {TTabella::Vaccini, "Vaccino", "Vaccini", {"DESCRIZIONE=Vaccino"},
     {{"FREQUENZAPERIODICITA", 1}, {"TIPOPERIODICITA", "AA"}}},
    {TTabella::CondizioniPagamento, "Condizione di pagamento", "CondizioniPagamento", {"DESCRIZIONE=Descrizione"},
     {{"PERC_RATA1", 100}, {"GG_RATA1", 0}, {"FINEMESE_RATA1", "N"},
      {"PERC_RATA2", 0}, {"GG_RATA2", 0}, {"FINEMESE_RATA2", "N"},
      {"PERC_RATA3", 0}, {"GG_RATA3", 0}, {"FINEMESE_RATA3", "N"},
      {"PERC_RATA4", 0}, {"GG_RATA4", 0}, {"FINEMESE_RATA4", "N"}}},
    {TTabella::CodiciIVA, "Codice IVA", "CodiciIVA", {"DESCRIZIONE=Descrizione", "VALORE=Valore"}, {{"VALORE", 0}}},
};

// Linear search of the table; a number outside it gives nullptr.
const TCatalogo* Catalogo(int tipo)
{
    for (const TCatalogo& c : Cataloghi)
        if (c.Tipo == tipo)
            return &c;
    return nullptr;
}

} // namespace

TfrmWizardInserimentoRapido::TfrmWizardInserimentoRapido(QWidget* parent) : TfrmWizardInserimentoRapidoBASE(parent)
{
    setObjectName(QStringLiteral("frmWizardInserimentoRapido"));
    // The form makes all fourteen queries up front, so a later ImpostaTipo only switches between
    // existing queries.
    for (const TCatalogo& c : Cataloghi) {
        const QString tabella = TTabella::Nome(c.Tipo);
        auto* query = new Dataset(QString::fromLatin1(c.Query), Tran,
                                  QStringLiteral("SELECT * FROM ") + tabella + QStringLiteral(" FOR UPDATE"), this);
        // CODICE is taken from the generator named GEN_ followed by the table name, e.g. a table T
        // uses GEN_T.
        query->setGeneratorLinks({QStringLiteral("CODICE=GEN_") + tabella});
        if (!c.Predefiniti.isEmpty())
            connect(query, &AbstractDataset::newRecord, this, [query, &c] {
                for (const auto& [campo, valore] : c.Predefiniti)
                    query->fieldByName(QString::fromLatin1(campo))->setValue(valore);
            });
        // Open forms that list municipalities or substances show the new row.
        if (c.Tipo == TTabella::Comuni || c.Tipo == TTabella::SostanzeChimiche)
            connect(query, &AbstractDataset::afterPost, this, [this, tipo = c.Tipo](DatasetState stato) {
                // Only posts made from Edit, Insert or Delete are announced, with the kind and the
                // state passed as a number.
                if (stato == DatasetState::Edit || stato == DatasetState::Insert || stato == DatasetState::Delete)
                    InviaMessaggioMaster(TMessaggio::DatiCambiati, tipo, qintptr(stato));
            });
        FQuery.insert(c.Tipo, query);
    }
}

void TfrmWizardInserimentoRapido::ImpostaTipo(int Tipo)
{
    // The entity name is cleared for an unknown kind, so the form shows no stale name; without a
    // transaction nothing else is prepared.
    const TCatalogo* catalogo = Catalogo(Tipo);
    FNomeEntita = catalogo ? QString::fromUtf8(catalogo->Entita) : QString();
    if (!catalogo || !Tran)
        return;
    // The constructor filled FQuery with every catalogue kind, so a kind found by Catalogo always
    // has its query here.
    Dataset* query = FQuery.value(Tipo);
    query->prepare();
    // A row without its name would reach the form as an empty choice: OK refuses it, naming the
    // field as the window labels it.
    Field* descrizione = query->fieldByName(QStringLiteral("DESCRIZIONE"));
    descrizione->required = true;
    // The label after '=' in the first column, e.g. "DESCRIZIONE=Comune" gives "Comune".
    descrizione->displayLabel = catalogo->Colonne.constFirst().section(QLatin1Char('='), 1);
    // Names are kept upper case, a blank one as NULL; risks keep what is typed.
    if (Tipo != TTabella::Rischi) {
        descrizione->upperCase = true;
        descrizione->blankAsNull = true;
    }
    if (Tipo == TTabella::Comuni)
        for (const char* campo : {"SIGLAPROVINCIA", "PROVINCIA", "STATO"})
            query->fieldByName(QString::fromLatin1(campo))->upperCase = true;
    // The data source switches to this kind's query, CODICE is kept as the key field, and the
    // search panel shows the kind's columns.
    Ds->setDataset(query);
    FCampoChiave = QStringLiteral("CODICE");
    SearchPanel->setColumns(catalogo->Colonne);
}
