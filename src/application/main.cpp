#include "About.h"
#include "Applicazione.h"
#include "Master.h"
#include "Utilita.h"
#include "core/Paths.h"
#include "core/QuitOnSignal.h"
#include "db/fb/Engine.h"

#include <memory>

int main(int argc, char** argv)
{
    InstallaUscitaSuSegnale();
    TApplicazione app(argc, argv);
    Paths::initFromArguments(app.arguments());
    TfrmAbout::MostraAvvio();
    if (UscitaRichiesta()) {
        TEsisteArchivio::Rilascia();
        fb::shutdownEngine();
        return 0;
    }
    QCoreApplication::setApplicationName(QStringLiteral("Quorvata"));

    int esito = 0;
    {
        // Two phases: the form variable holds the window before its start-up runs, so the hooks
        // it calls reach the product's answers.
        auto frmMaster = std::make_unique<TfrmMaster>();
        frmMaster->FormCreate();
        frmMaster->show();
        esito = app.exec();
    }
    // The engine's threads end before the process does.
    TEsisteArchivio::Rilascia();
    fb::shutdownEngine();
    return esito;
}
