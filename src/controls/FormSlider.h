#pragma once

#include <QPointer>
#include <QScrollArea>
#include <QToolButton>

// The bold caption button of one embedded form; it opens and closes its form.
class TFormButton : public QToolButton {
    Q_OBJECT
public:
    TFormButton(QWidget* parent, QWidget* form);

    QWidget* Form() const { return form_; }
    bool Open() const { return open_; }
    void SetFormVisible(bool value);

private:
    QPointer<QWidget> form_;
    bool open_ = false;
};

// An accordion of embedded forms: each form gets a caption button and lies hidden below it; a
// click on a button opens or closes its form and the buttons and open forms stack from the top.
class TFormSlider : public QScrollArea {
    Q_OBJECT
public:
    explicit TFormSlider(QWidget* parent = nullptr);

    // The folder pictures: the closed form's button shows the open folder ("FLDROPEN"), the open
    // form's button the closed one ("FLDRCLOSE").
    static QPixmap FolderGlyph(bool formOpen);

    // Embeds the form, borderless and hidden, below a new button with its caption.
    void AddForm(QWidget* form);
    // The click of every button; without a sender it only restacks.
    void ButtonClick(TFormButton* sender = nullptr);
    bool ShowGlyphs() const { return showGlyphs_; }
    void SetShowGlyphs(bool value);
    // The button of control takes the form's current caption.
    void UpdateButtonCaption(QWidget* control);
    QList<TFormButton*> Buttons() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int ButtonWidth() const;
    void SetGlyph(TFormButton* button);

    int runningTop_ = 1;
    bool showGlyphs_ = false;
};
