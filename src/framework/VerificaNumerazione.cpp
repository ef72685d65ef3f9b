/*
 * Builds and runs the numbering-gap panel. The constructor lays out a caption, a memo sized to its
 * text, a details button and a hidden list, and derives the folded and unfolded sizes from the
 * memo's height. ElencoNumeri fills Risultato from the stored numbers, and Verifica shows the
 * panel only when that text marks a number missing. CommutaDettagli turns Risultato into list rows
 * while folding or unfolding. Ridimensiona keeps the right edge fixed on each size change,
 * resizeEvent places the children for the current width, and the caption's event filter lets the
 * user drag the panel.
 */
#include "VerificaNumerazione.h"

#include "db/DbTransaction.h"
#include "db/fb/Identifier.h"
#include "db/fb/Statement.h"

#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The height a memo's text takes at the width of its view, its lines laid out as its document does.
int AltezzaTesto(const QPlainTextEdit& Memo, int Larghezza)
{
    // Sums every wrapped line of every block, plus the document margin above and below, so the
    // result is the height the memo needs to show its text without scrolling; each line's width
    // leaves out both margins.
    const QTextDocument* documento = Memo.document();
    const qreal margine = documento->documentMargin();
    qreal altezza = 2 * margine;
    for (QTextBlock blocco = documento->begin(); blocco.isValid(); blocco = blocco.next()) {
        QTextLayout disposizione(blocco.text(), Memo.font());
        disposizione.setTextOption(documento->defaultTextOption());
        disposizione.beginLayout();
        for (QTextLine riga = disposizione.createLine(); riga.isValid(); riga = disposizione.createLine()) {
            riga.setLeadingIncluded(true);
            riga.setLineWidth(Larghezza - 2 * margine);
            altezza += riga.height();
        }
        disposizione.endLayout();
    }
    // Rounded up so the last partial line is not cut off by a pixel.
    return int(std::ceil(altezza));
}

} // namespace

TVerificaNumerazione::TVerificaNumerazione(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("VerificaNumerazione"));
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setAutoFillBackground(true);

    lblCaption = new QLabel(QStringLiteral(" Controllo numerazione progressiva"), this);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    lblCaption->setFixedHeight(18);
    lblCaption->setStyleSheet(QStringLiteral("background: navy; color: white; font-weight: bold"));
    lblCaption->setCursor(Qt::SizeAllCursor);
    lblCaption->installEventFilter(this);

    MemoAiuto = new QPlainTextEdit(this);
    MemoAiuto->setObjectName(QStringLiteral("MemoAiuto"));
    MemoAiuto->setReadOnly(true);
    QFont carattere(QStringLiteral("Arial"));
    carattere.setPointSize(8);
    MemoAiuto->setFont(carattere);
    MemoAiuto->setPlainText(QString::fromUtf8(
        "Verificare la numerazione dei documenti inseriti perché si rilevano delle anomalie, come ad esempio "
        "dei vuoti nella numerazione progressiva.\nCliccare su \"Dettagli\" per evidenziare il problema."));
    constexpr int larghezza = 361;
    const int cornice = 2 * MemoAiuto->frameWidth();
    // The memo is never lower than 49 pixels; its frame's two borders are taken off the width
    // available to the text and added back to the height.
    const int altezzaMemo = std::max(49, AltezzaTesto(*MemoAiuto, larghezza - cornice) + cornice);
    MemoAiuto->setFixedSize(larghezza, altezzaMemo);
    // Sized to the text, it never scrolls.
    MemoAiuto->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The folded panel grows by whatever the memo needs beyond 49 pixels: a 63-pixel memo gives a
    // folded height of 127. This must come before the next line, since AltezzaAperta reads
    // FAltezzaChiusa.
    FAltezzaChiusa = 113 + altezzaMemo - 49;
    // Until the form calls DimensioneAperta, unfolding keeps the folded width and puts the list
    // under the explanation, 160 pixels higher.
    FDimensioneAperta = QSize(LarghezzaChiusa, AltezzaAperta());

    btnDettagliNumerazione = new QToolButton(this);
    btnDettagliNumerazione->setObjectName(QStringLiteral("btnDettagliNumerazione"));
    btnDettagliNumerazione->setFixedSize(113, 22);
    btnDettagliNumerazione->setText(QStringLiteral("Dettagli >>"));
    btnDettagliNumerazione->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    btnDettagliNumerazione->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(btnDettagliNumerazione, &QToolButton::clicked, this, &TVerificaNumerazione::CommutaDettagli);

    lvNumerazione = new QTreeWidget(this);
    lvNumerazione->setObjectName(QStringLiteral("lvNumerazione"));
    lvNumerazione->setRootIsDecorated(false);
    lvNumerazione->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvNumerazione->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvNumerazione->setUniformRowHeights(true);
    lvNumerazione->setHeaderLabels({QStringLiteral("-"), QStringLiteral("Numero"), QStringLiteral("Stato")});
    // The number and its state share what the list is given beyond the marker.
    lvNumerazione->header()->setStretchLastSection(false);
    lvNumerazione->header()->setMinimumSectionSize(16);
    // The marker column stays 16 pixels wide, while Numero and Stato split the remaining width
    // equally.
    lvNumerazione->header()->setSectionResizeMode(0, QHeaderView::Fixed);
    lvNumerazione->setColumnWidth(0, 16);
    lvNumerazione->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    lvNumerazione->header()->setSectionResizeMode(2, QHeaderView::Stretch);
    lvNumerazione->headerItem()->setTextAlignment(1, Qt::AlignCenter);
    lvNumerazione->headerItem()->setTextAlignment(2, Qt::AlignCenter);
    lvNumerazione->hide();

    // Starts folded and hidden; Verifica decides whether the panel shows.
    setGeometry(0, 0, LarghezzaChiusa, FAltezzaChiusa);
    hide();
}

