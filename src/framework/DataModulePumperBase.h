#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace fb { class Database; class Error; }

// The data pump: copies the rows of every user table of one archive (FromDB) into another of the
// same or a newer structure (ToDB). Columns are matched by name; a column that is NOT NULL in the
// destination gets the literal of its type where the source has no value; the destination's
// triggers and plain indices are off while it copies; referenced tables are filled before the tables
// that reference them; a table the destination already fills keeps its own rows, unless it is one
// of Sostituibili and the source has rows of it. The rows go in one transaction without an undo
// log, as the source's messages hold them wherever the server's conversion gives what the program
// would; into a local destination as a restore writes, its pages not waiting for the disk until the
// copy ends. The source is only read. Used once: set the names, Esegui, free.
//
// Esegui blocks: callers run it on a worker thread. It makes its own attachments as the database
// administrator, so it refuses a source that anybody else has open.
class TDMPumperBase : public QObject {
    Q_OBJECT
public:
    explicit TDMPumperBase(QObject* owner = nullptr);
    ~TDMPumperBase() override;

    QString FromDB;
    // An attachment to FromDB already open, read instead of one of the pump's own and left open: the
    // one a server's archive held for single use lets in.
    fb::Database* SorgenteAperta = nullptr;
    QString ToDB;
    QString Utente = QStringLiteral("SYSDBA");
    QString Password;
    // One log line.
    std::function<void(QObject* Sender, const QString& LogString)> EventoLog;
    std::function<void(QObject* Sender, int Value)> EventoProgress;
    // Tables the destination fills only as a start (the catalogues of the initial archive): where
    // the source has rows of its own, they take the place of the destination's, since the source's
    // other rows refer to them by their codes.
    QStringList Sostituibili;
    // Asked before each table: false skips it.
    std::function<bool(QObject* Sender, const QString& TableName)> EventoPumpTable;

    // The whole copy; true when nothing failed. With SincronizzaGeneratori every destination
    // generator ends at least at the value of the source's generator of the same name.
    virtual bool Esegui(bool SincronizzaGeneratori);
    // A row could not be copied (PumpError ran): the caller tells the user.
    bool ErroreTrasferimento() const { return FErroreTrasferimento; }
    // The blocks PumpError wrote.
    const QStringList& LogErrori() const { return FLogErrori; }
    // The row that could not be copied, in the user's words: its table, its key and the rule of
    // the archive it breaks, so that it can be mended in the source.
    const QString& CausaErrore() const { return FCausaErrore; }

protected:
    bool Connetti();
    bool CreaListaTabelle();
    bool OrdinaTabella(const QString& T);
    bool TrasferisciDati();
    // The SELECT on the source and the INSERT on the destination of one table; an empty SELECT
    // when the source has no such table.
    bool PreparaPump(const QString& tabella, QString& select, QString& insert);
    bool ImpostaTriggers(bool Disattiva);
    // The destination's plain indices (neither unique nor a constraint's) off while it copies and
    // rebuilt at the end, in one pass per index instead of an entry per row.
    bool ImpostaIndici(bool Disattiva);
    // Switches off the objects (TRIGGER, INDEX) that the query Attivi names, keeping their names in
    // Commutati, or back on those it switched off.
    bool Commuta(QStringList& Commutati, const QString& Oggetto, const QString& Attivi, bool Disattiva);
    // Riga: the key of the row that failed, as "COLUMN = value" items.
    void PumpError(const QString& tabella, const fb::Error& errore, const QString& riga = {});
    bool SettaGeneratori();
    bool Disconnetti();

private:
    // As the database administrator; Sincrone sets whether its page writes wait for the disk.
    std::unique_ptr<fb::Database> Attacca(const QString& Nome, std::optional<bool> Sincrone = {}) const;
    void Log(const QString& testo);
    void Progress();

    std::unique_ptr<fb::Database> ConnOld;
    fb::Database* FSorgente = nullptr; // ConnOld or SorgenteAperta
    std::unique_ptr<fb::Database> ConnNew;
    bool FErrore = false;
    bool FScrittureDifferite = false; // the copy's page writes do not wait for the disk until Disconnetti
    bool FErroreTrasferimento = false;
    QStringList FTrigger;        // switched off by ImpostaTriggers(true)
    QStringList FIndici;         // switched off by ImpostaIndici(true)
    QStringList FTabelle;        // in copy order
    QStringList FReferenzianti;  // per foreign key: the referencing table ...
    QStringList FReferenziate;   // ... and the referenced one
    QStringList FPosizionate;
    QStringList FInCorso;        // on the ordering's path: a cycle ends there
    QStringList FLogErrori;
    QString FCausaErrore;
};
