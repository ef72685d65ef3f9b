#include "ArchivioGenerico.h"

#include "FunzioniCataloghi.h"
#include "db/Dataset.h"
#include "db/ui/DbGrid.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QTabWidget>

namespace {

enum class Pagina { Generico, Note, Estesa };

struct TArchivioGenerico {
    int Numero;
    const char* Titolo;
    const char* Tabella;
    Pagina Scheda;
    const char* TitoloDescrizione;
    bool Invia;          // its posts are announced to the other forms
    const char* Seconda; // a second grid column, with its title; nullptr: none
    const char* TitoloSeconda;
};

constexpr TArchivioGenerico Archivi[] = {
    {1, "Archivio Mansioni", "MANSIONI", Pagina::Generico, "Mansione", true, nullptr, nullptr},
    {2, "Archivio Reparti", "REPARTI", Pagina::Generico, "Reparto", true, nullptr, nullptr},
    {4, "Archivio Descrizioni", "DESCRIZIONI", Pagina::Estesa, "Descrizione", true, "DESCRIZIONE_ESTESA", "Descrizione estesa"},
    {5, "Archivio Malattie", "MALATTIE", Pagina::Note, "Malattie", true, "NOTEBREVI", "Note brevi"},
    {6, "Archivio Rischi", "RISCHI", Pagina::Note, "Rischi", true, "NOTEBREVI", "Note brevi"},
    {7, "Archivio Attività", "ATTIVITA", Pagina::Estesa, "Descrizione", false, "DESCRIZIONE_ESTESA", "Descrizione estesa"},
    {8, "Archivio DPI", "DPI", Pagina::Note, "DPI", true, "NOTEBREVI", "Note brevi"},
    {14, "Archivio Prescrizioni Visite", "VISITE_PRESCRIZIONI", Pagina::Estesa, "Descrizione", false, nullptr, nullptr},
    {15, "Archivio Limitazioni Visite", "VISITE_LIMITAZIONI", Pagina::Estesa, "Descrizione", false, nullptr, nullptr},
    {16, "Archivio Esami Specialistici", "ESAMI_SPECIALISTICI", Pagina::Note, "Descrizione", false, nullptr, nullptr},
    {17, "Archivio Sostanze Chimiche", "SOSTANZE_CHIMICHE", Pagina::Note, "Descrizione", false, nullptr, nullptr},
};

} // namespace

TfrmArchivioGenerico::TfrmArchivioGenerico(QWidget* parent) : TfrmArchivioGenericoBASE(parent)
{
    setObjectName(QStringLiteral("frmArchivioGenerico"));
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
    const TArchivioGenerico* scelto = nullptr;
    for (const TArchivioGenerico& a : Archivi)
        if (a.Numero == Archivio)
            scelto = &a;
    if (!scelto) {
        TfrmArchivioGenericoBASE::ImpostaArchivio(Archivio);
        return;
    }
    const QString tabella = QString::fromLatin1(scelto->Tabella);
    setWindowTitle(QString::fromUtf8(scelto->Titolo));
    ImpostaQueryCatalogo(*Query, tabella, QStringLiteral("GEN_") + tabella, QStringLiteral("DESCRIZIONE"),
                         {QStringLiteral("DESCRIZIONE")});
    FNomeTabella = tabella;
    FInvia = scelto->Invia;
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
    TfrmArchivioGenericoBASE::ImpostaArchivio(Archivio);
    if (scelto->Scheda == Pagina::Generico)
        pnlDati->setFixedHeight(70);

    QStringList colonne{QStringLiteral("DESCRIZIONE")};
    if (scelto->Seconda)
        colonne << QString::fromLatin1(scelto->Seconda);
    ApriArchivioScelto(colonne);
    CampiMaiuscoli(*Query);
    if (scelto->Seconda)
        ColonneCatalogo(*Griglia, *Query, NomeFileGriglia(),
                        {{"DESCRIZIONE", scelto->TitoloDescrizione, 0, true}, {scelto->Seconda, scelto->TitoloSeconda, 200}});
    else
        ColonneCatalogo(*Griglia, *Query, NomeFileGriglia(), {{"DESCRIZIONE", scelto->TitoloDescrizione, 0, true}});
}

void TfrmArchivioGenerico::QueryAfterPost(DatasetState Stato)
{
    // Activities, visit prescriptions and limitations, specialist exams and substances are read
    // by no other form's registered query: their posts are not announced.
    if (FInvia)
        TfrmArchivioGenericoBASE::QueryAfterPost(Stato);
}
