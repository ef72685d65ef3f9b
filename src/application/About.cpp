/*
 * A splash form whose MostraAvvio runs a stack-local instance modally with a four-step progress.
 * Its Inizializza runs the base's version, then four start-up actions in a fixed order, then
 * starts TimerChiusura.
 */
#include "About.h"

#include "Utilita.h"
#include "core/AdminCredentials.h"
#include "core/UiServices.h"

#include <QTimer>

QPointer<TfrmAbout> frmAbout;

TfrmAbout::TfrmAbout(QWidget* parent)
    : TfrmAboutBASE(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
}

int TfrmAbout::MostraAvvio()
{
    TfrmAbout form;
    form.AvviaProgresso(4);
    return UiServices::instance().execDialog(form);
}

void TfrmAbout::Inizializza()
{
    TfrmAboutBASE::Inizializza();
    // The results only show in the log: the main window connects and reports on its own.
    const QString utente = AdminCredentials::defaultUserName();
    const QString password = AdminCredentials::password();
    // The first two actions take only the form; the two archive actions also take the default user
    // and password.
    TInterbaseAttivo::Esegui(TAzione::Parametri(this));
    TEsisteGBAKEXE::Esegui(TAzione::Parametri(this));
    TDecompattaArchivio::Esegui(TAzioneDB::Parametri(this, utente, password));
    TEsisteArchivio::Esegui(TAzioneDB::Parametri(this, utente, password), TEsisteArchivio::Tenuta);
    TimerChiusura->start();
}
