#pragma once

#include "UiServices.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <deque>
#include <functional>
#include <optional>

// UiServices for tests: answers from a script (queued answers, used in order) and records what was
// shown. It installs itself while it lives. A question, input, file dialog or dialog with no scripted
// answer never blocks: it is recorded in unexpected(), reported to the unexpected handler (the test
// main fails the test) and answered with Cancel / nothing. Messages with only an OK button need no
// answer. Answers left unused when it is destroyed are reported to the handler too.
class ScriptedUi : public UiServices {
public:
    struct Message {
        QString text;
        QString caption;
        MessageKind kind;
        UiButtons buttons;
        UiButton answer;
    };
    struct Request {
        enum Kind { Input, OpenFile, SaveFile, Folder, Dialog, Preview } kind;
        QString caption;
        QString detail; // prompt, folder, file name or the dialog's objectName
    };

    ScriptedUi();
    ~ScriptedUi() override;
    ScriptedUi(const ScriptedUi&) = delete;
    ScriptedUi& operator=(const ScriptedUi&) = delete;

    static void setUnexpectedHandler(std::function<void(const QString&)> handler);

    // The script.
    void answer(UiButton button);
    // nullopt cancels the input box.
    void answerInput(std::optional<QString> value);
    // Open, save and folder dialogs, in order; an empty path cancels.
    void answerFile(const QString& path);
    // The handler may drive the dialog; its return value is the dialog's result.
    void answerDialog(std::function<int(QDialog&)> handler);
    void answerDialog(int result);
    // Called for each print preview shown (a preview needs no answer).
    void onPreview(std::function<void(QDialog&)> handler) { m_previewHandler = std::move(handler); }

    // The record.
    const QList<Message>& messages() const { return m_messages; }
    QStringList messageTexts() const;
    const QList<Request>& requests() const { return m_requests; }
    const QList<QUrl>& openedUrls() const { return m_urls; }
    // The programs started, each as its program followed by its arguments.
    const QList<QStringList>& startedPrograms() const { return m_programs; }
    const QStringList& unexpected() const { return m_unexpected; }
    int beeps() const { return m_beeps; }
    int hourglassDepth() const { return m_hourglassDepth; }
    int hourglassShown() const { return m_hourglassShown; }
    // What openUrl and startProgram answer.
    void setOpenUrlResult(bool result) { m_openUrlResult = result; }

    UiButton message(const QString& text, const QString& caption, MessageKind kind, UiButtons buttons,
                     UiButton defaultButton = UiButton::None) override;
    bool inputQuery(const QString& caption, const QString& prompt, QString& value) override;
    QString openFileName(const QString& caption, const QString& folder, const QString& filter) override;
    // A scripted name without extension gets defaultSuffix, as the desktop's dialog adds it.
    QString saveFileName(const QString& caption, const QString& fileName, const QString& filter,
                         const QString& defaultSuffix = QString()) override;
    QString folderName(const QString& caption, const QString& folder) override;
    int execDialog(QDialog& dialog) override;
    void printPreview(QDialog& preview) override;
    bool openUrl(const QUrl& url, const QString& failure) override;
    bool startProgram(const QString& program, const QStringList& arguments) override;
    void beep() override { ++m_beeps; }
    void setHourglass(bool on) override;

private:
    void reportUnexpected(const QString& what);
    QString nextFile(Request::Kind kind, const QString& caption, const QString& detail);

    UiServices* m_previous;
    std::deque<UiButton> m_answers;
    std::deque<std::optional<QString>> m_inputs;
    std::deque<QString> m_files;
    std::deque<std::function<int(QDialog&)>> m_dialogs;
    std::function<void(QDialog&)> m_previewHandler;
    QList<Message> m_messages;
    QList<Request> m_requests;
    QList<QUrl> m_urls;
    QList<QStringList> m_programs;
    QStringList m_unexpected;
    int m_beeps = 0;
    int m_hourglassDepth = 0;
    int m_hourglassShown = 0;
    bool m_openUrlResult = true;
};
