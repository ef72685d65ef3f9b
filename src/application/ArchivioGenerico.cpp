/*
 * One form serves several catalogue tables, chosen by number through the constant Archivi table.
 * The constructor adds a third sheet, tsEstesa, beside the base's tsGenerico and tsNote.
 * ImpostaArchivio then looks the number up, sets the title, the query and the flags, and shows one
 * sheet. Only after that does it defer to the base and open the data with one or two grid columns.
 * QueryAfterPost reads FInvia, which ImpostaArchivio set, to decide whether the base announces a
 * post.
 */
#include "ArchivioGenerico.h"

#include "FunzioniCataloghi.h"
#include "TipiDatabase.h"
#include "db/Dataset.h"
#include "db/ui/DbGrid.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QTabWidget>

#include <algorithm>

namespace {

// The sheet each table edits: tsGenerico, tsNote or the tsEstesa built in the constructor.
enum class Pagina { Generico, Note, Estesa };

struct TArchivioGenerico {
    TTabella::Numero Numero;
    const char* Titolo;
    Pagina Scheda;
    const char* TitoloDescrizione;
    bool Invia;          // its posts are announced to the other forms
    const char* Seconda; // a second grid column, with its title; nullptr: none
    const char* TitoloSeconda;
};

// Numbers absent from this table fall back to the base's ImpostaArchivio alone. Every entry with a
// second column also has its title, since ColonneCatalogo is given both.
constexpr TArchivioGenerico Archivi[] = {
    {TTabella::Mansioni, "Archivio Mansioni", Pagina::Generico, "Mansione", true, nullptr, nullptr},
    {TTabella::Reparti, "Archivio Reparti", Pagina::Generico, "Reparto", true, nullptr, nullptr},
    {TTabella::Descrizioni, "Archivio Descrizioni", Pagina::Estesa, "Descrizione", true, "DESCRIZIONE_ESTESA",
     "Descrizione estesa"},
    {TTabella::Malattie, "Archivio Malattie", Pagina::Note, "Malattie", true, "NOTEBREVI", "Note brevi"},
    {TTabella::Rischi, "Archivio Rischi", Pagina::Note, "Rischi", true, "NOTEBREVI", "Note brevi"},
    {TTabella::Attivita, "Archivio Attività", Pagina::Estesa, "Descrizione", false, "DESCRIZIONE_ESTESA",
     "Descrizione estesa"},
    {TTabella::DPI, "Archivio DPI", Pagina::Note, "DPI", true, "NOTEBREVI", "Note brevi"},
    {TTabella::VisitePrescrizioni, "Archivio Prescrizioni Visite", Pagina::Estesa, "Descrizione", false, nullptr, nullptr},
    {TTabella::VisiteLimitazioni, "Archivio Limitazioni Visite", Pagina::Estesa, "Descrizione", false, nullptr, nullptr},
    {TTabella::EsamiSpecialistici, "Archivio Esami Specialistici", Pagina::Note, "Descrizione", false, nullptr, nullptr},
    {TTabella::SostanzeChimiche, "Archivio Sostanze Chimiche", Pagina::Note, "Descrizione", false, nullptr, nullptr},
};

} // namespace

TfrmArchivioGenerico::TfrmArchivioGenerico(QWidget* parent) : TfrmArchivioGenericoBASE(parent)
{
    setObjectName(QStringLiteral("frmArchivioGenerico"));
    // Sized before the window mode fixes it, for the sheets with a memo; a one-line sheet leaves
    // the list the rest.
    resize(width(), AltezzaConNote);
    // tsEstesa's description and extended description are bound to Ds, so they follow the current
    // row of the same query as the other sheets.
    tsEstesa = new QWidget(PageC);
    tsEstesa->setObjectName(QStringLiteral("tsEstesa"));
    auto* layout = new QGridLayout(tsEstesa);
    eDescrizioneEstesa = EditCatalogo(*layout, 0, QStringLiteral("Descrizione"), QStringLiteral("eDescrizioneEstesa"), Ds,
                                      QStringLiteral("DESCRIZIONE"));
    mDescrizioneEstesa = MemoCatalogo(*layout, 1, QStringLiteral("Descrizione estesa"), QStringLiteral("mDescrizioneEstesa"),
                                      Ds, QStringLiteral("DESCRIZIONE_ESTESA"));
    PageC->addTab(tsEstesa, QStringLiteral("tsEstesa"));
}

void TfrmArchivioGenerico::ImpostaArchivio(int Archivio)
{
    // The loop does not stop at a match, so if a number were listed twice the last entry would
    // win.
    const TArchivioGenerico* scelto = nullptr;
    for (const TArchivioGenerico& a : Archivi)
        if (a.Numero == Archivio)
            scelto = &a;
    if (!scelto) {
        TfrmArchivioGenericoBASE::ImpostaArchivio(Archivio);
        return;
    }
    const QString tabella = TTabella::Nome(scelto->Numero);
    setWindowTitle(QString::fromUtf8(scelto->Titolo));
    // The generator name is GEN_ plus the table name, so for a table named REPARTI it would be
    // GEN_REPARTI.
    ImpostaQueryCatalogo(*Query, tabella, QStringLiteral("GEN_") + tabella, QStringLiteral("DESCRIZIONE"),
                         {QStringLiteral("DESCRIZIONE")});
    FNomeTabella = tabella;
    FInvia = scelto->Invia;
    // FPrimoControllo is the description edit on the sheet that is shown, so it always lies on a
    // visible page.
    switch (scelto->Scheda) {
    case Pagina::Generico:
        MostraPagina(tsGenerico);
        FPrimoControllo = eDescrizione;
        break;
    case Pagina::Note:
        MostraPagina(tsNote);
        FPrimoControllo = eDescrizioneNote;
        break;
    case Pagina::Estesa:
        MostraPagina(tsEstesa);
        FPrimoControllo = eDescrizioneEstesa;
        break;
    }
    // The base runs only after FNomeTabella, FInvia and the sheet are set, so what it does with
    // them sees this table's values.
    TfrmArchivioGenericoBASE::ImpostaArchivio(Archivio);
    // Compact, but not lower than the page control the base gave the sheet.
    if (scelto->Scheda == Pagina::Generico)
        pnlDati->setFixedHeight(std::max(70, PageC->minimumHeight()));

    // DESCRIZIONE is always the first column. The second is added only when the entry names one,
    // for example NOTEBREVI for Malattie.
    QStringList colonne{QStringLiteral("DESCRIZIONE")};
    if (scelto->Seconda)
        colonne << QString::fromLatin1(scelto->Seconda);
    ApriArchivioScelto(colonne);
    CampiMaiuscoli(*Query);
    // The first column gets width 0 and true, the second a fixed 200. A one-column table passes
    // the description spec alone.
    if (scelto->Seconda)
        ColonneCatalogo(*Griglia, *Query, NomeFileGriglia(),
                        {{"DESCRIZIONE", scelto->TitoloDescrizione, 0, true}, {scelto->Seconda, scelto->TitoloSeconda, 200}});
    else
        ColonneCatalogo(*Griglia, *Query, NomeFileGriglia(), {{"DESCRIZIONE", scelto->TitoloDescrizione, 0, true}});
}

// FInvia comes from the chosen entry. A number not in Archivi never sets it, so its value here is
// whatever it held before.
void TfrmArchivioGenerico::QueryAfterPost(DatasetState Stato)
{
    // Activities, visit prescriptions and limitations, specialist exams and substances do not
    // announce their posts: the forms that offer them read them again as their lookups drop down.
    if (FInvia)
        TfrmArchivioGenericoBASE::QueryAfterPost(Stato);
}
