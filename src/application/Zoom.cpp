/*
 * Opens a lookup window over one catalogue table. ApriArchivio finds the kind's entry and builds a
 * plain SELECT over its table, tying the company departments to the master's current company.
 * ImpostaColonne then decides which columns show and how the list is first ordered. The query is
 * bound to the form's data source, registered for change notices from the entry's tables, and
 * opened through the master before the window is shown.
 */
#include "Zoom.h"

#include "MasterBase.h"
#include "TipiDatabase.h"
#include "db/DataSource.h"
#include "db/Dataset.h"

#include <QStringList>

namespace {

// One lookup kind: the window caption, its query's component name, the column listed and its
// title, and the tables whose change notices it follows.
struct TCatalogoZoom {
    TTabella::Numero Tipo;
    const char* Caption;
    const char* Query;
    const char* Descrizione;       // the column the list is about
    const char* TitoloDescrizione; // its grid title
    bool PerNoteBrevi;             // first ordered by NOTEBREVI instead
    QList<int> Registrazioni;      // the tables whose changes it follows
};

// Each kind follows its own table, except the company departments, which also follow Reparti.
const TCatalogoZoom CataloghiZoom[] = {
    {TTabella::Mansioni, "Selezione mansione...", "Mansioni", "DESCRIZIONE", "Mansione", false,
     {TTabella::Mansioni}},
    {TTabella::Reparti, "Selezione reparti...", "Reparti", "DESCRIZIONE", "Reparto", false, {TTabella::Reparti}},
    {TTabella::Descrizioni, "Selezione descrizione...", "Descrizioni", "DESCRIZIONE", "Descrizione", false,
     {TTabella::Descrizioni}},
    {TTabella::VisitePrescrizioni, "Selezione prescrizione...", "VisitePrescrizioni", "DESCRIZIONE", "Descrizione",
     false, {TTabella::VisitePrescrizioni}},
    {TTabella::VisiteLimitazioni, "Selezione limitazione...", "VisiteLimitazioni", "DESCRIZIONE", "Descrizione",
     false, {TTabella::VisiteLimitazioni}},
    {TTabella::EsamiSpecialistici, "Selezione esame specialistico...", "EsamiSpecialistici", "DESCRIZIONE",
     "Descrizione", true, {TTabella::EsamiSpecialistici}},
    {TTabella::SostanzeChimiche, "Selezione sostanze chimiche...", "SostanzeChimiche", "DESCRIZIONE", "Descrizione",
     true, {TTabella::SostanzeChimiche}},
    {TTabella::AziendeReparti, "Selezione reparto azienda corrente...", "RepartiAzienda", "DES_REPARTO", "Reparto",
     false, {TTabella::Reparti, TTabella::AziendeReparti}},
};

// The list shows the description and the short notes; codes and long texts stay hidden. Each shown
// column orders the list from its grid title and leads the incremental search.
void ImpostaColonne(Dataset& query, const TCatalogoZoom& catalogo)
{
    // Prepared first, so the field list exists before the loop marks it.
    query.prepare();
    const QString descrizione = QLatin1String(catalogo.Descrizione);
    const QString noteBrevi = QStringLiteral("NOTEBREVI");
    QStringList ordinamenti;
    for (const QString& nome : query.fieldNames()) {
        Field* f = query.findField(nome);
        // A table without NOTEBREVI shows only the description.
        f->visible = nome == descrizione || nome == noteBrevi;
        if (nome == descrizione) {
            f->upperCase = true;
            f->displayLabel = QLatin1String(catalogo.TitoloDescrizione);
        } else if (nome == noteBrevi) {
            f->displayLabel = QStringLiteral("Note brevi");
        }
        if (f->visible)
            ordinamenti << nome + QLatin1Char('=') + nome + QLatin1Char(';') + nome + QStringLiteral(" DESC");
    }
    query.setOrderingItems(ordinamenti);
    const QString primo = catalogo.PerNoteBrevi ? noteBrevi : descrizione;
    // Item numbers are 1-based in field order: with DESCRIZIONE before NOTEBREVI, a PerNoteBrevi
    // kind starts on item 2. If no item matches, the number is not set here.
    for (qsizetype i = 0; i < ordinamenti.size(); ++i)
        if (ordinamenti[i].startsWith(primo + QLatin1Char('=')))
            query.setOrderingItemNo(int(i) + 1);
}

} // namespace

TfrmZoom::TfrmZoom(QWidget* parent) : TfrmZoomBASE(parent)
{
    setObjectName(QStringLiteral("frmZoom"));
}

void TfrmZoom::ApriArchivio(int Tipo)
{
    // The kind is recorded before the lookup, also for kinds with no entry.
    SetQuale(Tipo);
    const TCatalogoZoom* catalogo = nullptr;
    for (const TCatalogoZoom& c : CataloghiZoom)
        if (c.Tipo == Tipo)
            catalogo = &c;
    // An unknown kind gets no query and the window is not shown.
    if (!catalogo)
        return;
    setWindowTitle(QString::fromUtf8(catalogo->Caption));
    // A new query for each call, owned by the window.
    auto* query = new Dataset(QLatin1String(catalogo->Query), Tran,
                              QStringLiteral("SELECT * FROM %1").arg(TTabella::Nome(catalogo->Tipo)), this);
    if (Tipo == TTabella::AziendeReparti) {
        // The current company's departments.
        query->setMasterSource(GetMaster()->DsAziende);
        query->setMasterLinks({QStringLiteral("SIGLAAZIENDA=AZIENDE.SIGLA")});
    }
    ImpostaColonne(*query, *catalogo);
    Ds->setDataset(query);
    // Change notices from the entry's tables reach this query; the master then opens Ds before the
    // window appears.
    RegistraQueries({query}, catalogo->Registrazioni);
    GetMaster()->ApriDataSets(this, {Ds});
    show();
}
