/*
 * Builds a checklist tool dialog: a QListWidget of checkable items, each carrying a QVariant
 * object, above a bar with an actions combo, its run button and OK and Annulla. A descendant fills
 * the list with AggiungElemento and shows it through MostraSelezione, which widens the dialog to
 * fit the bar's rows and runs it modally through UiServices. Spuntati and Oggetto then read back
 * the checked items and their objects. Valore reads name=value lines out of the Parametri list.
 */
#include "dialogSelezioneMultiplaBase.h"

#include "core/UiServices.h"
#include "core/Vcl.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

TdlgSelezioneMultiplaBASE::TdlgSelezioneMultiplaBASE(QWidget* parent)
    : QDialog(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("dlgSelezioneMultiplaBASE"));
    createControls();
    layoutControls();
    connectSignals();
}

void TdlgSelezioneMultiplaBASE::createControls()
{
    CheckList = new QListWidget(this);
    CheckList->setObjectName(QStringLiteral("CheckList"));
    Panel2 = new Vcl::Panel(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    lblAzioni = new QLabel(Panel2);
    lblAzioni->setObjectName(QStringLiteral("lblAzioni"));
    cboAzioni = new QComboBox(Panel2);
    cboAzioni->setObjectName(QStringLiteral("cboAzioni"));
    btnProcedi = new QPushButton(Panel2);
    btnProcedi->setObjectName(QStringLiteral("btnProcedi"));
    btnOK = new QPushButton(Panel2);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnAnnulla = new QPushButton(Panel2);
    btnAnnulla->setObjectName(QStringLiteral("btnAnnulla"));
}

void TdlgSelezioneMultiplaBASE::layoutControls()
{
    setWindowTitle(QStringLiteral("SelezioneMultipla"));
    resize(395, 310);

    auto* docking = new Vcl::AlignLayout(this);
    docking->setContentsMargins(0, 0, 0, 0);
    Vcl::SetAlign(CheckList, Vcl::alClient);
    Panel2->SetBevelOuter(Vcl::bvNone);
    Panel2->setFixedHeight(41);
    Vcl::SetAlign(Panel2, Vcl::alBottom);

    // Panel2's rows: one here, a descendant may add more.
    RighePanel2 = new QVBoxLayout;
    RighePanel2->setContentsMargins(6, 6, 6, 6);
    // RigaAzioni stays a member, so a descendant can add widgets to the first row; the rows sit in
    // a plain widget filling Panel2.
    RigaAzioni = new QHBoxLayout;
    RighePanel2->addLayout(RigaAzioni);
    auto* contenitore = new QWidget(Panel2);
    contenitore->setLayout(RighePanel2);
    Vcl::SetAlign(contenitore, Vcl::alClient);

    lblAzioni->setText(QStringLiteral("Azioni"));
    cboAzioni->addItems({QStringLiteral("Seleziona tutto"), QStringLiteral("Deseleziona tutto"),
                         QStringLiteral("Inverti selezione")});
    // No action is chosen at the start, so btnProcediClick does nothing until the user picks one.
    cboAzioni->setCurrentIndex(-1);
    btnProcedi->setText(QStringLiteral("Esegui selezione"));
    // Not auto-default, so Enter still goes to OK.
    btnProcedi->setAutoDefault(false);
    btnOK->setText(QStringLiteral("OK"));
    btnOK->setDefault(true);
    btnAnnulla->setText(QStringLiteral("Annulla"));
    btnAnnulla->setAutoDefault(false);
    for (QWidget* w : std::initializer_list<QWidget*>{lblAzioni, cboAzioni, btnProcedi})
        RigaAzioni->addWidget(w);
    RigaAzioni->addStretch();
    RigaAzioni->addWidget(btnOK);
    RigaAzioni->addWidget(btnAnnulla);
}

void TdlgSelezioneMultiplaBASE::connectSignals()
{
    connect(btnProcedi, &QPushButton::clicked, this, &TdlgSelezioneMultiplaBASE::btnProcediClick);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnAnnulla, &QPushButton::clicked, this, &QDialog::reject);
}

