/*
 * Builds a results dialog: a three-column list of state picture, operation and result above a
 * bottom bar with OK and Annulla. Rows come in through AggiungiRisultati, which builds the items
 * apart from the list, inserts them in one call and then widens the columns and the dialog through
 * AdattaColonne. The state pictures are taken from the style in layoutControls and stored by the
 * Tipo values Errore, Avviso and Eseguito. OK and Annulla only accept or reject.
 */
#include "dialogInfoRisultatiBase.h"

#include "core/Vcl.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTreeWidget>

TdlgInfoRisultatiBASE::TdlgInfoRisultatiBASE(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgInfoRisultatiBASE"));
    createControls();
    layoutControls();
    connectSignals();
}

void TdlgInfoRisultatiBASE::createControls()
{
    lvOperazioni = new QTreeWidget(this);
    lvOperazioni->setObjectName(QStringLiteral("lvOperazioni"));
    pnlBottom = new Vcl::Panel(this);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    chkMostraErrori = new QCheckBox(pnlBottom);
    chkMostraErrori->setObjectName(QStringLiteral("chkMostraErrori"));
    btnOK = new QPushButton(pnlBottom);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnAnnulla = new QPushButton(pnlBottom);
    btnAnnulla->setObjectName(QStringLiteral("btnAnnulla"));
}

void TdlgInfoRisultatiBASE::layoutControls()
{
    setWindowTitle(QStringLiteral("Risultati"));
    resize(441, 320);
    // ImageList has three slots indexed by Errore, Avviso and Eseguito, which is why
    // AggiungiRisultati shows pictures only for kinds below SenzaStato.
    ImageList[Errore] = style()->standardIcon(QStyle::SP_MessageBoxCritical);
    ImageList[Avviso] = style()->standardIcon(QStyle::SP_MessageBoxWarning);
    ImageList[Eseguito] = style()->standardIcon(QStyle::SP_DialogApplyButton);

    auto* docking = new Vcl::AlignLayout(this);
    docking->setContentsMargins(0, 0, 0, 0);
    lvOperazioni->setColumnCount(3);
    lvOperazioni->setHeaderLabels({QString(), QStringLiteral("Operazione"), QStringLiteral("Risultato")});
    // Starting widths, also the least widths AdattaColonne leaves.
    for (int colonna = 0; colonna < 3; ++colonna)
        lvOperazioni->setColumnWidth(colonna, LarghezzeIniziali[colonna]);
    // A flat list: no root decoration, whole-row selection and no editing.
    lvOperazioni->setRootIsDecorated(false);
    lvOperazioni->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvOperazioni->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvOperazioni->setStyleSheet(QStringLiteral("QTreeView::item { border: 1px solid #d0d0d0; }"));
    Vcl::SetAlign(lvOperazioni, Vcl::alClient);

    pnlBottom->SetBevelOuter(Vcl::bvNone);
    pnlBottom->setFixedHeight(41);
    Vcl::SetAlign(pnlBottom, Vcl::alBottom);
    auto* riga = new QHBoxLayout;
    riga->setContentsMargins(6, 6, 6, 6);
    chkMostraErrori->setText(QStringLiteral("Mostra solo gli errori"));
    chkMostraErrori->hide();
    btnOK->setText(QStringLiteral("OK"));
    btnOK->setDefault(true);
    btnAnnulla->setText(QStringLiteral("Annulla"));
    btnAnnulla->setAutoDefault(false);
    riga->addWidget(chkMostraErrori);
    riga->addStretch();
    riga->addWidget(btnOK);
    riga->addWidget(btnAnnulla);
    // The row layout sits in a plain widget that fills the panel, since the panel itself is placed
    // by alignment.
    auto* contenitore = new QWidget(pnlBottom);
    contenitore->setLayout(riga);
    Vcl::SetAlign(contenitore, Vcl::alClient);
}

void TdlgInfoRisultatiBASE::connectSignals()
{
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnAnnulla, &QPushButton::clicked, this, &QDialog::reject);
}

void TdlgInfoRisultatiBASE::AggiungiRisultato(std::uint8_t Tipo, const QString& Operazione, const QString& Risultato)
{
    AggiungiRisultati({{Tipo, Operazione, Risultato}});
}

void TdlgInfoRisultatiBASE::AggiungiRisultati(const QList<TRisultato>& Righe)
{
    QList<QTreeWidgetItem*> righe;
    righe.reserve(Righe.size());
    for (const TRisultato& r : Righe) {
        // The first column carries no text, only the picture.
        auto* riga = new QTreeWidgetItem({QString(), r.Operazione, r.Risultato});
        // The kind is kept even without a picture, for SenzaStato and higher.
        riga->setData(0, Qt::UserRole, int(r.Tipo));
        // Only kinds 0 to 2 get a picture: kind 3 or 200 makes a row without one instead of
        // reading past ImageList.
        if (r.Tipo < SenzaStato)
            riga->setIcon(0, ImageList[r.Tipo]);
        righe.append(riga);
    }
    lvOperazioni->addTopLevelItems(righe);
    // One width pass for the whole batch, not one per row.
    AdattaColonne();
}

void TdlgInfoRisultatiBASE::AdattaColonne()
{
    int larghezza = 0;
    for (int colonna = 0; colonna < lvOperazioni->columnCount(); ++colonna) {
        // Column 0, the picture, keeps its width; the others fit their texts without going under
        // the start: a text needing 320 px widens column 1 to 320, one needing 100 leaves it at
        // 250.
        if (colonna > 0) {
            lvOperazioni->resizeColumnToContents(colonna);
            lvOperazioni->setColumnWidth(colonna, qMax(LarghezzeIniziali[colonna], lvOperazioni->columnWidth(colonna)));
        }
        larghezza += lvOperazioni->columnWidth(colonna);
    }
    // Room for the vertical scroll bar and both frame edges, so the last column isn't hidden under
    // them.
    larghezza += lvOperazioni->verticalScrollBar()->sizeHint().width() + 2 * lvOperazioni->frameWidth();
    const QScreen* schermo = screen();
    // With no screen the limit is the wanted width itself.
    const int massima = schermo ? schermo->availableGeometry().width() : larghezza;
    // The dialog only grows: one already wider, also one widened by the user, is left as it is.
    if (width() < larghezza)
        resize(qMin(larghezza, massima), height());
}

void TdlgInfoRisultatiBASE::SvuotaRisultati()
{
    // Repainting is held off so a large list clears in a single paint.
    lvOperazioni->setUpdatesEnabled(false);
    lvOperazioni->clear();
    lvOperazioni->setUpdatesEnabled(true);
}

int TdlgInfoRisultatiBASE::NumeroRisultati() const
{
    return lvOperazioni->topLevelItemCount();
}
