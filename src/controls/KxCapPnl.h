#pragma once

#include <QFont>

#include "core/Vcl.h"

enum TKXStatus { kxcsCollapsed, kxcsExpanded };

// Where the caption strip puts its two buttons and its text, from the area inside the panel's
// frame. A hidden button's rectangle is (-1, -1, -1, -1).
struct TKXCaptionLayout {
    Vcl::TRect Strip;
    Vcl::TRect Button;
    Vcl::TRect CollapseButton;
    Vcl::TRect Text;
};

// A panel with a caption strip across its top: the caption in its own font and, at the right end,
// a close-style button and a collapse button; it can collapse to one height and expand to another.
class TKXCustomCaptionPanel : public Vcl::Panel {
    Q_OBJECT
public:
    explicit TKXCustomCaptionPanel(QWidget* parent = nullptr);

    static TKXCaptionLayout CaptionLayout(const Vcl::TRect& interior, int captionHeight, bool buttonVisible,
                                          bool collapseVisible, int textHeight);
    TKXCaptionLayout CurrentLayout() const;

    int CaptionHeight() const { return captionHeight_; }
    void SetCaptionHeight(int value);
    QFont CaptionFont() const { return captionFont_; }
    void SetCaptionFont(const QFont& value);
    bool ButtonVisible() const { return buttonVisible_; }
    void SetButtonVisible(bool value);
    bool ButtonFlat() const { return buttonFlat_; }
    void SetButtonFlat(bool value);
    bool Collapsable() const { return collapsable_; }
    void SetCollapsable(bool value);
    TKXStatus CollapseStatus() const { return collapseStatus_; }
    void SetCollapseStatus(TKXStatus value);
    int CollapsedHeight() const { return collapsedHeight_; }
    void SetCollapsedHeight(int value);
    int ExpandedHeight() const { return expandedHeight_; }
    void SetExpandedHeight(int value);
    bool ButtonCollapseVisible() const { return buttonCollapseVisible_; }
    void SetButtonCollapseVisible(bool value);

signals:
    void OnBtnClick();
    void OnCaptionClick();
    void OnBtnCollapseClick();

protected:
    // State 0 flat, 1 raised, 2 pressed.
    virtual void DrawButton(QPainter& p, const Vcl::TRect& rect, int state, bool collapseGlyph);

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    QMargins ClientMargins() const override;

private:
    enum Pressed { NonePressed, ClosePressed, CollapsePressed };
    int RestingState() const { return buttonFlat_ ? 0 : 1; }
    void SetButtonStates(int closeState, int collapseState);
    void ResetButtonStates() { SetButtonStates(RestingState(), RestingState()); }

    int captionHeight_ = 22;
    QFont captionFont_;
    bool buttonVisible_ = true;
    bool buttonFlat_ = true;
    bool collapsable_ = false;
    TKXStatus collapseStatus_ = kxcsExpanded;
    int collapsedHeight_;
    int expandedHeight_;
    bool buttonCollapseVisible_ = false;

    bool hover_ = false;
    Pressed pressed_ = NonePressed;
    int closeState_ = 0;
    int collapseState_ = 0;
};

// The class the forms place.
class TKXCaptionPanel : public TKXCustomCaptionPanel {
    Q_OBJECT
public:
    using TKXCustomCaptionPanel::TKXCustomCaptionPanel;

    // A widget filling the area below the caption, for the controls of a layout of its own; the
    // panel then asks for the room that layout needs, so a layout around it never squeezes them.
    QWidget* CreateBody();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    QWidget* body_ = nullptr;
};
