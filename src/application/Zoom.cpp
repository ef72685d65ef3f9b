#include "Zoom.h"

#include "MasterBase.h"
#include "db/DataSource.h"
#include "db/Dataset.h"

#include <QStringList>

namespace {

struct TCatalogoZoom {
    int Tipo;
    const char* Caption;
    const char* Query;
    const char* Tabella;
    const char* Descrizione;       // the column the list is about
    const char* TitoloDescrizione; // its grid title
    bool PerNoteBrevi;             // first ordered by NOTEBREVI instead
    QList<int> Registrazioni;      // the tables whose changes it follows
};

const TCatalogoZoom Cataloghi[] = {
    {1, "Selezione mansione...", "Mansioni", "MANSIONI", "DESCRIZIONE", "Mansione", false, {1}},
    {2, "Selezione reparti...", "Reparti", "REPARTI", "DESCRIZIONE", "Reparto", false, {2}},
    {4, "Selezione descrizione...", "Descrizioni", "DESCRIZIONI", "DESCRIZIONE", "Descrizione", false, {4}},
    {14, "Selezione prescrizione...", "VisitePrescrizioni", "VISITE_PRESCRIZIONI", "DESCRIZIONE", "Descrizione", false, {14}},
    {15, "Selezione limitazione...", "VisiteLimitazioni", "VISITE_LIMITAZIONI", "DESCRIZIONE", "Descrizione", false, {15}},
    {16, "Selezione esame specialistico...", "EsamiSpecialistici", "ESAMI_SPECIALISTICI", "DESCRIZIONE", "Descrizione", true, {16}},
    {17, "Selezione sostanze chimiche...", "SostanzeChimiche", "SOSTANZE_CHIMICHE", "DESCRIZIONE", "Descrizione", true, {17}},
    {18, "Selezione reparto azienda corrente...", "RepartiAzienda", "AZIENDE_REPARTI", "DES_REPARTO", "Reparto", false, {2, 18}},
};

// The list shows the description and the short notes; codes and long texts stay hidden. Each shown
// column orders the list from its grid title and leads the incremental search.
void ImpostaColonne(Dataset& query, const TCatalogoZoom& catalogo)
{
    query.prepare();
    const QString descrizione = QLatin1String(catalogo.Descrizione);
    const QString noteBrevi = QStringLiteral("NOTEBREVI");
    QStringList ordinamenti;
    for (const QString& nome : query.fieldNames()) {
        Field* f = query.findField(nome);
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
    SetQuale(Tipo);
    const TCatalogoZoom* catalogo = nullptr;
    for (const TCatalogoZoom& c : Cataloghi)
        if (c.Tipo == Tipo)
            catalogo = &c;
    if (!catalogo)
        return;
    setWindowTitle(QString::fromUtf8(catalogo->Caption));
    auto* query = new Dataset(QLatin1String(catalogo->Query), Tran,
                              QStringLiteral("SELECT * FROM %1").arg(QLatin1String(catalogo->Tabella)), this);
    if (Tipo == 18) {
        // The current company's departments.
        query->setMasterSource(GetMaster()->DsAziende);
        query->setMasterLinks({QStringLiteral("SIGLAAZIENDA=AZIENDE.SIGLA")});
    }
    ImpostaColonne(*query, *catalogo);
    Ds->setDataset(query);
    RegistraQueries({query}, catalogo->Registrazioni);
    GetMaster()->ApriDataSets(this, {Ds});
    show();
}
