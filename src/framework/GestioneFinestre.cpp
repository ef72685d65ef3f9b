#include "GestioneFinestre.h"

#include "GPanel.h"
#include "HeaderBase.h"
#include "MasterBase.h"
#include "ModalAndMDIForm.h"
#include "VRKFormCaption.h"
#include "core/Vcl.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFrame>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QStackedLayout>
#include <QStyle>
#include <QToolButton>

#include <algorithm>
#include <cmath>

using namespace Vcl;

namespace {

// The main window's work panel and MDI area.
struct AreaLavoro {
    QWidget* pnlModal = nullptr;
    QMdiArea* mdiArea = nullptr;
};

AreaLavoro AreaDelMaster()
{
    TfrmMasterBASE* master = FormMaster();
    return master ? AreaLavoro{master->pnlModal, master->MDIArea} : AreaLavoro{};
}

QMdiSubWindow* SottoFinestra(const QWidget* form)
{
    return qobject_cast<QMdiSubWindow*>(form->parentWidget());
}

// What carries the frame: the form's MDI sub-window, or the form as a window.
QWidget* Cornice(QWidget* form)
{
    if (QMdiSubWindow* sub = SottoFinestra(form))
        return sub;
    return form->isWindow() ? form : nullptr;
}

void MostraPannello(const AreaLavoro& area, bool visible)
{
    if (area.pnlModal)
        area.pnlModal->setVisible(visible);
}

// Takes the form out of its MDI sub-window, which goes.
void LasciaSottoFinestra(QWidget* form)
{
    if (QMdiSubWindow* sub = SottoFinestra(form)) {
        const QSize size = form->size();
        sub->setWidget(nullptr);
        form->setParent(nullptr, Qt::Window);
        form->resize(size);
        sub->deleteLater();
    }
}

QSize DimensioneNello(const QMdiSubWindow* sub, const QSize& spazio);

// A sub-window opens inside the work area, its caption and buttons in reach: once the area has
// placed it, it is made no larger than the area (a fixed one keeps its size, a sizeable one what
// its controls need: the area scrolls to the rest) and moved back from an edge it passes.
class ApreNellArea : public QObject {
public:
    explicit ApreNellArea(QMdiSubWindow* sub) : QObject(sub) { sub->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            auto* sub = static_cast<QMdiSubWindow*>(watched);
            QMetaObject::invokeMethod(sub, [sub] { Dentro(sub); }, Qt::QueuedConnection);
            deleteLater();
        }
        return false;
    }

private:
    static void Dentro(QMdiSubWindow* sub)
    {
        if (!sub->mdiArea() || sub->isMaximized() || sub->isMinimized())
            return;
        const QSize spazio = sub->mdiArea()->viewport()->size();
        QRect r(sub->pos(), DimensioneNello(sub, spazio));
        r.moveTo(std::clamp(r.x(), 0, std::max(0, spazio.width() - r.width())),
                 std::clamp(r.y(), 0, std::max(0, spazio.height() - r.height())));
        sub->setGeometry(r);
    }
};

// The form becomes an MDI sub-window of the area, keeping its size. Its lifetime stays the form's
// own (close action), so the sub-window is not freed on its own when closed.
void InSottoFinestra(QWidget* form, QMdiArea* mdiArea)
{
    if (!mdiArea || SottoFinestra(form))
        return;
    const QSize size = form->size();
    QMdiSubWindow* sub = mdiArea->addSubWindow(form);
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    new ApreNellArea(sub);
    form->resize(size);
}

void ImpostaCornice(QWidget* form, Qt::WindowFlags flags)
{
    if (QWidget* frame = Cornice(form))
        frame->setWindowFlags((frame == form ? Qt::Window : Qt::SubWindow) | flags);
}

// A changed frame takes the form at the size it had.
void AdattaCornice(QWidget* form, QSize size, bool fixed)
{
    form->resize(size);
    QMdiSubWindow* sub = SottoFinestra(form);
    if (!sub)
        return;
    sub->setMinimumSize(0, 0);
    sub->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    sub->resize(size.grownBy(sub->contentsMargins()));
    if (fixed)
        sub->setFixedSize(sub->size());
}

