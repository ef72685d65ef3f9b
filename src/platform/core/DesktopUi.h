#pragma once

#include "UiServices.h"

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
    bool openUrl(const QUrl& url) override;
    bool startProgram(const QString& program, const QStringList& arguments) override;
    void beep() override;
    void setHourglass(bool on) override;
};
