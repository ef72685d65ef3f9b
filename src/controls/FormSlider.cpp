/*
 * Stacks embedded forms in a scroll area, each below a bold caption button that shows and hides
 * it. AddForm moves a form into the scroll area's container under a new button, and ButtonClick
 * lays out every button and open form again from the top. runningTop_ keeps the running bottom
 * edge of that stack, and the container is sized to it so the scroll range covers the whole stack.
 * Buttons finds the buttons among the container's children, so their child order is the stacking
 * order.
 */
#include "FormSlider.h"

#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace {

const int kButtonHeight = 20;

// The designed height, or what the bold caption needs where the font is larger.
int ButtonHeight(const TFormButton& button)
{
    // A bold caption in a large font can need more than 20 pixels; the button never gets less.
    return std::max(kButtonHeight, button.sizeHint().height());
}

} // namespace

TFormButton::TFormButton(QWidget* parent, QWidget* form)
    : QToolButton(parent)
    , form_(form)
{
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // 16 by 16 matches the pixmaps FolderGlyph draws.
    setIconSize(QSize(16, 16));
    QFont f = font();
    f.setBold(true);
    setFont(f);
}

void TFormButton::SetFormVisible(bool value)
{
    open_ = value;
    // form_ becomes null once the form is deleted; open_ is still recorded then.
    if (form_)
        form_->setVisible(value);
}

TFormSlider::TFormSlider(QWidget* parent)
    : QScrollArea(parent)
{
    setWidget(new QWidget);
    // The container keeps the size AddForm and ButtonClick give it, and that size sets the scroll
    // range.
    setWidgetResizable(false);
}

QPixmap TFormSlider::FolderGlyph(bool formOpen)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QColor(128, 96, 0));
    p.setBrush(QColor(240, 200, 80));
    p.drawRect(1, 3, 6, 2); // tab
    if (formOpen) {
        p.drawRect(1, 5, 13, 9);
    } else {
        p.drawRect(1, 5, 12, 9);
        p.setBrush(QColor(255, 225, 120));
        p.drawPolygon(QPolygon({QPoint(3, 8), QPoint(15, 8), QPoint(13, 14), QPoint(1, 14)}));
    }
    return pm;
}

QList<TFormButton*> TFormSlider::Buttons() const
{
    QList<TFormButton*> buttons;
    // Only an exact class match counts: the forms, and any subclass of TFormButton, are skipped.
    for (QObject* child : widget()->children())
        if (child->metaObject() == &TFormButton::staticMetaObject)
            buttons.append(static_cast<TFormButton*>(child));
    return buttons;
}

int TFormSlider::ButtonWidth() const
{
    return width() - (verticalScrollBar()->isVisible() ? 22 : 6);
}

void TFormSlider::SetGlyph(TFormButton* button)
{
    // With glyphs off the icon is left as it is, so SetShowGlyphs clears the icons itself.
    if (showGlyphs_)
        button->setIcon(FolderGlyph(button->Open()));
}

void TFormSlider::AddForm(QWidget* form)
{
    if (!form)
        return;
    auto* button = new TFormButton(widget(), form);
    // The Qt::Widget flags turn a top-level window into a plain child of the container.
    form->setParent(widget(), Qt::Widget); // no title bar, no border icons
    form->move(1, form->y());
    form->hide();

    button->setText(form->windowTitle());
    connect(button, &QToolButton::clicked, this, [this, button] { ButtonClick(button); });
    SetGlyph(button);
    button->setGeometry(1, runningTop_, width() - 6, ButtonHeight(*button));
    button->show();
    // Only the button adds height because the form is hidden. Starting from runningTop_ 1 with a
    // 20-pixel button, the next button starts at 21.
    runningTop_ += button->height();
    widget()->resize(viewport()->width(), runningTop_);
}

void TFormSlider::ButtonClick(TFormButton* sender)
{
    verticalScrollBar()->setValue(0);
    int target = 0;
    if (sender)
        sender->SetFormVisible(!sender->Open());

    runningTop_ = 1;
    for (TFormButton* button : Buttons()) {
        SetGlyph(button);
        // Each button keeps its x and width; only its top and height change.
        button->setGeometry(button->x(), runningTop_, button->width(), ButtonHeight(*button));
        runningTop_ += button->height();
        if (button->Open() && button->Form()) {
            // target stays 0 unless the sender's form is open after the toggle. A button's y is at
            // least 1, so 0 means there is no open sender.
            if (button == sender)
                target = button->y();
            QWidget* form = button->Form();
            form->setGeometry(form->x(), runningTop_, button->width(), form->height());
            runningTop_ += form->height();
        }
    }
    widget()->resize(viewport()->width(), runningTop_);
    // Example: with 20-pixel buttons and an open 100-pixel first form, the second button sits at
    // 121, so opening its form scrolls to 121, as far as the scroll range allows.
    verticalScrollBar()->setValue(target != 0 ? target : 1);
}

void TFormSlider::SetShowGlyphs(bool value)
{
    showGlyphs_ = value;
    if (!value)
        for (TFormButton* button : Buttons())
            button->setIcon(QIcon());
    // Restacks without a sender, which also puts the glyphs back when they are turned on.
    ButtonClick();
}

void TFormSlider::UpdateButtonCaption(QWidget* control)
{
    for (TFormButton* button : Buttons()) {
        if (button->Form() == control) {
            button->setText(control->windowTitle());
            return;
        }
    }
}

void TFormSlider::resizeEvent(QResizeEvent* event)
{
    const int w = ButtonWidth();
    for (TFormButton* button : Buttons()) {
        button->resize(w, button->height());
        if (button->Form())
            button->Form()->resize(w, button->Form()->height());
    }
    widget()->resize(viewport()->width(), widget()->height());
    QScrollArea::resizeEvent(event);
}
