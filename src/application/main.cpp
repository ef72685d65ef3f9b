#include "core/AdminCredentials.h"
#include "FunzioniBase.h"
#include "core/IniFile.h"
#include "OpzioniProgramma.h"
#include "core/Paths.h"
#include "core/QuitOnSignal.h"
#include "db/fb/Database.h"
#include "db/fb/Engine.h"
#include "db/fb/Error.h"
#include "db/fb/Service.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

namespace {

// The first start finds no archive in the program folder: it is made from the initial archive.
void CreaArchivioIniziale(const QString& percorso)
{
    const QString iniziale = Paths::resolve(Paths::subfolder(Paths::Subfolder::Files), QStringLiteral("NEW.GBK"));
    if (!QFileInfo::exists(iniziale))
        throw fb::Error(QStringLiteral("Archivio iniziale non trovato: %1").arg(iniziale));
    // Restored under a scratch name and renamed when complete, so an interrupted first start never
    // leaves a half-made archive behind.
    const QString provvisorio = percorso + QStringLiteral(".tmp");
    QFile::remove(provvisorio);
    fb::Service(fb::ServiceParams{}).restore(iniziale, provvisorio);
    if (!QFile::rename(provvisorio, percorso)) {
        QFile::remove(provvisorio);
        throw fb::Error(QStringLiteral("Impossibile creare l'archivio %1").arg(percorso));
    }
}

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
        const bool predefinito = QFileInfo(percorso) == QFileInfo(OpzioniProgramma::PercorsoPredefinito());
        if (predefinito && !QFileInfo::exists(percorso))
            CreaArchivioIniziale(QFileInfo(percorso).dir().filePath(QStringLiteral("ARCHIVIO.GDB")));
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
