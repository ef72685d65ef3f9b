/*
 * Builds what the needed-items dialogs share: a list dataset, ordered by its first column, that
 * feeds the grid and a details form, and a group of operation buttons placed just before the
 * form's last layout item. Subclasses add buttons with Operazione, which sends each click to
 * OperazioneClick. They call ApriElenco to reopen the list with new parameters, which also sets
 * the grid's columns again. showEvent widens the window to fit those columns before the base shows
 * it.
 */
#include "DialogNecessari.h"

#include "FunzioniArchivi.h"
#include "db/DataSource.h"
#include "db/Dataset.h"
#include "db/ui/DbGrid.h"
#include "db/ui/FieldPanel.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QProgressBar>
#include <QScreen>
#include <QScrollBar>
#include <QToolButton>

TdlgNecessariBASE::TdlgNecessariBASE(QWidget* parent, const char* NomeElenco, const QString& Sql,
                                     const QList<TColonnaCatalogo>& Colonne, std::initializer_list<TDettaglio> Dettagli,
                                     const QString& Operazioni)
    : TfrmInfoBASE(parent), FColonne(Colonne)
{
    Elenco = new Dataset(QString::fromLatin1(NomeElenco), Tran, Sql, this);
    // The single ordering item comes from the first column's field, and item 1 selects it.
    Elenco->setOrderingItems(VociOrdinamento({QString::fromLatin1(Colonne.first().Campo)}));
    Elenco->setOrderingItemNo(1);
    Ds->setDataset(Elenco);

    auto* campi = new QFormLayout(tsDettagli);
    for (const TDettaglio& d : Dettagli)
        campi->addRow(QString::fromUtf8(d.Etichetta), new FieldPanel(Ds, QLatin1String(d.Campo), tsDettagli));
    // Inserted at row 1, so periodicity sits right after the first detail row; with no details it
    // would simply be appended.
    campi->insertRow(1, QString::fromUtf8("Periodicità"), NuovaPeriodicita(tsDettagli, Ds, "TIPOPERIODICITA"));

    auto* operazioni = new QGroupBox(Operazioni, this);
    FPulsanti = new QHBoxLayout(operazioni);
    // count() - 1 puts the operations group before the form layout's last item rather than after
    // it.
    LayoutForm()->insertWidget(LayoutForm()->count() - 1, operazioni);
    ProgBar->hide();
    resize(820, 420);
}

QToolButton* TdlgNecessariBASE::Operazione(const char* Nome, const char* Testo, const char* Suggerimento)
{
    QToolButton* b = NuovoPulsante(FPulsanti->parentWidget(), Nome, Testo);
    b->setToolTip(QString::fromUtf8(Suggerimento));
    FPulsanti->addWidget(b);
    connect(b, &QToolButton::clicked, this, [this, b] { OperazioneClick(b); });
    return b;
}

void TdlgNecessariBASE::ApriElenco(const QList<QPair<QString, QVariant>>& Parametri)
{
    // The list is closed before its parameters change, then reopened with them.
    Elenco->close();
    for (const auto& [nome, valore] : Parametri)
        Elenco->setParam(nome, valore);
    Elenco->open();
    // A copy of the first column is marked Estesa (stretched), so FColonne itself keeps its flags
    // for the next call.
    TColonnaCatalogo prima = FColonne.first();
    prima.Estesa = true;
    ColonneCatalogo(*Griglia, *Elenco, {}, QList<TColonnaCatalogo>{prima} + FColonne.mid(1));
    ColonnaPeriodicita(*Griglia);
    // The columns of no given width as wide as their titles and texts, a long note at most 200.
    for (int c = 1; c < FColonne.size(); ++c)
        if (FColonne[c].Larghezza == 0) {
            Griglia->resizeColumnToContents(c);
            // Capped at 200 pixels, e.g. a note fitted at 540 is shown at 200.
            Griglia->setColumnWidth(c, qMin(Griglia->columnWidth(c), 200));
        }
}

// Shown wide enough for every column without scrolling, the stretched first one its texts' width,
// within the screen; before the base centres it.
void TdlgNecessariBASE::showEvent(QShowEvent* event)
{
    if (Griglia->isVisible()) {
        const QAbstractItemView* vista = Griglia;
        // The stretched first column counts at its natural width: the larger of its contents' and
        // its header's size hint.
        int colonne = qMax(vista->sizeHintForColumn(0), Griglia->horizontalHeader()->sectionSizeHint(0));
        for (int c = 1; c < Griglia->horizontalHeader()->count(); ++c)
            colonne += Griglia->columnWidth(c);
        // Everything in the window besides the grid's viewport, plus a vertical scroll bar's
        // width, so the columns still fit when the bar appears.
        const int cornice = width() - Griglia->viewport()->width() + Griglia->verticalScrollBar()->sizeHint().width();
        const QScreen* schermo = screen();
        // With no screen known, the needed width is taken without a cap.
        const int larghezza = qMin(colonne + cornice, schermo ? schermo->availableGeometry().width() : colonne + cornice);
        // Only widens, so a window that is already wider keeps its size.
        if (width() < larghezza)
            resize(larghezza, height());
    }
    TfrmInfoBASE::showEvent(event);
}
