#include "About.h"
#include "core/AdminCredentials.h"
#include "FunzioniBase.h"
#include "core/IniFile.h"
#include "OpzioniProgramma.h"
#include "core/Paths.h"
#include "core/QuitOnSignal.h"
#include "db/fb/Database.h"
#include "db/fb/Engine.h"
#include "db/fb/Error.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

namespace {

// Opens the archive named by the settings; answers the text for the status bar.
QString ApriArchivio(fb::Database& db)
{
    IniFile ini(OpzioniProgramma::NomeFile());
    TParametriProgramma parametri;
    TParametriConnessione connessione;
    const GanciOpzioni ganci{[] { return true; }, [] { return true; },
                             [] { return ProtocolloConnessione::Locale; }};
    OpzioniProgramma::LeggiOpzioni(ini, parametri, connessione, ganci);

    const QString percorso = Paths::fromStored(connessione.Path);
    try {
        fb::ConnectionParams params;
        params.database = Paths::resolve(QFileInfo(percorso).path(), QFileInfo(percorso).fileName());
        params.user = connessione.UserName;
        params.password = AdminCredentials::password();
        db.attach(params);
        return db.fileName();
    } catch (const fb::Error& e) {
        return QStringLiteral("ERRORE DURANTE LA CONNESSIONE: %1 (%2)").arg(e.message(), percorso);
    }
}

} // namespace

int main(int argc, char** argv)
{
    InstallaUscitaSuSegnale();
    QApplication app(argc, argv);
    Paths::initFromArguments(app.arguments());
    TfrmAbout::MostraAvvio();
    if (UscitaRichiesta()) {
        fb::shutdownEngine();
        return 0;
    }

    int esito = 0;
    {
        fb::Database db;
        QMainWindow window;
        window.setWindowTitle(QStringLiteral("Quorvata"));
        auto* archivio = new QLabel(ApriArchivio(db));
        archivio->setObjectName(QStringLiteral("lblArchivio"));
        window.statusBar()->addWidget(archivio, 1);
        window.resize(900, 600);
        window.show();
        esito = app.exec();
    }
    // The engine's threads end before the process does.
    fb::shutdownEngine();
    return esito;
}