// A caption control of the form (its own or the title bar's) takes the new caption setting.
void RiattivaCaption(QWidget* form, bool hideWindowCaption)
{
    auto* caption = form->findChild<TVRKFormCaption*>(QStringLiteral("VRKFormCaption"));
    if (!caption)
        return;
    caption->SetActive(false);
    caption->SetHideWindowCaption(hideWindowCaption);
    caption->SetActive(true);
}

// One pixel less, then back: the form and its aligned controls lay out again at their size.
void Riallinea(QWidget* form)
{
    const QRect g = form->geometry();
    form->setGeometry(g.x(), g.y(), g.width(), g.height() - 1);
    form->setGeometry(g);
}

// A form opens no smaller than what its controls need.
QSize DimensioneIniziale(const QWidget* form)
{
    return form->size().expandedTo(form->minimumSizeHint());
}

void Finestra(QWidget* form, const AreaLavoro& area, bool barra)
{
    const QSize size = DimensioneIniziale(form);
    MostraPannello(area, false);
    InSottoFinestra(form, area.mdiArea);
    ImpostaCornice(form, Qt::FramelessWindowHint | Qt::WindowSystemMenuHint);
    if (barra)
        CreaBarraTitolo(form);
    RiattivaCaption(form, true);
    form->setFixedSize(size);
    AdattaCornice(form, size, true);
}

void FinestraEspandibile(QWidget* form, const AreaLavoro& area, bool barra)
{
    const QSize size = DimensioneIniziale(form);
    MostraPannello(area, false);
    InSottoFinestra(form, area.mdiArea);
    ImpostaCornice(form, Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                             | Qt::WindowCloseButtonHint);
    if (barra)
        CreaBarraTitolo(form);
    RiattivaCaption(form, false);
    form->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    AdattaCornice(form, size, false);
}

void Incorporata(QWidget* form, const AreaLavoro& area, bool barra)
{
    if (barra)
        CreaBarraTitolo(form);
    RiattivaCaption(form, true);
    if (!area.pnlModal) {
        ImpostaCornice(form, Qt::FramelessWindowHint | Qt::WindowSystemMenuHint);
        return;
    }
    LasciaSottoFinestra(form);
    MostraPannello(area, true);
    const bool hidden = form->isHidden();
    form->setParent(area.pnlModal, Qt::Widget);
    // Over the MDI area, as a sub-window it paints its own background.
    form->setAutoFillBackground(true);
    form->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    form->setMinimumSize(0, 0);
    if (auto* layout = area.pnlModal->layout(); layout && !dynamic_cast<AlignLayout*>(layout)) {
        if (layout->indexOf(form) < 0)
            layout->addWidget(form);
    } else
        SetAlign(form, alClient);
    form->setWindowState(Qt::WindowMaximized);
    form->setHidden(hidden);
}

// The bar goes first among the form's top controls, whatever was aligned before it.
void MettiInCima(QWidget* form, QWidget* pnlTop)
{
    if (auto* box = qobject_cast<QBoxLayout*>(form->layout())) {
        pnlTop->setFixedHeight(pnlTop->height());
        box->insertWidget(0, pnlTop);
        return;
    }
    if (form->layout() && !dynamic_cast<AlignLayout*>(form->layout()))
        return;
    SetAlign(pnlTop, alTop);
    QLayout* layout = form->layout();
    QList<QLayoutItem*> items;
    while (layout->count() > 0)
        items.append(layout->takeAt(0));
    std::stable_partition(items.begin(), items.end(), [pnlTop](QLayoutItem* item) { return item->widget() == pnlTop; });
    for (QLayoutItem* item : items)
        layout->addItem(item);
    Realign(form);
}

// Keeps a control at its distance from the right edge of its parent.
class AncoraDestra : public QObject {
public:
    explicit AncoraDestra(QWidget* control)
        : QObject(control)
        , control_(control)
        , distanza_(control->parentWidget()->width() - control->x())
    {
        control->parentWidget()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize && watched == control_->parentWidget())
            control_->move(control_->parentWidget()->width() - distanza_, control_->y());
        return false;
    }

private:
    QWidget* control_;
    int distanza_;
};

