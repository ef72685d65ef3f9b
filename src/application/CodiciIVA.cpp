/*
 * The VAT code form. The constructor binds the query to CODICI_IVA with a description edit and a
 * rate edit. FormCreate runs the base setup first, then the upper-case fields and the grid
 * columns.
 */
#include "CodiciIVA.h"

#include "FunzioniCataloghi.h"
#include "db/Dataset.h"
#include "db/ui/DbGrid.h"

#include <QGridLayout>
#include <QLineEdit>

TfrmCodiciIVA::TfrmCodiciIVA(QWidget* parent) : TfrmBase(parent)
{
    setObjectName(QStringLiteral("frmCodiciIVA"));
    setWindowTitle(QStringLiteral("Archivio Codici IVA"));
    ImpostaQueryCatalogo(*Query, QStringLiteral("CODICI_IVA"), QStringLiteral("GEN_CODICI_IVA"), QStringLiteral("DESCRIZIONE"),
                         {QStringLiteral("DESCRIZIONE"), QStringLiteral("VALORE")});

    auto* layout = new QGridLayout(pnlDati);
    eDescrizione = EditCatalogo(*layout, 0, QStringLiteral("Codice IVA"), QStringLiteral("eDescrizione"), Ds, QStringLiteral("DESCRIZIONE"));
    eValore = EditCatalogo(*layout, 1, QStringLiteral("Valore (%)"), QStringLiteral("eValore"), Ds, QStringLiteral("VALORE"));

    // A new code starts with a rate of 0 rather than an empty value.
    connect(Query, &AbstractDataset::newRecord, this, [this] { Query->fieldByName(QStringLiteral("VALORE"))->setValue(0); });
}

void TfrmCodiciIVA::FormCreate()
{
    TfrmBase::FormCreate();
    CampiMaiuscoli(*Query);
    ColonneCatalogo(*Griglia, *Query, NomeFileGriglia(), {{"DESCRIZIONE", "Descrizione", 0, true}, {"VALORE", "Valore", 100}});
}

QWidget* TfrmCodiciIVA::PrimoControllo()
{
    return eDescrizione;
}
