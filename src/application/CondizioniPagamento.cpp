/*
 * The payment terms form has a description, up to four instalments and a memo. Each instalment is
 * a row with a days edit, a percentage edit and a month-end box, bound to the numbered fields
 * GG_RATAn, PERC_RATAn and FINEMESE_RATAn. The constructor builds these rows in a loop whose index
 * gives both the grid row and the field suffix. QueryNewRecord fills the same four sets when a
 * record is added.
 */
#include "CondizioniPagamento.h"

#include "FunzioniCataloghi.h"
#include "db/Dataset.h"
#include "db/ui/CheckBoxBinder.h"
#include "db/ui/DbGrid.h"
#include "db/ui/LineEditBinder.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

TfrmCondizioniPagamento::TfrmCondizioniPagamento(QWidget* parent) : TfrmBase(parent)
{
    setObjectName(QStringLiteral("frmCondizioniPagamento"));
    setWindowTitle(QStringLiteral("Archivio Condizioni Pagamento"));
    // The window is made taller so the memo fits.
    resize(width(), AltezzaConNote);
    ImpostaQueryCatalogo(*Query, QStringLiteral("CONDIZIONI_PAGAMENTO"), QStringLiteral("GEN_CONDIZIONI_PAGAMENTO"),
                         QStringLiteral("DESCRIZIONE"), {QStringLiteral("DESCRIZIONE")});

    auto* layout = new QGridLayout(pnlDati);
    eDescrizione = EditCatalogo(*layout, 0, QStringLiteral("Descrizione"), QStringLiteral("eDescrizione"), Ds, QStringLiteral("DESCRIZIONE"));
    // One row per instalment: days, percentage, month end.
    auto* rate = new QGridLayout;
    // Example: i = 2 gives suffix "3" and grid row 2, with fields GG_RATA3, PERC_RATA3 and
    // FINEMESE_RATA3 and controls eGGRata3, ePercRata3 and chkFineMeseRata3.
    for (int i = 0; i < 4; ++i) {
        const QString n = QString::number(i + 1);
        // The lambda captures n and i by reference, so it must be called within the same
        // iteration. It puts the label in column colonna and the edit in the next column, so days
        // take columns 0-1 and percentages 2-3, leaving 4 for the box.
        auto edit = [&](const QString& etichetta, const QString& nome, const QString& campo, int colonna) {
            auto* e = new QLineEdit(pnlDati);
            e->setObjectName(nome + n);
            new LineEditBinder(e, Ds, campo + n);
            auto* l = new QLabel(etichetta + n, pnlDati);
            l->setBuddy(e);
            rate->addWidget(l, i, colonna);
            rate->addWidget(e, i, colonna + 1);
            return e;
        };
        // The arrays are indexed 0 to 3, while the field suffixes run 1 to 4.
        eGGRata[size_t(i)] = edit(QStringLiteral("GG Rata "), QStringLiteral("eGGRata"), QStringLiteral("GG_RATA"), 0);
        ePercRata[size_t(i)] = edit(QStringLiteral("% Rata "), QStringLiteral("ePercRata"), QStringLiteral("PERC_RATA"), 2);
        auto* fine = new QCheckBox(QStringLiteral("Fine Mese Rata ") + n, pnlDati);
        fine->setObjectName(QStringLiteral("chkFineMeseRata") + n);
        new CheckBoxBinder(fine, Ds, QStringLiteral("FINEMESE_RATA") + n);
        rate->addWidget(fine, i, 4);
        chkFineMeseRata[size_t(i)] = fine;
    }
    // The instalment grid spans both columns of row 1, between the description and the memo.
    layout->addLayout(rate, 1, 0, 1, 2);
    eNote = MemoCatalogo(*layout, 2, QStringLiteral("Note"), QStringLiteral("eNote"), Ds, QStringLiteral("NOTE"));

    connect(Query, &AbstractDataset::newRecord, this, &TfrmCondizioniPagamento::QueryNewRecord);
}

void TfrmCondizioniPagamento::FormCreate()
{
    TfrmBase::FormCreate();
    CampiMaiuscoli(*Query);
    ColonneCatalogo(*Griglia, *Query, NomeFileGriglia(), {{"DESCRIZIONE", "Descrizione", 0, true}});
}

// A new term is paid all at once, at 0 days, not at month end.
void TfrmCondizioniPagamento::QueryNewRecord()
{
    // The suffixes 1 to 4 must match the fields bound in the constructor. The percentages of a new
    // record add up to 100.
    for (int i = 1; i <= 4; ++i) {
        const QString n = QString::number(i);
        Query->fieldByName(QStringLiteral("GG_RATA") + n)->setValue(0);
        Query->fieldByName(QStringLiteral("PERC_RATA") + n)->setValue(i == 1 ? 100 : 0);
        Query->fieldByName(QStringLiteral("FINEMESE_RATA") + n)->setValue(QStringLiteral("N"));
    }
}

QWidget* TfrmCondizioniPagamento::PrimoControllo()
{
    return eDescrizione;
}