void TVerificaNumerazione::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // The explanation and its button keep the right edge; the list takes the rest at the left,
    // or, in the folded width, the rest below.
    lblCaption->setGeometry(1, 1, width() - 2, lblCaption->height());
    // The explanation's left edge, 369 pixels in from the right edge: 8 at the folded width of
    // 377, 168 at the narrowest unfolded width of 537.
    const int spiegazione = width() - (LarghezzaChiusa - 8);
    MemoAiuto->move(spiegazione, 22);
    // 248 plus the button's 113 pixels equals the memo's 361, so the button's right edge lines up
    // with the memo's.
    btnDettagliNumerazione->move(spiegazione + 248, MemoAiuto->geometry().bottom() + 8);
    // Beside the explanation the list runs from 8 to 8 pixels short of it, 152 wide at width 537.
    // Below it, the list starts 5 pixels above the folded height and is 153 high at the default
    // unfolded height of FAltezzaChiusa + 160.
    if (width() > LarghezzaChiusa)
        lvNumerazione->setGeometry(8, 22, spiegazione - 16, height() - 30);
    else
        lvNumerazione->setGeometry(8, FAltezzaChiusa - 5, 361, height() - FAltezzaChiusa - 7);
}

void TVerificaNumerazione::Ridimensiona(const QSize& Dimensione)
{
    // The new left edge keeps the old right edge in place (right() is the last pixel column, hence
    // the +1). Inside a parent, x is kept at 0 or above, and y is clamped so the whole height
    // fits, or set to 0 when the parent is lower than the panel.
    QPoint dove(geometry().right() + 1 - Dimensione.width(), y());
    if (const QWidget* padre = parentWidget())
        dove = QPoint(std::max(0, dove.x()), std::clamp(dove.y(), 0, std::max(0, padre->height() - Dimensione.height())));
    setGeometry(QRect(dove, Dimensione));
}

void TVerificaNumerazione::DimensioneAperta(int Larghezza, int Altezza)
{
    // Below 537 pixels the list goes under the explanation at 377 by FAltezzaChiusa + 160.
    // Otherwise the width is capped at 746 and the height kept between the folded height and 80
    // more. With a folded height of 113, 600 by 300 gives 600 by 193, and 450 by 300 gives 377 by
    // 273.
    FDimensioneAperta = Larghezza < LarghezzaMinimaAperta
                            ? QSize(LarghezzaChiusa, AltezzaAperta())
                            : QSize(std::min(Larghezza, LarghezzaMassimaAperta),
                                    std::clamp(Altezza, FAltezzaChiusa, AltezzaAperta(Larghezza)));
    // Applied at once only while unfolded; when folded, the size waits for the next unfolding.
    if (FAperto && size() != FDimensioneAperta)
        Ridimensiona(FDimensioneAperta);
}

