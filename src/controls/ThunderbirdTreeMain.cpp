/*
 * Builds a stack of collapsible sections from nested docked panels. Each section owns an outer
 * panel docked at the top of its host: the tree for top-level sections, or the parent's content
 * panel otherwise. The outer panel holds a 20-pixel header with glyph and bold caption over a body
 * made of a 20-pixel indent and a content panel that takes the caller's widget. A header click
 * runs Toggle, which sets the outer panel's height from CalcHeight, lets the tree resize to the
 * sum of its top-level sections and re-docks every panel from the root down. Sections own their
 * child sections; the panels belong to Qt's parent chain.
 */
#include "ThunderbirdTreeMain.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

using namespace Vcl;

namespace {

const int kHeaderHeight = 20;

QPixmap PlusMinusGlyph(bool plus)
{
    // A gray 9 x 9 box on white with a black minus bar; the plus adds the vertical bar.
    QPixmap pm(9, 9);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setPen(toQColor(clGray));
    p.drawRect(0, 0, 8, 8);
    p.setPen(Qt::black);
    p.drawLine(2, 4, 6, 4);
    if (plus)
        p.drawLine(4, 2, 4, 6);
    return pm;
}

// A click (press and release over the widget) on any part of a header toggles its section.
class HeaderClick : public QObject {
public:
    HeaderClick(QObject* parent, TThunderbirdSection* section) : QObject(parent), section_(section) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease) {
            auto* me = static_cast<QMouseEvent*>(event);
            auto* w = static_cast<QWidget*>(watched);
            // The release must still be over the watched widget, so pressing and then dragging off
            // cancels the toggle. Returning true stops the release there: a click on the caption
            // or glyph toggles once and does not reach the header beneath.
            if (me->button() == Qt::LeftButton && w->rect().contains(me->position().toPoint())) {
                section_->Toggle();
                return true;
            }
        }
        return false;
    }

private:
    TThunderbirdSection* section_;
};

Panel* FlatPanel(QWidget* parent, TColor color, TAlign align)
{
    auto* p = new Panel(parent);
    p->SetBevelOuter(bvNone);
    p->SetBevelInner(bvNone);
    p->SetColor(color);
    Vcl::SetAlign(p, align);
    return p;
}

} // namespace

// ---- section ----

TThunderbirdSection::TThunderbirdSection(TThunderbirdTree* tree, TThunderbirdSection* parent)
    : tree_(tree)
    , parent_(parent)
{
}

TThunderbirdSection::~TThunderbirdSection()
{
    // Child sections go first, deleting their panels while this section's panels still stand.
    // outer_ is a QPointer, so if Qt has already destroyed the panel the delete sees null and does
    // nothing.
    children_.clear();
    delete outer_;
}

TThunderbirdSection* TThunderbirdSection::AddChild(const QString& caption)
{
    auto section = std::make_unique<TThunderbirdSection>(tree_, this);
    section->caption_ = caption;
    // The new section's parent is this section, so BuildPanels places it on this content panel, or
    // on the tree when this is the root.
    TThunderbirdSection* s = section.get();
    children_.push_back(std::move(section));
    s->BuildPanels();
    return s;
}

void TThunderbirdSection::BuildPanels()
{
    // A section whose parent is the root hangs on the tree itself; deeper ones hang on their
    // parent's content panel.
    QWidget* host = parent_->parent_ ? static_cast<QWidget*>(parent_->content_) : tree_;
    // Aligned at the top after the sections already there.
    outer_ = FlatPanel(host, tree_->Color(), alNone);
    // It gets the header's height before docking, so it starts collapsed.
    outer_->resize(host->width(), kHeaderHeight);
    Vcl::SetAlign(outer_, alTop);

    header_ = new Panel(outer_);
    header_->resize(outer_->width(), kHeaderHeight);
    Vcl::SetAlign(header_, alTop);
    // With headers shown, the header keeps the look a new Panel has; hidden headers are flat and
    // white like the body.
    if (!tree_->ShowHeaders()) {
        header_->SetBevelOuter(bvNone);
        header_->SetColor(clWhite);
    }
    body_ = FlatPanel(outer_, clWhite, alClient);
    indent_ = FlatPanel(body_, clWhite, alNone);
    // The indent keeps 20 pixels free at the left of the body, the same x as the caption.
    indent_->resize(20, body_->height());
    Vcl::SetAlign(indent_, alLeft);
    content_ = FlatPanel(body_, clWhite, alClient);
    BuildHeader();
    // Panels added under a parent that is already visible stay hidden until shown.
    outer_->show();
}

void TThunderbirdSection::BuildHeader()
{
    // One filter object, owned by the header, serves the header, the caption and the glyph.
    auto* click = new HeaderClick(header_, this);
    header_->installEventFilter(click);

    label_ = new QLabel(caption_, header_);
    QFont bold = label_->font();
    bold.setBold(true);
    label_->setFont(bold);
    label_->adjustSize();
    // The caption at x 20 lines up with the indent. Both labels are centred vertically in the
    // 20-pixel header.
    label_->move(20, (kHeaderHeight - label_->height()) / 2);
    label_->setCursor(Qt::PointingHandCursor);
    label_->installEventFilter(click);

    glyph_ = new QLabel(header_);
    glyph_->setPixmap(tree_->GlyphImage(0));
    glyph_->adjustSize();
    glyph_->move(5, (kHeaderHeight - glyph_->height()) / 2);
    glyph_->setCursor(Qt::PointingHandCursor);
    glyph_->installEventFilter(click);
}

