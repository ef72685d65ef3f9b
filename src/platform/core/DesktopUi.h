#pragma once

#include "UiServices.h"

class QWidget;

// The real UiServices: Qt's message boxes and dialogs with Italian buttons, and the desktop shell.
class DesktopUi : public UiServices {
public:
    UiButton message(const QString& text, const QString& caption, MessageKind kind, UiButtons buttons,
                     UiButton defaultButton) override;
    bool inputQuery(const QString& caption, const QString& prompt, QString& value) override;
    QString openFileName(const QString& caption, const QString& folder, const QString& filter) override;
    QString saveFileName(const QString& caption, const QString& fileName, const QString& filter,
                         const QString& defaultSuffix = QString()) override;
    QString folderName(const QString& caption, const QString& folder) override;
    int execDialog(QDialog& dialog) override;
    void printPreview(QDialog& preview) override;
    void prepareModal(QWidget& window) override;
    bool openUrl(const QUrl& url, const QString& failure) override;
    bool startProgram(const QString& program, const QStringList& arguments) override;
    void beep() override;
    void setHourglass(bool on) override;

    // How long at most the pointer shows that a file's program is coming, when the launcher keeps
    // running with it.
    static constexpr int LaunchWaitMs = 10000;

    // The window a message box or dialog belongs to and is centred on: the modal window in front,
    // else the active window, unless it only serves another (a tool window, one that stays on
    // top), else the main window.
    static QWidget* dialogParent();
    // Before a dialog shows: above every window of ours that stays on top, wide enough for its
    // caption, and, made without a parent, centred on parent (kept on the screen).
    static void prepare(QWidget& dialog, QWidget* parent);
    // The cursor in the first field in tab order (an enabled, writable edit, memo, spin box or
    // drop-down shown) among the window's controls; false when none is there.
    static bool focusFirstField(QWidget& window);
    // Qt's own texts (standard buttons, file and input dialogs, edit menus) and its widgets' names
    // of months and days (the calendars) in Italian, whatever the machine's locale, as the whole
    // interface is, and the file dialogs Qt opens on its own laid out as the program's; the program
    // does it at start. False, logged, when the catalogue is missing: those texts then stay English.
    static bool installItalianQtTexts();
};
