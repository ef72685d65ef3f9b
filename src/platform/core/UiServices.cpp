/*
 * Holds the process-wide UiServices and builds the convenience calls on top of the virtual
 * message, inputQuery and openUrl. instance() answers the installed object if there is one, else a
 * DesktopUi built on first use. The shell helpers build a URL, hand it to openUrl and, when that
 * fails, show an error naming the target. Hourglass pairs setHourglass(true) and
 * setHourglass(false) on one object.
 */
#include "UiServices.h"

#include "DesktopUi.h"

#include <QFileInfo>
#include <QUrl>

#include <utility>

namespace {

UiServices* g_installed = nullptr;

} // namespace

UiServices::~UiServices() = default;

UiServices& UiServices::instance()
{
    // A function-local static, built on the first call and kept alive even while another object is
    // installed.
    static DesktopUi desktop;
    return g_installed ? *g_installed : desktop;
}

UiServices* UiServices::install(UiServices* ui)
{
    // exchange returns the previous pointer, so a test can put it back when done.
    return std::exchange(g_installed, ui);
}

void UiServices::prepareModal(QWidget&) {}

void UiServices::information(const QString& text, const QString& caption)
{
    message(text, caption, MessageKind::Information, UiButton::Ok);
}

void UiServices::warning(const QString& text, const QString& caption)
{
    message(text, caption, MessageKind::Warning, UiButton::Ok);
}

void UiServices::error(const QString& text, const QString& caption)
{
    message(text, caption, MessageKind::Error, UiButton::Ok);
}

UiButton UiServices::question(const QString& text, UiButtons buttons, const QString& caption, UiButton defaultButton)
{
    return message(text, caption, MessageKind::Confirmation, buttons, defaultButton);
}

QString UiServices::inputBox(const QString& caption, const QString& prompt, const QString& defaultValue)
{
    QString value = defaultValue;
    // value starts as the default, and a cancelled query answers defaultValue whatever inputQuery
    // left in value.
    return inputQuery(caption, prompt, value) ? value : defaultValue;
}

bool UiServices::openOrSay(const QUrl& url, const QString& cosa, const QString& nome)
{
    const QString failure = cosa + QStringLiteral(":\n\n") + nome;
    // An invalid URL skips openUrl and goes straight to the error.
    if (url.isValid() && openUrl(url, failure))
        return true;
    error(failure);
    return false;
}

bool UiServices::openFile(const QString& path)
{
    const QFileInfo info(path);
    // A missing path or a folder gives an empty, invalid QUrl, so the error is shown.
    return openOrSay(info.isFile() ? QUrl::fromLocalFile(info.absoluteFilePath()) : QUrl(),
                     QStringLiteral("Impossibile aprire il file"), path);
}

bool UiServices::openWebAddress(const QString& address)
{
    const QString text = address.trimmed();
    if (text.isEmpty())
        return false;
    const QUrl url(text.contains(QLatin1String("://")) ? text : QStringLiteral("http://") + text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return false;
    return openOrSay(url, QStringLiteral("Impossibile aprire l'indirizzo"), text);
}

bool UiServices::sendMail(const QString& address)
{
    const QString text = address.trimmed();
    if (text.isEmpty())
        return false;
    // Only '@' stays literal besides the unreserved characters, so ? and & are percent-encoded and
    // cannot start a query.
    return openOrSay(QUrl::fromEncoded("mailto:" + QUrl::toPercentEncoding(text, "@"), QUrl::StrictMode),
                     QStringLiteral("Impossibile inviare il messaggio all'indirizzo"), text);
}

bool UiServices::explore(const QString& folder)
{
    const QFileInfo info(folder);
    // An empty name answers false with no message, unlike a missing folder, which gets the error.
    if (folder.isEmpty())
        return false;
    return openOrSay(info.isDir() ? QUrl::fromLocalFile(info.absoluteFilePath()) : QUrl(),
                     QStringLiteral("Impossibile aprire la cartella"), folder);
}

// Keeps the instance current at construction, so the same object turns the hourglass off even if
// install() runs in between.
Hourglass::Hourglass() : m_ui(UiServices::instance())
{
    m_ui.setHourglass(true);
}

Hourglass::~Hourglass()
{
    m_ui.setHourglass(false);
}
