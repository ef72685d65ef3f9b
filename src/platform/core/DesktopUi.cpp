#include "DesktopUi.h"

#include <QApplication>
#include <QDesktopServices>
#include <QProcess>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

namespace {

struct ButtonText {
    UiButton button;
    const char* text;
    QMessageBox::ButtonRole role;
};

const ButtonText kButtons[] = {
    {UiButton::Yes, "&Sì", QMessageBox::YesRole},
    {UiButton::YesToAll, "Sì a &tutti", QMessageBox::YesRole},
    {UiButton::No, "&No", QMessageBox::NoRole},
    {UiButton::NoToAll, "N&o a tutti", QMessageBox::NoRole},
    {UiButton::Ok, "OK", QMessageBox::AcceptRole},
    {UiButton::All, "T&utti", QMessageBox::AcceptRole},
    {UiButton::Abort, "&Interrompi", QMessageBox::RejectRole},
    {UiButton::Retry, "&Riprova", QMessageBox::AcceptRole},
    {UiButton::Ignore, "I&gnora", QMessageBox::AcceptRole},
    {UiButton::Cancel, "Annulla", QMessageBox::RejectRole},
};

QString defaultCaption(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Information: return QStringLiteral("Informazione");
    case MessageKind::Warning: return QStringLiteral("Avviso");
    case MessageKind::Error: return QStringLiteral("Errore");
    case MessageKind::Confirmation: return QStringLiteral("Conferma");
    }
    return QString();
}

QMessageBox::Icon icon(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Information: return QMessageBox::Information;
    case MessageKind::Warning: return QMessageBox::Warning;
    case MessageKind::Error: return QMessageBox::Critical;
    case MessageKind::Confirmation: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

} // namespace

UiButton DesktopUi::message(const QString& text, const QString& caption, MessageKind kind, UiButtons buttons,
                            UiButton defaultButton)
{
    QMessageBox box(icon(kind), caption.isEmpty() ? defaultCaption(kind) : caption, text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    if (buttons == UiButtons())
        buttons = UiButton::Ok;
    QList<std::pair<QAbstractButton*, UiButton>> added;
    for (const ButtonText& b : kButtons) {
        if (!buttons.testFlag(b.button))
            continue;
        QPushButton* push = box.addButton(QString::fromUtf8(b.text), b.role);
        added.append({push, b.button});
        if (b.button == defaultButton)
            box.setDefaultButton(push);
        if (b.button == UiButton::Cancel || (b.button == UiButton::No && !buttons.testFlag(UiButton::Cancel)))
            box.setEscapeButton(push);
    }
    box.exec();
    for (const auto& [push, button] : added) {
        if (box.clickedButton() == push)
            return button;
    }
    return buttons.testFlag(UiButton::Cancel) ? UiButton::Cancel : UiButton::None;
}

bool DesktopUi::inputQuery(const QString& caption, const QString& prompt, QString& value)
{
    bool ok = false;
    const QString text = QInputDialog::getText(QApplication::activeWindow(), caption, prompt, QLineEdit::Normal, value, &ok);
    if (ok)
        value = text;
    return ok;
}

QString DesktopUi::openFileName(const QString& caption, const QString& folder, const QString& filter)
{
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), caption, folder, filter);
}

QString DesktopUi::saveFileName(const QString& caption, const QString& fileName, const QString& filter,
                                const QString& defaultSuffix)
{
    // The suffix is added by the dialog itself, so its overwrite question names the real file.
    QFileDialog dialog(QApplication::activeWindow(), caption, fileName, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(defaultSuffix);
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().constFirst()
                                                                                   : QString();
}

QString DesktopUi::folderName(const QString& caption, const QString& folder)
{
    return QFileDialog::getExistingDirectory(QApplication::activeWindow(), caption, folder);
}

int DesktopUi::execDialog(QDialog& dialog)
{
    return dialog.exec();
}

void DesktopUi::printPreview(QDialog& preview)
{
    preview.exec();
}

bool DesktopUi::openUrl(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

bool DesktopUi::startProgram(const QString& program, const QStringList& arguments)
{
    return QProcess::startDetached(program, arguments);
}

void DesktopUi::beep()
{
    QApplication::beep();
}

void DesktopUi::setHourglass(bool on)
{
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}
