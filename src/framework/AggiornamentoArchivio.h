#pragma once

#include <QString>
#include <QStringList>

namespace fb { class Database; }

// The schema updates the program carries: its AGGIORNA_DB and the names of the updates that
// procedure knows, both read from the schema's own update script, and what an archive's record of
// its updates (AGGIORNAMENTI) says against them.
namespace Aggiornamenti {

struct TProcedura {
    QString Sql;       // CREATE OR ALTER PROCEDURE AGGIORNA_DB ...
    QStringList Nomi;  // the updates, in the order it applies them
};
// The procedure of the update script's text; empty when it holds none.
TProcedura Leggi(const QString& script);
// The program's own.
const TProcedura& DelProgramma();

enum class TStato {
    Aggiornato,    // every update the program knows is recorded
    DaAggiornare,  // some are missing
    PiuRecente,    // it records updates the program does not know: a later build's
    Estraneo,      // not an archive of the program: no version, no record of updates
};
struct TEsame {
    TStato Stato = TStato::Aggiornato;
    QStringList Mancanti;
    QStringList Sconosciuti;
};
TEsame Esamina(fb::Database& archivio, const QStringList& noti);

// Puts the procedure into the archive in place of its own and runs it: the updates it recorded.
QStringList Applica(fb::Database& archivio, const TProcedura& procedura);

} // namespace Aggiornamenti