QIcon GlifoEsci()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0xC0, 0x20, 0x20));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(1, 1, 14, 14), 3, 3);
    p.setPen(QPen(Qt::white, 2));
    p.drawLine(QPointF(5, 5), QPointF(11, 11));
    p.drawLine(QPointF(11, 5), QPointF(5, 11));
    return QIcon(pixmap);
}

// A fixed window has no caption: minimised it would leave nothing in the area to see or to click.
// While minimised it takes a caption, its icon; restored it is the fixed window it was.
class IconaFinestraFissa : public QObject {
public:
    explicit IconaFinestraFissa(QMdiSubWindow* sub)
        : QObject(sub)
        , sub_(sub)
        , cornice_(sub->windowFlags())
    {
        sub->setMinimumSize(0, 0);
        sub->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        sub->setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint);
        sub->show();
        sub->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Put back once the sub-window has finished restoring itself.
        if (watched == sub_ && event->type() == QEvent::WindowStateChange)
            QMetaObject::invokeMethod(this, [this] { Ripristina(); }, Qt::QueuedConnection);
        return false;
    }

private:
    void Ripristina()
    {
        if (sub_->isMinimized())
            return;
        sub_->removeEventFilter(this);
        sub_->setWindowFlags(cornice_);
        if (QWidget* form = sub_->widget()) {
            form->show();
            AdattaCornice(form, form->size(), true);
        }
        // Changing the frame hid it: restored, it is the window in front.
        sub_->show();
        if (sub_->mdiArea())
            sub_->mdiArea()->setActiveSubWindow(sub_);
        deleteLater();
    }

    QMdiSubWindow* sub_;
    Qt::WindowFlags cornice_;
};

// Embedded in the work panel: neither a window nor in a sub-window.
bool NelPannello(const QWidget* form)
{
    return form->parentWidget() && !form->isWindow() && !SottoFinestra(form);
}

QList<QMdiSubWindow*> DaDisporre(QMdiArea* area)
{
    QList<QMdiSubWindow*> finestre;
    for (QMdiSubWindow* sub : area->subWindowList(QMdiArea::CreationOrder))
        if (!sub->isHidden() && !sub->isMinimized()) {
            if (sub->isMaximized())
                sub->showNormal();
            finestre << sub;
        }
    return finestre;
}

// The smallest a window can be made: its own limit, or what its layout needs.
QSize Minimo(const QMdiSubWindow* sub)
{
    return sub->minimumSizeHint().expandedTo(sub->minimumSize());
}

// The size a window takes in a space: its own, as far as the space allows, never below what its
// controls need.
QSize DimensioneNello(const QMdiSubWindow* sub, const QSize& spazio)
{
    return sub->size().boundedTo(spazio).expandedTo(Minimo(sub).boundedTo(sub->size())).boundedTo(sub->maximumSize());
}

QWidget* FormDi(QWidget* w)
{
    for (; w; w = w->parentWidget())
        if (qobject_cast<TModalAndMDIForm*>(w) || w->isWindow() || SottoFinestra(w))
            return w;
    return nullptr;
}

} // namespace

void ImpostaModalitaFinestra(QWidget* Form, std::uint8_t Modalita)
{
    if (!Form)
        return;
    const AreaLavoro area = AreaDelMaster();
    switch (Modalita) {
    case 0:
    case 3: Finestra(Form, area, Modalita == 3); break;
    case 1:
    case 4: FinestraEspandibile(Form, area, Modalita == 4); break;
    case 2:
    case 5: Incorporata(Form, area, Modalita == 5); break;
    default: break;
    }
    Riallinea(Form);
}

void ImpostaModalitaFinestraEventi(QWidget* Form, std::uint8_t Modalita)
{
    if (!Form)
        return;
    const AreaLavoro area = AreaDelMaster();
    if (Modalita == 2 || Modalita == 5) {
        LasciaSottoFinestra(Form);
        MostraPannello(area, true);
    } else if (Modalita <= 5) {
        MostraPannello(area, false);
        InSottoFinestra(Form, area.mdiArea);
    }
    Riallinea(Form);
}

