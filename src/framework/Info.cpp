/*
 * Builds the info window entirely in code: a caption, a separator line, a wrapping bold text and
 * an OK/Annulla button row, where OK accepts and Annulla rejects. Its opacity follows activation
 * through changeEvent.
 */
#include "Info.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmInfo::TfrmInfo(QWidget* owner) : QDialog(owner, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmInfo"));
    setWindowTitle(QStringLiteral("Informazioni"));
    // The dialog frees itself when closed, so callers must not use or delete the pointer
    // afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(265, 198);
    // The pale yellow background is selected by object name for the dialog, the text panel and the
    // button row; renaming those widgets loses it.
    setStyleSheet(QStringLiteral("TfrmInfo, #Panel3, #pnlBottoni { background-color: #FFFFAE; }"));

    auto* colonna = new QVBoxLayout(this);
    colonna->setContentsMargins(6, 6, 6, 6);
    pnlCaption = new QLabel(QStringLiteral("Informazioni"), this);
    pnlCaption->setObjectName(QStringLiteral("pnlCaption"));
    pnlCaption->setStyleSheet(QStringLiteral("color: navy; font-weight: bold;"));
    Shape1 = new QFrame(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setFrameShape(QFrame::HLine);
    Shape1->setStyleSheet(QStringLiteral("color: silver;"));
    Panel3 = new QWidget(this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    auto* testo = new QVBoxLayout(Panel3);
    MemoTesto = new QLabel(Panel3);
    MemoTesto->setObjectName(QStringLiteral("MemoTesto"));
    MemoTesto->setWordWrap(true);
    MemoTesto->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    MemoTesto->setStyleSheet(QStringLiteral("font-weight: bold;"));
    testo->addWidget(MemoTesto);
    pnlBottoni = new QWidget(this);
    pnlBottoni->setObjectName(QStringLiteral("pnlBottoni"));
    auto* bottoni = new QHBoxLayout(pnlBottoni);
    btnOK = new QPushButton(QStringLiteral("OK"), pnlBottoni);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnAnnulla = new QPushButton(QStringLiteral("Annulla"), pnlBottoni);
    btnAnnulla->setObjectName(QStringLiteral("btnAnnulla"));
    bottoni->addStretch();
    bottoni->addWidget(btnOK);
    bottoni->addWidget(btnAnnulla);
    colonna->addWidget(pnlCaption);
    colonna->addWidget(Shape1);
    // Stretch factor 1 gives all spare height to the text panel, so the caption and buttons keep
    // their natural size.
    colonna->addWidget(Panel3, 1);
    colonna->addWidget(pnlBottoni);

    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    // Sets the starting opacity before any activation change arrives.
    ApplicaLivello();
}

void TfrmInfo::ImpostaTesti(const QString& Titolo, const QString& Testo)
{
    pnlCaption->setText(Titolo);
    MemoTesto->setText(Testo);
}

void TfrmInfo::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange)
        ApplicaLivello();
}

void TfrmInfo::ApplicaLivello()
{
    // Levels count out of 255: while active, 20 gives an opacity of 1 - 20/255, about 0.92; while
    // inactive, 200 gives about 0.22.
    setWindowOpacity(1.0 - (isActiveWindow() ? FLivelloAttivo : FLivelloInattivo) / 255.0);
}
