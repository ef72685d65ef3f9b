#pragma once

#include <QString>

#include <exception>
#include <functional>
#include <span>

class DataSource;
class Dataset;
namespace fb { class Error; }

// How a database error reaches the user: one text for each kind of error, and the error written to
// the log (codes, SQLCODE, the server's lines) before it is shown. The archive forms, the lookups,
// the lists, the pick lists, the quick inserts and the runs over several targets all report so.

// The user's text. Cancellazione: the error came while a delete was pending.
QString MessaggioErroreArchivio(const fb::Error& Errore, bool Cancellazione = false);
// Why an operation on the archive's files failed, when the error tells a known cause (disk full, no
// permission, archive in use, file missing), with the file the engine names; else empty. The
// messages above and those of maintenance and connection say it so.
QString CausaErroreArchivio(const fb::Error& Errore);
// Writes the error to the program's log, on one line.
void RegistraErroreArchivio(const fb::Error& Errore);
// Logs the error and shows its text in an error box.
void MostraErroreArchivio(const fb::Error& Errore, bool Cancellazione = false);
// The user's text of any exception: a database error is logged and gives its message as above.
QString MessaggioErrore(const std::exception& Errore);
// A data set's error handler that reports every error so (a pending delete while the data set is in
// delete state); the operation then stops silently.
std::function<bool(const fb::Error&)> GestoreErroriArchivio(Dataset* Query);
// The database query that Sorgente shows, now and whenever it is given another, reports so.
void SegnalaErroriArchivio(DataSource* Sorgente);

// A rule of the archive a user can break, in the words of the forms: the label of the column and,
// for a CHECK constraint, what it asks, as the message goes on after 'Il campo "label" '.
struct TVincoloArchivio {
    const char* Tabella;
    const char* Colonna;
    const char* Etichetta;
    const char* Vincolo = nullptr; // the CHECK constraint's name; none for a column to be filled
    const char* Regola = nullptr;
    // The trigger whose computation from the column can go beyond its type: the rule says it too.
    const char* Calcolo = nullptr;
};
// The program's one table of its archive's rules, installed before any form opens: the messages
// above name the field of a broken rule by it, and the data sets' fields take its labels as their
// captions.
void ImpostaVincoliArchivio(std::span<const TVincoloArchivio> Vincoli);