void CreaBarraTitolo(QWidget* Form)
{
    if (!Form || Form->findChild<TGPanel*>(QStringLiteral("pnlTop"), Qt::FindDirectChildrenOnly))
        return;
    auto* pnlTop = new TGPanel(Form);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    pnlTop->setGeometry(0, 0, 512, 50);
    pnlTop->SetBevelOuter(bvSpace);
    pnlTop->SetCaption(QStringLiteral("pnlTop"));
    pnlTop->SetColor_1(0x020000FF);
    pnlTop->SetColor_2(0x0080FFFF);
    pnlTop->SetColor_3(clBlack);
    pnlTop->SetHorizontal(false);

    auto* caption = new TTitleLabel(pnlTop);
    caption->setObjectName(QStringLiteral("CaptionIcona"));
    caption->setText(Form->windowTitle());
    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
    font.setPixelSize(16);
    caption->setFont(font);
    QPalette palette = caption->palette();
    palette.setColor(QPalette::WindowText, Qt::white); // every colour group: the label stays disabled
    caption->setPalette(palette);
    caption->move(48, 16);
    caption->adjustSize();

    auto* btnEsci = new QToolButton(pnlTop);
    btnEsci->setObjectName(QStringLiteral("btnEsci"));
    btnEsci->setText(QStringLiteral("Esci"));
    btnEsci->setToolTip(QStringLiteral("Chiudi la schermata"));
    btnEsci->setIcon(GlifoEsci());
    btnEsci->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    btnEsci->setAutoRaise(true);
    btnEsci->setFocusPolicy(Qt::NoFocus);
    btnEsci->setGeometry(pnlTop->width() - 81 - 16, 6, 81, 33);
    new AncoraDestra(btnEsci);
    QObject::connect(btnEsci, &QToolButton::clicked, btnEsci, [btnEsci] { ChiudiFormTitolo(btnEsci); });

    auto* shape = new QFrame(pnlTop);
    shape->setFixedHeight(1);
    shape->setAutoFillBackground(true);
    QPalette line = shape->palette();
    line.setColor(QPalette::Window, Qt::black);
    shape->setPalette(line);
    SetAlign(shape, alBottom);

    auto* icona = new TTitleImage(pnlTop);
    icona->setObjectName(QStringLiteral("Icona"));
    icona->setGeometry(8, 8, 32, 32);
    icona->SetPicture(Form->windowIcon().pixmap(32, 32));

    MettiInCima(Form, pnlTop);

    auto* formCaption = new TVRKFormCaption(Form, Form);
    formCaption->setObjectName(QStringLiteral("VRKFormCaption"));
    formCaption->SetWinControl(pnlTop);
    formCaption->SetHideWindowCaption(true);
    formCaption->SetActive(true);
}

void ChiudiFormTitolo(QObject* Sender)
{
    QWidget* form = FormDi(qobject_cast<QWidget*>(Sender));
    if (!form)
        return;
    // Closing the sub-window asks the form and, once it agreed, takes the frame away too.
    if (QMdiSubWindow* sub = SottoFinestra(form))
        sub->close();
    else
        form->close();
}

QWidget* CorniceForm(QWidget* Form)
{
    if (QMdiSubWindow* sub = SottoFinestra(Form))
        return sub;
    return Form;
}

bool IngrandisciForm(QWidget* Form, int Larghezza, int Altezza)
{
    if (!Form || NelPannello(Form))
        return false;
    QMdiSubWindow* sub = SottoFinestra(Form);
    if (sub && (sub->isMaximized() || sub->isMinimized()))
        return false;
    const bool fisso = Form->minimumSize() == Form->maximumSize();
    QSize size(Form->width() + Larghezza, Form->height() + Altezza);
    // Grown as far as the area allows, never made smaller by it.
    if (sub && sub->mdiArea()) {
        const QSize spazio = sub->mdiArea()->viewport()->size().shrunkBy(sub->contentsMargins());
        if (Larghezza > 0)
            size.setWidth(std::min(size.width(), std::max(Form->width(), spazio.width())));
        if (Altezza > 0)
            size.setHeight(std::min(size.height(), std::max(Form->height(), spazio.height())));
    }
    if (fisso)
        Form->setFixedSize(size);
    AdattaCornice(Form, size, fisso);
    // Grown past an edge of the area, it comes back inside.
    if (sub && sub->mdiArea()) {
        const QSize spazio = sub->mdiArea()->viewport()->size();
        sub->move(std::clamp(sub->x(), 0, std::max(0, spazio.width() - sub->width())),
                  std::clamp(sub->y(), 0, std::max(0, spazio.height() - sub->height())));
    }
    return true;
}

