#pragma once

#include <QFlags>
#include <QString>
#include <QStringList>

class QDialog;
class QUrl;
class QWidget;

enum class UiButton {
    None = 0,
    Ok = 0x1,
    Cancel = 0x2,
    Yes = 0x4,
    No = 0x8,
    YesToAll = 0x10,
    NoToAll = 0x20,
    Abort = 0x40,
    Retry = 0x80,
    Ignore = 0x100,
    All = 0x200,
};
Q_DECLARE_FLAGS(UiButtons, UiButton)
Q_DECLARE_OPERATORS_FOR_FLAGS(UiButtons)

enum class MessageKind { Information, Warning, Error, Confirmation };

// The one door to everything modal or external: message boxes, input boxes, file dialogs, our own
// dialogs, the print preview, the desktop shell, the beep and the hourglass. Production code calls
// instance(); tests install a ScriptedUi, which answers from a script and records what was shown.
class UiServices {
public:
    virtual ~UiServices();

    static UiServices& instance();
    // Makes ui the instance (not owned); nullptr puts the desktop one back. Answers the one
    // installed before (nullptr for the desktop one).
    static UiServices* install(UiServices* ui);

    // The caller's exact text; an empty caption gives the kind's usual one. Answers the button pressed.
    virtual UiButton message(const QString& text, const QString& caption, MessageKind kind, UiButtons buttons,
                             UiButton defaultButton = UiButton::None) = 0;
    void information(const QString& text, const QString& caption = QString());
    void warning(const QString& text, const QString& caption = QString());
    void error(const QString& text, const QString& caption = QString());
    UiButton question(const QString& text, UiButtons buttons = UiButton::Yes | UiButton::No,
                      const QString& caption = QString(), UiButton defaultButton = UiButton::None);

    // True with the edited value when confirmed; value is left as it was when cancelled.
    virtual bool inputQuery(const QString& caption, const QString& prompt, QString& value) = 0;
    // The typed text, or defaultValue when cancelled.
    QString inputBox(const QString& caption, const QString& prompt, const QString& defaultValue);

    // The chosen path, empty when cancelled. filter in Qt's form: "Archivi (*.gdb *.fdb)".
    virtual QString openFileName(const QString& caption, const QString& folder, const QString& filter) = 0;
    // A name typed without extension gets defaultSuffix ("GDB"), as the dialog shows it.
    virtual QString saveFileName(const QString& caption, const QString& fileName, const QString& filter,
                                 const QString& defaultSuffix = QString()) = 0;
    virtual QString folderName(const QString& caption, const QString& folder) = 0;

    // Shows one of our dialogs modally; answers its result (QDialog::Accepted or Rejected).
    virtual int execDialog(QDialog& dialog) = 0;
    // Shows a print preview modally.
    virtual void printPreview(QDialog& preview) = 0;
    // A window of ours about to show modally by itself (a list shown as a dialog) is placed as
    // every dialog is: above the windows that stay on top.
    virtual void prepareModal(QWidget& window);

    // Hands a URL to the desktop; false when the desktop could not open it. A desktop that finds
    // only later that it has no program for it says `failure` then.
    virtual bool openUrl(const QUrl& url, const QString& failure) = 0;
    // The shell opens below say in an error message, naming the file, folder or address, when the
    // desktop cannot open it: the user never clicks for nothing.
    // A file with its associated program; false (and said) when it does not exist or cannot be opened.
    bool openFile(const QString& path);
    // Web addresses only as http or https URLs; an address without scheme is taken as http.
    bool openWebAddress(const QString& address);
    // An e-mail to the address through a mailto: URL; the address is encoded, so it cannot add
    // headers or a body.
    bool sendMail(const QString& address);
    // A folder in the file manager; only one that exists.
    bool explore(const QString& folder);
    // Starts a program with its argument vector (never through a shell) and does not wait for it;
    // false when it could not be started.
    virtual bool startProgram(const QString& program, const QStringList& arguments) = 0;

    virtual void beep() = 0;
    // Nested: the hourglass shows while any guard is alive. Use the Hourglass guard.
    virtual void setHourglass(bool on) = 0;

private:
    // openUrl, and on failure the error "cosa" followed by what was to be opened.
    bool openOrSay(const QUrl& url, const QString& cosa, const QString& nome);
};

// Shows the hourglass for its lifetime.
class Hourglass {
public:
    Hourglass();
    ~Hourglass();
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;

private:
    UiServices& m_ui;
};
