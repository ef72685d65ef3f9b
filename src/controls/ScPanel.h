#pragma once

#include <QRegion>
#include <QScrollArea>

#include "core/Vcl.h"

// A scrolling container that looks like a plain panel: bevels, border and colour of a panel, with
// scroll bars when its children do not fit. Children go into Contents(); docked children (Align)
// fill the area inside the border, the others set the scroll range. A child that takes the focus
// is scrolled into sight.
class TCustomScrollPanel : public QScrollArea {
    Q_OBJECT
public:
    explicit TCustomScrollPanel(QWidget* parent = nullptr);
    ~TCustomScrollPanel() override;

    // What a size change has to repaint: everything with FullRepaint or a caption, otherwise the
    // border strips at the right and bottom edges that moved (old and new places).
    static QRegion ResizeInvalidation(const QSize& oldSize, const QSize& newSize, bool fullRepaint, bool hasCaption,
                                      int border);

    QWidget* Contents() const { return widget(); }
    int TotalBorder() const;

    Vcl::TColor Color() const { return color_; }
    void SetColor(Vcl::TColor value);
    // Kept for the forms; the panel draws no caption text.
    QString Caption() const { return caption_; }
    void SetCaption(const QString& value);
    Vcl::TAlignment Alignment() const { return alignment_; }
    void SetAlignment(Vcl::TAlignment value);
    Vcl::TBevelCut BevelInner() const { return bevelInner_; }
    void SetBevelInner(Vcl::TBevelCut value);
    Vcl::TBevelCut BevelOuter() const { return bevelOuter_; }
    void SetBevelOuter(Vcl::TBevelCut value);
    int BevelWidth() const { return bevelWidth_; }
    void SetBevelWidth(int value);
    int BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(int value);
    Vcl::TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(Vcl::TBorderStyle value);
    bool FullRepaint() const { return fullRepaint_; }
    void SetFullRepaint(bool value) { fullRepaint_ = value; }
    bool Locked() const { return locked_; }
    void SetLocked(bool value) { locked_ = value; }

signals:
    void OnResize();

protected:
    virtual void Paint(QPainter& p);
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void Realign();
    void UpdateRange();

    Vcl::TColor color_ = Vcl::clBtnFace;
    QString caption_;
    Vcl::TAlignment alignment_ = Vcl::taCenter;
    Vcl::TBevelCut bevelInner_ = Vcl::bvNone;
    Vcl::TBevelCut bevelOuter_ = Vcl::bvRaised;
    int bevelWidth_ = 1;
    int borderWidth_ = 0;
    Vcl::TBorderStyle borderStyle_ = Vcl::bsNone;
    bool fullRepaint_ = true;
    bool locked_ = false;
    QMetaObject::Connection focusFollower_;
};

// The class the forms place.
class TScrollPanel : public TCustomScrollPanel {
    Q_OBJECT
public:
    using TCustomScrollPanel::TCustomScrollPanel;
};
