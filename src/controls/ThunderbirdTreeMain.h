#pragma once

#include <memory>
#include <vector>

#include <QPixmap>
#include <QPointer>

#include "core/Vcl.h"

class QLabel;
class TThunderbirdTree;

// One collapsible section of the tree: a header strip (plus/minus glyph and bold caption) over a
// body whose content panel receives the caller's panel. Sections nest below an invisible root.
class TThunderbirdSection {
public:
    TThunderbirdSection(TThunderbirdTree* tree, TThunderbirdSection* parent);
    virtual ~TThunderbirdSection();
    TThunderbirdSection(const TThunderbirdSection&) = delete;
    TThunderbirdSection& operator=(const TThunderbirdSection&) = delete;

    TThunderbirdSection* AddChild(const QString& caption);
    void Expand();
    void Collapse();
    void Toggle();
    // 20 for the header; when expanded, plus the children's heights, or the content's height
    // when there are no children.
    int CalcHeight() const;
    void ApplyHeaderStyle(bool show);

    bool Expanded() const { return expanded_; }
    QString Caption() const { return caption_; }
    TThunderbirdSection* Parent() const { return parent_; }
    const std::vector<std::unique_ptr<TThunderbirdSection>>& Children() const { return children_; }
    Vcl::Panel* OuterPanel() const { return outer_; }
    Vcl::Panel* HeaderPanel() const { return header_; }
    Vcl::Panel* ContentPanel() const { return content_; }
    QLabel* Label() const { return label_; }
    QLabel* Glyph() const { return glyph_; }
    // The content's height, taken from the caller's panel.
    int ContentHeight() const { return contentHeight_; }
    void SetContentHeight(int value) { contentHeight_ = value; }

private:
    void BuildPanels();
    void BuildHeader();
    void SetExpanded(bool value);
    void RealignAll();

    std::vector<std::unique_ptr<TThunderbirdSection>> children_;
    TThunderbirdTree* tree_;
    TThunderbirdSection* parent_;
    QString caption_;
    QPointer<Vcl::Panel> outer_;
    QLabel* glyph_ = nullptr;
    bool expanded_ = false;
    Vcl::Panel* header_ = nullptr;
    Vcl::Panel* body_ = nullptr;
    Vcl::Panel* indent_ = nullptr;
    Vcl::Panel* content_ = nullptr;
    QLabel* label_ = nullptr;
    int contentHeight_ = 0;
};

// A panel with a vertical list of collapsible sections; it is always exactly as tall as they are.
class TThunderbirdTree : public Vcl::Panel {
    Q_OBJECT
public:
    explicit TThunderbirdTree(QWidget* parent = nullptr);
    ~TThunderbirdTree() override;

    TThunderbirdSection* AddSection(const QString& caption);
    void SetSectionPanel(TThunderbirdSection* section, QWidget* panel, bool expand);
    void UpdateHeight();

    TThunderbirdSection* Root() const { return root_.get(); }
    bool ShowHeaders() const { return showHeaders_; }
    void SetShowHeaders(bool value);
    Vcl::TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(Vcl::TBorderStyle value);
    // 0 plus (collapsed), 1 minus (expanded), 9 x 9.
    QPixmap GlyphImage(int index) const { return glyphs_[index]; }

protected:
    void paintEvent(QPaintEvent* event) override;
    QMargins ClientMargins() const override;

private:
    bool showHeaders_ = false;
    Vcl::TBorderStyle borderStyle_ = Vcl::bsSingle;
    QPixmap glyphs_[2];
    std::unique_ptr<TThunderbirdSection> root_;
};