int TThunderbirdSection::CalcHeight() const
{
    // Collapsed gives 20. Expanded with a 100-pixel content and no children gives 120. Expanded
    // with two collapsed children gives 20 + 20 + 20 = 60, with the content height not counted.
    if (!expanded_)
        return kHeaderHeight;
    if (children_.empty())
        return kHeaderHeight + contentHeight_;
    int h = kHeaderHeight;
    for (const auto& child : children_)
        h += child->CalcHeight();
    return h;
}

void TThunderbirdSection::SetExpanded(bool value)
{
    expanded_ = value;
    // Heights come from the expanded flags, not from panel sizes, so the parent and this section
    // can be resized in either order.
    glyph_->setPixmap(tree_->GlyphImage(value ? 1 : 0));
    // Only the parent follows: the tree uses top-level sections, nested ones are one level deep.
    if (parent_->parent_)
        parent_->outer_->resize(parent_->outer_->width(), parent_->CalcHeight());
    outer_->resize(outer_->width(), CalcHeight());
    // The tree sums its top-level outer panels, so their heights must already be set here.
    // RealignAll then re-docks every panel from the root down so each takes its new size.
    tree_->UpdateHeight();
    tree_->Root()->RealignAll();
}

void TThunderbirdSection::Expand()
{
    SetExpanded(true);
}

void TThunderbirdSection::Collapse()
{
    SetExpanded(false);
}

void TThunderbirdSection::Toggle()
{
    SetExpanded(!expanded_);
}

void TThunderbirdSection::RealignAll()
{
    // The root has no panels of its own. For it the tree is re-docked, and the null outer_ skips
    // the rest.
    if (!parent_)
        Realign(tree_);
    if (outer_) {
        Realign(outer_);
        Realign(body_);
        Realign(content_);
    }
    for (const auto& child : children_)
        child->RealignAll();
}

void TThunderbirdSection::ApplyHeaderStyle(bool show)
{
    // The root has no header, but the style still passes down to every section.
    if (header_) {
        header_->SetBevelInner(bvNone);
        header_->SetBevelOuter(show ? bvRaised : bvNone);
        header_->SetColor(show ? clBtnFace : clWhite);
    }
    for (const auto& child : children_)
        child->ApplyHeaderStyle(show);
}

// ---- tree ----

TThunderbirdTree::TThunderbirdTree(QWidget* parent)
    : Panel(parent)
    , glyphs_{PlusMinusGlyph(true), PlusMinusGlyph(false)}
    , root_(std::make_unique<TThunderbirdSection>(this, nullptr))
{
    SetColor(clWhite);
    UpdateClientMargins();
}

// The sections go before the widget's children, which they own some of.
TThunderbirdTree::~TThunderbirdTree() = default;

TThunderbirdSection* TThunderbirdTree::AddSection(const QString& caption)
{
    TThunderbirdSection* s = root_->AddChild(caption);
    UpdateHeight();
    return s;
}

void TThunderbirdTree::SetSectionPanel(TThunderbirdSection* section, QWidget* panel, bool expand)
{
    // Null arguments and the root, which has no content panel, are ignored.
    if (!section || !panel || section == root_.get())
        return;
    // The height is read before the panel is moved and docked to fill, which would resize it.
    section->SetContentHeight(panel->height());
    panel->setParent(section->ContentPanel());
    Vcl::SetAlign(panel, alClient);
    // setParent hides a widget, so it is shown again.
    panel->show();
    // Without expand, the height is stored but only counts once the section is expanded.
    if (expand)
        section->Expand();
}

void TThunderbirdTree::UpdateHeight()
{
    int h = 0;
    for (const auto& s : root_->Children())
        h += s->OuterPanel()->height();
    // The sections lie within the border: the last one would lose its bottom to it.
    const QMargins bordo = contentsMargins() + (Layout() ? Layout()->contentsMargins() : QMargins());
    // For example, sections 20 and 120 high with margins of 2 at top and bottom give 144.
    h += bordo.top() + bordo.bottom();
    // A scroll area around the tree scrolls to the last section instead of cutting it.
    setMinimumHeight(h);
    resize(width(), h);
    Realign(this);
}

void TThunderbirdTree::SetShowHeaders(bool value)
{
    // Panels are restyled only on a real change. The flag is stored either way, and sections added
    // later read it in BuildPanels.
    if (value != showHeaders_)
        root_->ApplyHeaderStyle(value);
    showHeaders_ = value;
}

void TThunderbirdTree::SetBorderStyle(TBorderStyle value)
{
    if (value == borderStyle_)
        return;
    borderStyle_ = value;
    UpdateClientMargins();
}

QMargins TThunderbirdTree::ClientMargins() const
{
    // These 2 pixels match the single edge painted in paintEvent, so docked children stay inside
    // it.
    const int edge = borderStyle_ == bsSingle ? 2 : 0;
    return Panel::ClientMargins() + QMargins(edge, edge, edge, edge);
}

void TThunderbirdTree::paintEvent(QPaintEvent*)
{
    // The single border is the sunken edge outside the panel's own frame.
    QPainter p(this);
    TRect r = TRect::fromQRect(rect());
    if (borderStyle_ == bsSingle)
        ClientEdge(p, r);
    PanelFrame(p, r, BevelOuter(), BevelInner(), BevelWidth(), BorderWidth(), Color());
    FillRect(p, r, Color());
}