void PortaAvantiForm(QWidget* Form)
{
    QWidget* cornice = CorniceForm(Form);
    auto* pila = Form->parentWidget() ? qobject_cast<QStackedLayout*>(Form->parentWidget()->layout()) : nullptr;
    if (pila && pila->indexOf(Form) >= 0)
        pila->setCurrentWidget(Form);
    // A form starts hidden on its own, which a sub-window showing it would keep.
    Form->show();
    cornice->setWindowState(cornice->windowState() & ~Qt::WindowMinimized);
    cornice->show();
    cornice->raise();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(cornice); sub && sub->mdiArea())
        sub->mdiArea()->setActiveSubWindow(sub);
    else
        Form->activateWindow();
}

void MinimizzaForm(QWidget* Form)
{
    if (NelPannello(Form)) {
        Form->hide();
        return;
    }
    if (QMdiSubWindow* sub = SottoFinestra(Form); sub && sub->windowFlags().testFlag(Qt::FramelessWindowHint))
        new IconaFinestraFissa(sub);
    CorniceForm(Form)->showMinimized();
}

void MassimizzaForm(QWidget* Form)
{
    if (NelPannello(Form))
        PortaAvantiForm(Form);
    else
        CorniceForm(Form)->showMaximized();
}

void AffiancaFinestre(QMdiArea* Area)
{
    // The squarest grid whose cells hold every window at its smallest (a fixed one keeps its size
    // in its cell): a window squeezed below that lays its caption over its own buttons or over a
    // neighbour. When no grid holds them, the cascade keeps every caption in reach.
    const QList<QMdiSubWindow*> finestre = DaDisporre(Area);
    const int n = int(finestre.size());
    const QSize spazio = Area->viewport()->size();
    for (int colonne = int(std::ceil(std::sqrt(double(n)))); colonne >= 1; --colonne) {
        const int righe = (n + colonne - 1) / colonne;
        const QSize cella(spazio.width() / colonne, spazio.height() / righe);
        const bool entrano = std::all_of(finestre.begin(), finestre.end(), [&cella](const QMdiSubWindow* sub) {
            const QSize minimo = Minimo(sub);
            return minimo.width() <= cella.width() && minimo.height() <= cella.height();
        });
        if (!entrano)
            continue;
        for (int i = 0; i < n; ++i)
            finestre[i]->setGeometry(QRect(QPoint(i % colonne * cella.width(), i / colonne * cella.height()), cella));
        return;
    }
    FinestreInCascata(Area);
}

void FinestreInCascata(QMdiArea* Area)
{
    // Each window a caption lower and to the right of the one before; one that would pass the
    // right or bottom edge starts again from the top left corner, so every caption and close
    // button stays within reach.
    const QSize spazio = Area->viewport()->size();
    QPoint punto(0, 0);
    for (QMdiSubWindow* sub : DaDisporre(Area)) {
        const QSize dimensione = DimensioneNello(sub, spazio);
        if (punto.x() + dimensione.width() > spazio.width() || punto.y() + dimensione.height() > spazio.height())
            punto = QPoint(0, 0);
        sub->setGeometry(QRect(punto, dimensione));
        sub->raise();
        const int passo = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub) + 4;
        punto += QPoint(passo, passo);
    }
}

// A disabled control passes its mouse input to its parent, and the caption control drags the form
// from under a disabled one.
TTitleLabel::TTitleLabel(QWidget* parent)
    : QLabel(parent)
{
    setEnabled(false);
}

TTitleImage::TTitleImage(QWidget* parent)
    : QWidget(parent)
{
    setEnabled(false);
}

void TTitleImage::SetPicture(const QPixmap& picture)
{
    picture_ = picture;
    update();
}

void TTitleImage::paintEvent(QPaintEvent*)
{
    if (picture_.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawPixmap(rect(), picture_);
}