void TVerificaNumerazione::ElencoNumeri(QString& Lista)
{
    // Starts empty with nothing left over, so with no transaction or no stored numbers the list
    // stays empty and Verifica hides the panel.
    Lista.clear();
    AltriMancanti = 0;
    if (!Transazione)
        return;
    std::vector<qint64> numeri;
    {
        // The field and table are quoted as identifiers, while Condizione is pasted as written and
        // its parameters are bound from Parametri by key.
        fb::Statement lettura(Transazione->handle(), QStringLiteral("SELECT %1 FROM %2 %3")
                                                         .arg(fb::quoteIdentifier(Campo), fb::quoteIdentifier(Tabella), Condizione));
        for (auto it = Parametri.cbegin(); it != Parametri.cend(); ++it)
            lettura.setParam(it.key(), it.value());
        lettura.execute();
        // NULL values are skipped; every other value is read as a 64-bit integer.
        while (lettura.fetch())
            if (const QVariant v = lettura.value(0); !v.isNull())
                numeri.push_back(v.toLongLong());
    }
    if (numeri.empty())
        return;
    // Sorted and deduplicated so that each stored number is met exactly once, in order, during the
    // walk below.
    std::sort(numeri.begin(), numeri.end());
    numeri.erase(std::unique(numeri.begin(), numeri.end()), numeri.end());
    // With DalMinimo at 0, numbers below 1 are never looked at. If none is 1 or above (say only 0
    // and -3 are stored), fine is below inizio and the list stays empty.
    const qint64 inizio = DalMinimo > 0 ? numeri.front() : 1;
    const qint64 fine = numeri.back();
    if (fine < inizio)
        return;

    qint64 mancanti = 0;
    // presente always points at the smallest stored number not yet passed, so each n is checked in
    // constant time.
    auto presente = std::lower_bound(numeri.begin(), numeri.end(), inizio);
    for (qint64 n = inizio; n <= fine; ++n) {
        const bool trovato = presente != numeri.end() && *presente == n;
        if (trovato) {
            ++presente;
        } else if (mancanti == MassimoMancanti) {
            // The rest of the range: the numbers it lacks, counted without listing them.
            const qint64 presentiDopo = qint64(numeri.end() - presente);
            // Every stored number from presente onward is above n, so subtracting them from what
            // is left of the range leaves the missing ones. With 1 and 5000 stored, 2 to 1001 are
            // listed as NO, and at 1002 AltriMancanti becomes 3999 - 1 = 3998.
            AltriMancanti = (fine - n + 1) - presentiDopo;
            break;
        } else {
            ++mancanti;
        }
        // Lines are separated by CR LF, with none after the last: storing 1, 2 and 5 gives 1=OK,
        // 2=OK, 3=NO, 4=NO, 5=OK.
        if (!Lista.isEmpty())
            Lista += QLatin1String("\r\n");
        Lista += QString::number(n);
        Lista += trovato ? QLatin1String("=OK") : QLatin1String("=NO");
    }
}

void TVerificaNumerazione::Verifica()
{
    ElencoNumeri(Risultato);
    // AltriMancanti is above 0 only after MassimoMancanti NO lines, so checking the text alone
    // finds every gap.
    setVisible(Risultato.contains(QLatin1String("=NO")));
    if (isVisible() && FAperto)
        btnDettagliNumerazione->click();
}

void TVerificaNumerazione::CommutaDettagli()
{
    // Flipped first so that Ridimensiona receives the new state's size: the one set by
    // DimensioneAperta, or the folded width and height.
    FAperto = !FAperto;
    Ridimensiona(FAperto ? FDimensioneAperta : QSize(LarghezzaChiusa, FAltezzaChiusa));
    lvNumerazione->setVisible(FAperto);
    // Puts the panel above its sibling widgets on the form.
    raise();
    // Painting is paused while the list is rebuilt, and the rows are added in one batch.
    lvNumerazione->setUpdatesEnabled(false);
    lvNumerazione->clear();
    QList<QTreeWidgetItem*> voci;
    auto voce = [&voci](const QString& numero, const QString& stato) {
        auto* v = new QTreeWidgetItem({QStringLiteral(" "), numero, stato});
        v->setTextAlignment(1, Qt::AlignCenter);
        v->setTextAlignment(2, Qt::AlignCenter);
        voci << v;
    };
    // Each line is split at its first '=' into the number and OK or NO. The list is refilled even
    // when folding, though it is then hidden.
    for (const QString& riga : Risultato.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        voce(riga.section(QLatin1Char('='), 0, 0), riga.section(QLatin1Char('='), 1));
    // One last row stands for the missing numbers that ElencoNumeri counted but did not list.
    if (AltriMancanti > 0)
        voce(QStringLiteral("..."), QStringLiteral("altri %1 NO").arg(AltriMancanti));
    lvNumerazione->addTopLevelItems(voci);
    lvNumerazione->setUpdatesEnabled(true);
}

bool TVerificaNumerazione::eventFilter(QObject* watched, QEvent* event)
{
    // Only presses and moves over the caption are handled here; every other event goes on to
    // QFrame.
    const bool mouse = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove;
    if (watched == lblCaption && mouse) {
        const auto* evento = static_cast<QMouseEvent*>(event);
        if (event->type() == QEvent::MouseButtonPress && evento->button() == Qt::LeftButton) {
            // FPresa is the pointer's global position minus the panel's position in its parent.
            // Subtracting it from later global positions gives the new panel position, as long as
            // the parent stays in place.
            FPresa = evento->globalPosition().toPoint() - pos();
            raise();
            return true;
        }
        if (event->type() == QEvent::MouseMove && (evento->buttons() & Qt::LeftButton)) {
            QPoint dove = evento->globalPosition().toPoint() - FPresa;
            // Keeps the panel wholly inside its parent, or at 0 on an axis where the parent is
            // smaller than the panel.
            if (QWidget* padre = parentWidget())
                dove = QPoint(std::clamp(dove.x(), 0, std::max(0, padre->width() - width())),
                              std::clamp(dove.y(), 0, std::max(0, padre->height() - height())));
            FTrascinato = true;
            move(dove);
            // Returning true keeps the caption label from handling the press or move itself.
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}