bool TdlgSelezioneMultiplaBASE::Seleziona(QStringList& Parametri)
{
    // The base has nothing to offer and answers false.
    Q_UNUSED(Parametri);
    return false;
}

QListWidgetItem* TdlgSelezioneMultiplaBASE::AggiungiElemento(const QString& Testo, const QVariant& Oggetto,
                                                             bool Abilitato)
{
    auto* elemento = new QListWidgetItem(Testo, CheckList);
    elemento->setData(Qt::UserRole, Oggetto);
    // Every item starts unchecked, its object under Qt::UserRole.
    elemento->setCheckState(Qt::Unchecked);
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
    // Without ItemIsEnabled the user cannot change the item's check, and btnProcediClick skips it.
    if (Abilitato)
        flags |= Qt::ItemIsEnabled;
    elemento->setFlags(flags);
    return elemento;
}

QVariant TdlgSelezioneMultiplaBASE::Oggetto(const QListWidgetItem* Item)
{
    // Item must not be null.
    return Item->data(Qt::UserRole);
}

QList<QListWidgetItem*> TdlgSelezioneMultiplaBASE::Spuntati() const
{
    QList<QListWidgetItem*> spuntati;
    // Goes by check state alone, in list order.
    for (int i = 0; i < CheckList->count(); ++i)
        if (CheckList->item(i)->checkState() == Qt::Checked)
            spuntati << CheckList->item(i);
    return spuntati;
}

void TdlgSelezioneMultiplaBASE::btnProcediClick()
{
    const int azione = cboAzioni->currentIndex();
    // Indexes outside SelezionaTutto..InvertiSelezione, as when nothing is chosen, change nothing.
    if (azione < SelezionaTutto || azione > InvertiSelezione)
        return;
    for (int i = 0; i < CheckList->count(); ++i) {
        QListWidgetItem* elemento = CheckList->item(i);
        // Disabled items keep their state under every action.
        if (!(elemento->flags() & Qt::ItemIsEnabled))
            continue;
        const bool spuntato = elemento->checkState() == Qt::Checked;
        // SelezionaTutto checks, InvertiSelezione flips, and any other action in range unchecks:
        // with Inverti a checked item becomes unchecked and an unchecked one checked.
        const bool nuovo = azione == SelezionaTutto || (azione == InvertiSelezione && !spuntato);
        elemento->setCheckState(nuovo ? Qt::Checked : Qt::Unchecked);
    }
}

void TdlgSelezioneMultiplaBASE::AdattaLarghezza()
{
    // Wide enough for the whole texts of the rows' controls in the user's font, those a descendant
    // added or showed since too.
    resize(std::max(width(), RighePanel2->parentWidget()->sizeHint().width()), height());
}

bool TdlgSelezioneMultiplaBASE::MostraSelezione(QStringList& Parametri)
{
    // An empty list answers false without showing anything and leaves Parametri as it was.
    if (CheckList->count() == 0)
        return false;
    Parametri.clear();
    // Fitted just before showing, so controls a descendant added or showed after construction
    // count too.
    AdattaLarghezza();
    return UiServices::instance().execDialog(*this) == QDialog::Accepted;
}

QString TdlgSelezioneMultiplaBASE::Valore(const QStringList& Parametri, const QString& Nome)
{
    for (const QString& riga : Parametri) {
        // Only the first '=' splits, and the name is matched case-insensitively: "Filtro=a=b" read
        // with Nome "filtro" gives "a=b"; a line without '=' never matches.
        const qsizetype uguale = riga.indexOf(QLatin1Char('='));
        if (uguale >= 0 && riga.left(uguale).compare(Nome, Qt::CaseInsensitive) == 0)
            return riga.mid(uguale + 1);
    }
    // No matching line gives a null string.
    return {};
}
