/*
 * Test version of UiServices that answers from queues filled beforehand and records every message
 * and request. The constructor installs it and keeps the service it replaces. The destructor
 * reports any answers left and puts that service back, so nested instances must end in the reverse
 * order of their creation. Each kind of question takes the front of its own queue. A missing
 * answer goes to reportUnexpected, which records it and calls the shared handler when one is set.
 */
#include "ScriptedUi.h"

#include <QDialog>
#include <QFileInfo>

namespace {

std::function<void(const QString&)>& unexpectedHandler()
{
    // One handler shared by every instance, so it stays in place across ScriptedUi objects.
    static std::function<void(const QString&)> handler;
    return handler;
}

} // namespace

ScriptedUi::ScriptedUi() : m_previous(UiServices::install(this))
{
}

ScriptedUi::~ScriptedUi()
{
    // An answer still queued means the test expected a question that never came.
    const auto left = m_answers.size() + m_inputs.size() + m_files.size() + m_dialogs.size();
    if (left > 0)
        reportUnexpected(QStringLiteral("%1 scripted answer(s) never used").arg(left));
    UiServices::install(m_previous);
}

void ScriptedUi::setUnexpectedHandler(std::function<void(const QString&)> handler)
{
    unexpectedHandler() = std::move(handler);
}

void ScriptedUi::reportUnexpected(const QString& what)
{
    m_unexpected.append(what);
    if (unexpectedHandler())
        unexpectedHandler()(QStringLiteral("ScriptedUi: ") + what);
}

void ScriptedUi::answer(UiButton button)
{
    m_answers.push_back(button);
}

void ScriptedUi::answerInput(std::optional<QString> value)
{
    m_inputs.push_back(std::move(value));
}

void ScriptedUi::answerFile(const QString& path)
{
    m_files.push_back(path);
}

void ScriptedUi::answerDialog(std::function<int(QDialog&)> handler)
{
    m_dialogs.push_back(std::move(handler));
}

void ScriptedUi::answerDialog(int result)
{
    answerDialog([result](QDialog&) { return result; });
}

QStringList ScriptedUi::messageTexts() const
{
    QStringList texts;
    for (const Message& m : m_messages)
        texts.append(m.text);
    return texts;
}

UiButton ScriptedUi::message(const QString& text, const QString& caption, MessageKind kind, UiButtons buttons,
                             UiButton defaultButton)
{
    // A message with no buttons counts as OK alone, so it needs no scripted answer.
    if (buttons == UiButtons())
        buttons = UiButton::Ok;
    UiButton answer = UiButton::Ok;
    // Only a message that offers a choice takes an answer from the queue, so scripts list answers
    // only for real questions.
    if (buttons != UiButtons(UiButton::Ok)) {
        // Unanswered: the default button, else the one that leaves things undone.
        answer = defaultButton != UiButton::None ? defaultButton
                 : buttons.testFlag(UiButton::Cancel) ? UiButton::Cancel
                 : buttons.testFlag(UiButton::No)     ? UiButton::No
                                                      : UiButton::None;
        if (m_answers.empty()) {
            reportUnexpected(QStringLiteral("message without a scripted answer: ") + text);
        } else if (!buttons.testFlag(m_answers.front())) {
            reportUnexpected(QStringLiteral("scripted answer is not a button of: ") + text);
            m_answers.pop_front();
        } else {
            answer = m_answers.front();
            m_answers.pop_front();
        }
    }
    // Recorded with the answer actually given, fallback included.
    m_messages.append({text, caption, kind, buttons, answer});
    return answer;
}

bool ScriptedUi::inputQuery(const QString& caption, const QString& prompt, QString& value)
{
    m_requests.append({Request::Input, caption, prompt});
    if (m_inputs.empty()) {
        reportUnexpected(QStringLiteral("input box without a scripted answer: ") + prompt);
        return false;
    }
    // A queued nullopt cancels: it is used up, value is left untouched and false is returned.
    const std::optional<QString> answer = m_inputs.front();
    m_inputs.pop_front();
    if (!answer)
        return false;
    value = *answer;
    return true;
}

QString ScriptedUi::nextFile(Request::Kind kind, const QString& caption, const QString& detail)
{
    m_requests.append({kind, caption, detail});
    if (m_files.empty()) {
        reportUnexpected(QStringLiteral("file dialog without a scripted answer: ") + caption);
        return QString();
    }
    const QString path = m_files.front();
    m_files.pop_front();
    return path;
}

QString ScriptedUi::openFileName(const QString& caption, const QString& folder, const QString&)
{
    return nextFile(Request::OpenFile, caption, folder);
}

QString ScriptedUi::saveFileName(const QString& caption, const QString& fileName, const QString&,
                                 const QString& defaultSuffix)
{
    const QString path = nextFile(Request::SaveFile, caption, fileName);
    // The suffix is added only to a non-empty path without an extension: "out" with pdf gives
    // "out.pdf", "out.txt" stays as it is, and an empty path (a cancel) stays empty.
    if (path.isEmpty() || defaultSuffix.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    return path + QLatin1Char('.') + defaultSuffix;
}

QString ScriptedUi::folderName(const QString& caption, const QString& folder)
{
    return nextFile(Request::Folder, caption, folder);
}

int ScriptedUi::execDialog(QDialog& dialog)
{
    m_requests.append({Request::Dialog, dialog.windowTitle(), dialog.objectName()});
    if (m_dialogs.empty()) {
        reportUnexpected(QStringLiteral("dialog without a scripted answer: ") + dialog.objectName());
        // With no handler queued the dialog is never run and counts as rejected.
        return QDialog::Rejected;
    }
    // The handler is taken off the queue before it runs, so a nested dialog it opens receives the
    // next queued answer.
    const auto handler = std::move(m_dialogs.front());
    m_dialogs.pop_front();
    return handler(dialog);
}

void ScriptedUi::printPreview(QDialog& preview)
{
    m_requests.append({Request::Preview, preview.windowTitle(), preview.objectName()});
    // A preview takes nothing from any queue; with no handler it is only recorded.
    if (m_previewHandler)
        m_previewHandler(preview);
}

bool ScriptedUi::openUrl(const QUrl& url, const QString&)
{
    m_urls.append(url);
    return m_openUrlResult;
}

bool ScriptedUi::startProgram(const QString& program, const QStringList& arguments)
{
    m_programs.append(QStringList{program} + arguments);
    // Starting a program answers with the same flag as openUrl.
    return m_openUrlResult;
}

void ScriptedUi::setHourglass(bool on)
{
    // Depth counts on minus off, so balanced calls return it to zero; shown counts every on.
    m_hourglassDepth += on ? 1 : -1;
    if (on)
        ++m_hourglassShown;
}
