// A program that runs one archive operation of the main window on a program folder, so a test
// script can kill it halfway and then check the archive:
//   prepara DIR ROWS     the folder with ARCHIVIO.GDB holding ROWS towns, and a backup of it
//   backup|ripristina|compatta DIR
//   verifica DIR ROWS    exit 0 when ARCHIVIO.GDB opens and holds ROWS towns
#include "MasterProva.h"
#include "core/Paths.h"
#include "core/ScriptedUi.h"
#include "db/fb/Database.h"
#include "db/fb/Engine.h"
#include "db/fb/Service.h"
#include "db/fb/Statement.h"
#include "db/fb/Transaction.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

namespace {

// Opens an attachment of its own, counts COMUNI in a committed transaction and detaches before
// returning, so nothing of this process stays on the file.
int comuni(const QString& archivio)
{
    fb::Database db;
    fb::ConnectionParams p;
    p.database = archivio;
    db.attach(p);
    int n = 0;
    {
        fb::Transaction t(db);
        fb::Statement conta(t, QStringLiteral("SELECT COUNT(*) FROM COMUNI"));
        conta.execute();
        conta.fetch();
        n = conta.value(0).toInt();
        t.commit();
    }
    db.detach();
    return n;
}

void prepara(const QString& cartella, int righe)
{
    QDir().mkpath(cartella);
    const QString archivio = cartella + QStringLiteral("/ARCHIVIO.GDB");
    // Any earlier archive is removed first, since QFile::copy fails when the target already
    // exists.
    QFile::remove(archivio);
    if (!QFile::copy(qEnvironmentVariable("QV_NEW_GDB"), archivio))
        throw std::runtime_error("QV_NEW_GDB cannot be copied");
    {
        fb::Database db;
        fb::ConnectionParams p;
        p.database = archivio;
        db.attach(p);
        {
            fb::Transaction t(db);
            fb::Statement inserisci(t, QStringLiteral("INSERT INTO COMUNI (DESCRIZIONE, PROVINCIA) VALUES (?, ?)"));
            // Every row goes in through one prepared statement with new parameters each time, in a
            // single transaction committed once at the end.
            for (int i = 0; i < righe; ++i) {
                inserisci.setParam(0, QStringLiteral("COMUNE %1").arg(i));
                inserisci.setParam(1, QStringLiteral("PROVINCIA DEL COMUNE NUMERO %1").arg(i));
                inserisci.execute();
            }
            t.commit();
        }
        db.detach();
    }
    // The backup is taken after the rows are committed and the attachment closed, so copia.GBK
    // holds exactly ROWS towns for a later restore.
    fb::Service({}).backup(archivio, cartella + QStringLiteral("/copia.GBK"));
    QFile opzioni(cartella + QStringLiteral("/Opzioni.INI"));
    opzioni.open(QIODevice::WriteOnly);
    // Opzioni.INI names this archive as the main window's database path.
    opzioni.write(QStringLiteral("[DATABASE]\nPATH=%1\n").arg(archivio).toUtf8());
}

bool esegui(const QString& operazione, const QString& cartella)
{
    Paths::setProgramDir(cartella);
    ScriptedUi ui;
    TMasterProva master;
    master.FormCreate();
    master.show();
    // One Yes is queued for the operation's confirmation. A restore also queues copia.GBK as the
    // file to pick.
    ui.answer(UiButton::Yes);
    if (operazione == QLatin1String("backup"))
        return master.CopiaSicurezza(QStringLiteral("B"), 0);
    if (operazione == QLatin1String("ripristina")) {
        ui.answerFile(cartella + QStringLiteral("/copia.GBK"));
        return master.CopiaSicurezza(QStringLiteral("R"), 0);
    }
    // Any operation other than backup or ripristina runs the compaction.
    return master.CompattaArchivio();
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList argomenti = app.arguments();
    // Fewer than an operation and a folder exit with 2, kept apart from the 1 of a failed
    // operation.
    if (argomenti.size() < 3)
        return 2;
    const QString operazione = argomenti[1];
    const QString cartella = QDir(argomenti[2]).absolutePath();
    int esito = 1;
    try {
        if (operazione == QLatin1String("prepara")) {
            prepara(cartella, argomenti.value(3).toInt());
            esito = 0;
        } else if (operazione == QLatin1String("verifica")) {
            const int trovati = comuni(cartella + QStringLiteral("/ARCHIVIO.GDB"));
            std::printf("%d\n", trovati);
            // The count is printed, and the exit is 0 only when it equals ROWS. A missing ROWS
            // reads as 0.
            esito = trovati == argomenti.value(3).toInt() ? 0 : 1;
        } else {
            esito = esegui(operazione, cartella) ? 0 : 1;
        }
    } catch (const std::exception& e) {
        // The message goes to stderr and esito stays at 1.
        std::fprintf(stderr, "%s\n", e.what());
    }
    // The engine is shut down on every path that reaches here, thrown or not, before the exit code
    // is returned.
    fb::shutdownEngine();
    return esito;
}
