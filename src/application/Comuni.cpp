/*
 * The municipalities form. The constructor sets the width to 520, builds the query on COMUNI and
 * binds five edits in rows 0 to 4. FormCreate runs the base setup first, then the upper-case
 * fields and the grid columns.
 */
#include "Comuni.h"

#include "FunzioniCataloghi.h"
#include "db/Dataset.h"
#include "db/ui/DbGrid.h"

#include <QGridLayout>
#include <QLineEdit>

TfrmComuni::TfrmComuni(QWidget* parent) : TfrmBase(parent)
{
    setObjectName(QStringLiteral("frmComuni"));
    setWindowTitle(QStringLiteral("Archivio Comuni"));
    // Only the width changes; the height stays as the base set it.
    resize(520, height());
    ImpostaQueryCatalogo(*Query, QStringLiteral("COMUNI"), QStringLiteral("GEN_COMUNI"), QStringLiteral("DESCRIZIONE"),
                         {QStringLiteral("DESCRIZIONE"), QStringLiteral("SIGLAPROVINCIA"), QStringLiteral("CAP")});

    auto* layout = new QGridLayout(pnlDati);
    eDescrizione = EditCatalogo(*layout, 0, QStringLiteral("Comune"), QStringLiteral("eDescrizione"), Ds, QStringLiteral("DESCRIZIONE"));
    eCAP = EditCatalogo(*layout, 1, QStringLiteral("CAP"), QStringLiteral("eCAP"), Ds, QStringLiteral("CAP"));
    eSiglaProvincia = EditCatalogo(*layout, 2, QStringLiteral("Sigla"), QStringLiteral("eSiglaProvincia"), Ds,
                                   QStringLiteral("SIGLAPROVINCIA"));
    eProvincia = EditCatalogo(*layout, 3, QStringLiteral("Provincia"), QStringLiteral("eProvincia"), Ds, QStringLiteral("PROVINCIA"));
    eStato = EditCatalogo(*layout, 4, QStringLiteral("Stato"), QStringLiteral("eStato"), Ds, QStringLiteral("STATO"));
}

void TfrmComuni::FormCreate()
{
    TfrmBase::FormCreate();
    // Unlike the other catalogues, this one passes an explicit list: only the province code, the
    // province and the state. The name and CAP are not in it.
    CampiMaiuscoli(*Query, {QStringLiteral("SIGLAPROVINCIA"), QStringLiteral("PROVINCIA"), QStringLiteral("STATO")});
    // The grid shows three columns: the name, the province code and the postcode.
    ColonneCatalogo(*Griglia, *Query, NomeFileGriglia(),
                    {{"DESCRIZIONE", "Comune", 252, true}, {"SIGLAPROVINCIA", "Prov."}, {"CAP", "CAP", 59}});
}

QWidget* TfrmComuni::PrimoControllo()
{
    return eDescrizione;
}
