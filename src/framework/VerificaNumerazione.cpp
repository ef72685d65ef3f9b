#include "VerificaNumerazione.h"

#include "db/DbTransaction.h"
#include "db/fb/Identifier.h"
#include "db/fb/Statement.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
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
    lblCaption->setGeometry(1, 1, 375, 18);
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
    const int altezzaMemo = std::max(49, AltezzaTesto(*MemoAiuto, larghezza - cornice) + cornice);
    MemoAiuto->setGeometry(8, 22, larghezza, altezzaMemo);
    // Sized to the text, it never scrolls.
    MemoAiuto->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FAltezzaChiusa = 113 + altezzaMemo - 49;
    setGeometry(0, 0, 377, FAltezzaChiusa);

    btnDettagliNumerazione = new QToolButton(this);
    btnDettagliNumerazione->setObjectName(QStringLiteral("btnDettagliNumerazione"));
    btnDettagliNumerazione->setGeometry(256, MemoAiuto->geometry().bottom() + 8, 113, 22);
    btnDettagliNumerazione->setText(QStringLiteral("Dettagli >>"));
    connect(btnDettagliNumerazione, &QToolButton::clicked, this, &TVerificaNumerazione::CommutaDettagli);

    lvNumerazione = new QTreeWidget(this);
    lvNumerazione->setObjectName(QStringLiteral("lvNumerazione"));
    lvNumerazione->setGeometry(8, FAltezzaChiusa - 5, 361, 153);
    lvNumerazione->setRootIsDecorated(false);
    lvNumerazione->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvNumerazione->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvNumerazione->setUniformRowHeights(true);
    lvNumerazione->setHeaderLabels({QStringLiteral("-"), QStringLiteral("Numero"), QStringLiteral("Stato")});
    lvNumerazione->setColumnWidth(0, 16);
    lvNumerazione->setColumnWidth(1, 100);
    lvNumerazione->setColumnWidth(2, 100);
    lvNumerazione->headerItem()->setTextAlignment(1, Qt::AlignCenter);
    lvNumerazione->headerItem()->setTextAlignment(2, Qt::AlignCenter);
    lvNumerazione->hide();

    hide();
}

void TVerificaNumerazione::ElencoNumeri(QString& Lista)
{
    Lista.clear();
    AltriMancanti = 0;
    if (!Transazione)
        return;
    std::vector<qint64> numeri;
    {
        fb::Statement lettura(Transazione->handle(), QStringLiteral("SELECT %1 FROM %2 %3")
                                                         .arg(fb::quoteIdentifier(Campo), fb::quoteIdentifier(Tabella), Condizione));
        for (auto it = Parametri.cbegin(); it != Parametri.cend(); ++it)
            lettura.setParam(it.key(), it.value());
        lettura.execute();
        while (lettura.fetch())
            if (const QVariant v = lettura.value(0); !v.isNull())
                numeri.push_back(v.toLongLong());
    }
    if (numeri.empty())
        return;
    std::sort(numeri.begin(), numeri.end());
    numeri.erase(std::unique(numeri.begin(), numeri.end()), numeri.end());
    const qint64 inizio = DalMinimo > 0 ? numeri.front() : 1;
    const qint64 fine = numeri.back();
    if (fine < inizio)
        return;

    qint64 mancanti = 0;
    auto presente = std::lower_bound(numeri.begin(), numeri.end(), inizio);
    for (qint64 n = inizio; n <= fine; ++n) {
        const bool trovato = presente != numeri.end() && *presente == n;
        if (trovato) {
            ++presente;
        } else if (mancanti == MassimoMancanti) {
            // The rest of the range: the numbers it lacks, counted without listing them.
            const qint64 presentiDopo = qint64(numeri.end() - presente);
            AltriMancanti = (fine - n + 1) - presentiDopo;
            break;
        } else {
            ++mancanti;
        }
        if (!Lista.isEmpty())
            Lista += QLatin1String("\r\n");
        Lista += QString::number(n);
        Lista += trovato ? QLatin1String("=OK") : QLatin1String("=NO");
    }
}

void TVerificaNumerazione::Verifica()
{
    ElencoNumeri(Risultato);
    setVisible(Risultato.contains(QLatin1String("=NO")));
    if (isVisible() && height() > AltezzaChiusa())
        btnDettagliNumerazione->click();
}

void TVerificaNumerazione::CommutaDettagli()
{
    resize(width(), height() <= AltezzaChiusa() ? AltezzaAperta() : AltezzaChiusa());
    lvNumerazione->setVisible(height() == AltezzaAperta());
    raise();
    lvNumerazione->setUpdatesEnabled(false);
    lvNumerazione->clear();
    QList<QTreeWidgetItem*> voci;
    auto voce = [&voci](const QString& numero, const QString& stato) {
        auto* v = new QTreeWidgetItem({QStringLiteral(" "), numero, stato});
        v->setTextAlignment(1, Qt::AlignCenter);
        v->setTextAlignment(2, Qt::AlignCenter);
        voci << v;
    };
    for (const QString& riga : Risultato.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        voce(riga.section(QLatin1Char('='), 0, 0), riga.section(QLatin1Char('='), 1));
    if (AltriMancanti > 0)
        voce(QStringLiteral("..."), QStringLiteral("altri %1 NO").arg(AltriMancanti));
    lvNumerazione->addTopLevelItems(voci);
    lvNumerazione->setUpdatesEnabled(true);
}

bool TVerificaNumerazione::eventFilter(QObject* watched, QEvent* event)
{
    const bool mouse = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove;
    if (watched == lblCaption && mouse) {
        const auto* evento = static_cast<QMouseEvent*>(event);
        if (event->type() == QEvent::MouseButtonPress && evento->button() == Qt::LeftButton) {
            FPresa = evento->globalPosition().toPoint() - pos();
            raise();
            return true;
        }
        if (event->type() == QEvent::MouseMove && (evento->buttons() & Qt::LeftButton)) {
            QPoint dove = evento->globalPosition().toPoint() - FPresa;
            if (QWidget* padre = parentWidget())
                dove = QPoint(std::clamp(dove.x(), 0, std::max(0, padre->width() - width())),
                              std::clamp(dove.y(), 0, std::max(0, padre->height() - height())));
            FTrascinato = true;
            move(dove);
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}
