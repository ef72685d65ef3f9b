#include "DataModulePumperBase.h"

#include "ErroriArchivio.h"
#include "db/fb/ConnectionParams.h"
#include "db/fb/Database.h"
#include "db/fb/Error.h"
#include "db/fb/Identifier.h"
#include "db/fb/Statement.h"
#include "db/fb/Transaction.h"

#include <QFile>
#include <QHash>

#include <vector>

#include <unistd.h>

namespace {

const fb::TransactionOptions Lettura{fb::TransactionOptions::Isolation::Snapshot, true, 0};
const fb::TransactionOptions Scrittura{fb::TransactionOptions::Isolation::ReadCommitted, false, 0};
// The copy, like a restore, keeps no undo log: on a failure the whole copy is rolled back.
const fb::TransactionOptions Copia{fb::TransactionOptions::Isolation::ReadCommitted, false, 0, true};

struct TColonna {
    QString Nome;
    bool NotNull = false;
    int Tipo = 0; // RDB$FIELD_TYPE
};

// The columns one can write (no COMPUTED BY), in their order; empty when the database has no table
// of that name, or only a view.
std::vector<TColonna> Colonne(fb::Database& database, const QString& tabella)
{
    fb::Transaction transazione(database, Lettura);
    fb::Statement query(transazione, QStringLiteral(
        "SELECT TRIM(RF.RDB$FIELD_NAME), COALESCE(RF.RDB$NULL_FLAG, F.RDB$NULL_FLAG, 0), F.RDB$FIELD_TYPE "
        "FROM RDB$RELATIONS R "
        "JOIN RDB$RELATION_FIELDS RF ON RF.RDB$RELATION_NAME = R.RDB$RELATION_NAME "
        "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
        "WHERE R.RDB$RELATION_NAME = ? AND R.RDB$VIEW_BLR IS NULL AND COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0 "
        "AND F.RDB$COMPUTED_BLR IS NULL ORDER BY RF.RDB$FIELD_POSITION"));
    query.setParam(0, tabella);
    query.execute();
    std::vector<TColonna> colonne;
    while (query.fetch())
        colonne.push_back({query.value(0).toString(), query.value(1).toInt() == 1, query.value(2).toInt()});
    transazione.commit();
    return colonne;
}

QStringList ChiavePrimaria(fb::Database& database, const QString& tabella)
{
    fb::Transaction transazione(database, Lettura);
    fb::Statement query(transazione, QStringLiteral(
        "SELECT TRIM(S.RDB$FIELD_NAME) FROM RDB$RELATION_CONSTRAINTS RC "
        "JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = RC.RDB$INDEX_NAME "
        "WHERE RC.RDB$RELATION_NAME = ? AND RC.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' ORDER BY S.RDB$FIELD_POSITION"));
    query.setParam(0, tabella);
    query.execute();
    QStringList colonne;
    while (query.fetch())
        colonne << fb::quoteIdentifier(query.value(0).toString());
    transazione.commit();
    return colonne;
}

// The row's key as the user reads it: "CODICE = 5", the columns joined by ", ".
QString ChiaveRiga(const fb::Statement& riga, const QStringList& chiave)
{
    QStringList parti;
    const std::vector<fb::Column>& colonne = riga.columns();
    for (int i = 0; i < int(colonne.size()); ++i)
        if (chiave.contains(fb::quoteIdentifier(colonne[size_t(i)].name)))
            parti << QStringLiteral("%1 = %2").arg(colonne[size_t(i)].name, riga.isNull(i) ? QStringLiteral("NULL")
                                                                                           : riga.value(i).toString());
    return parti.join(QStringLiteral(", "));
}

// The value a NOT NULL column takes where the source has none.
QString Letterale(int tipo)
{
    switch (tipo) {
    case 7: case 8: case 9: case 10: case 11: case 16: case 27: return QStringLiteral("0");
    case 12: return QStringLiteral("DATE '1900-01-01'");
    case 13: return QStringLiteral("TIME '00:00:00'");
    case 14: case 37: case 40: return QStringLiteral("'.'");
    case 23: return QStringLiteral("FALSE");
    case 35: return QStringLiteral("TIMESTAMP '1900-01-01 00:00:00'");
    case 261: return QStringLiteral("''");
    default: return QStringLiteral("NULL");
    }
}

QStringList Nomi(fb::Database& database, const QString& sql)
{
    fb::Transaction transazione(database, Lettura);
    fb::Statement query(transazione, sql);
    query.execute();
    QStringList nomi;
    while (query.fetch())
        nomi << query.value(0).toString();
    transazione.commit();
    return nomi;
}

// Whether the rows can go as the source's messages hold them (fb::Statement::executeWithRow): not
// where the program reads a value otherwise than the server would convert it, that is the text of
// an older archive's CHARACTER SET NONE columns (Windows-1252 where it is not UTF-8) and CHAR
// padding, which goes into a column that is no longer CHAR without its trailing blanks.
bool CopiaDiretta(const fb::Statement& origine, const fb::Statement& destinazione)
{
    for (size_t i = 0; i < origine.columns().size(); ++i) {
        const fb::Column& letta = origine.columns()[i];
        const bool testo = letta.kind == fb::ColumnKind::Text || letta.kind == fb::ColumnKind::TextBlob;
        if ((testo && letta.charset == 0) || (letta.fixedLength && !destinazione.params()[i].fixedLength))
            return false;
    }
    return true;
}

bool ScrittureSincrone(fb::Database& database)
{
    fb::Transaction transazione(database, Lettura);
    fb::Statement query(transazione, QStringLiteral("SELECT MON$FORCED_WRITES FROM MON$DATABASE"));
    query.execute();
    const bool sincrone = query.fetch() && query.value(0).toInt() == 1;
    transazione.commit();
    return sincrone;
}

bool HaRighe(fb::Transaction& transazione, const QString& tabella)
{
    fb::Statement query(transazione, QStringLiteral("SELECT FIRST 1 1 FROM ") + fb::quoteIdentifier(tabella));
    query.execute();
    return query.fetch();
}

qint64 ValoreGeneratore(fb::Transaction& transazione, const QString& nome, qint64 incremento)
{
    fb::Statement gen(transazione, QStringLiteral("SELECT GEN_ID(%1, CAST(? AS BIGINT)) FROM RDB$DATABASE").arg(fb::quoteIdentifier(nome)));
    gen.setParam(0, incremento);
    gen.execute();
    gen.fetch();
    return gen.value(0).toLongLong();
}

} // namespace

TDMPumperBase::TDMPumperBase(QObject* owner) : QObject(owner)
{
    setObjectName(QStringLiteral("DMPumperBase"));
}

TDMPumperBase::~TDMPumperBase()
{
    Disconnetti();
}

void TDMPumperBase::Log(const QString& testo)
{
    if (EventoLog)
        EventoLog(this, testo);
}

void TDMPumperBase::Progress()
{
    if (EventoProgress)
        EventoProgress(this, 0);
}

bool TDMPumperBase::Esegui(bool SincronizzaGeneratori)
{
    try {
        if (!Connetti())
            Log(QStringLiteral("Impossibile leggere gli archivi."));
        else if (CreaListaTabelle())
            TrasferisciDati();
        else
            Log(QStringLiteral("ERRORE nella creazione della lista tabelle."));
        // Without its generators a copied archive would hand out keys it already holds.
        if (!FErrore && SincronizzaGeneratori && !SettaGeneratori())
            FErrore = true;
        // The copy is done once its file is on the disk.
        Disconnetti();
        Log(FErrore ? QStringLiteral("Fallito il trasferimento dei dati.") : QStringLiteral("Aggiornamento effettuato con SUCCESSO."));
        return !FErrore;
    } catch (const std::exception& e) {
        Log(QString::fromUtf8(e.what()));
        Disconnetti();
        return false;
    }
}

bool TDMPumperBase::Connetti()
{
    Log(QStringLiteral("Connessione in corso..."));
    try {
        if (!SorgenteAperta)
            ConnOld = Attacca(FromDB);
        FSorgente = SorgenteAperta ? SorgenteAperta : ConnOld.get();
        // A source held for single use has nobody else in it: what the server lists beside the
        // hold are others' tries to attach, being refused.
        if (!SorgenteAperta && FSorgente->attachedUsers().size() > 1) {
            Log(QStringLiteral("Esistono utenti collegati all'archivio. Impossibile procedere."));
            Disconnetti();
            FErrore = true;
            return false;
        }
        ConnNew = Attacca(ToDB);
        // A local copy is written as a restore writes, without waiting for each page to reach the
        // disk; its own setting comes back, and its file reaches the disk, as the pump lets it go.
        if (fb::DatabaseLocation::parse(ToDB).isLocal() && ScrittureSincrone(*ConnNew)) {
            ConnNew->detach();
            ConnNew = Attacca(ToDB, false);
            FScrittureDifferite = true;
        }
        Log(QStringLiteral("Connessione effettuata"));
        return true;
    } catch (const fb::Error& e) {
        FErrore = true;
        Log(QStringLiteral("Errore nella connessione"));
        Log(e.message());
        Disconnetti();
        return false;
    }
}

std::unique_ptr<fb::Database> TDMPumperBase::Attacca(const QString& Nome, std::optional<bool> Sincrone) const
{
    fb::ConnectionParams parametri;
    parametri.database = Nome;
    parametri.user = Utente;
    parametri.password = Password;
    parametri.forcedWrites = Sincrone;
    auto database = std::make_unique<fb::Database>();
    database->attach(parametri);
    return database;
}

bool TDMPumperBase::CreaListaTabelle()
{
    FErrore = false;
    try {
        const QStringList tabelle = Nomi(*ConnNew, QStringLiteral(
            "SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
            "AND RDB$VIEW_BLR IS NULL AND COALESCE(RDB$RELATION_TYPE, 0) = 0 ORDER BY 1"));
        // Each foreign key as "referencing|referenced".
        const QStringList chiavi = Nomi(*ConnNew, QStringLiteral(
            "SELECT TRIM(RC.RDB$RELATION_NAME) || '|' || TRIM(RP.RDB$RELATION_NAME) FROM RDB$RELATION_CONSTRAINTS RC "
            "JOIN RDB$REF_CONSTRAINTS R ON R.RDB$CONSTRAINT_NAME = RC.RDB$CONSTRAINT_NAME "
            "JOIN RDB$RELATION_CONSTRAINTS RP ON RP.RDB$CONSTRAINT_NAME = R.RDB$CONST_NAME_UQ "
            "WHERE RC.RDB$CONSTRAINT_TYPE = 'FOREIGN KEY' ORDER BY 1"));
        for (const QString& chiave : chiavi) {
            Progress();
            FReferenzianti << chiave.section(QLatin1Char('|'), 0, 0);
            FReferenziate << chiave.section(QLatin1Char('|'), 1, 1);
        }
        for (const QString& tabella : tabelle)
            if (!OrdinaTabella(tabella)) {
                FErrore = true;
                return false;
            }
        FTabelle = FPosizionate;
        Progress();
        return true;
    } catch (const fb::Error& e) {
        Log(e.message());
        FErrore = true;
        return false;
    }
}

bool TDMPumperBase::OrdinaTabella(const QString& T)
{
    if (FErrore)
        return false;
    // A table on the path being placed closes a cycle (itself, or tables that refer to each
    // other): it is placed when the path comes back to it.
    if (FPosizionate.contains(T) || FInCorso.contains(T))
        return true;
    FInCorso << T;
    for (qsizetype i = 0; i < FReferenzianti.size(); ++i)
        if (FReferenzianti[i] == T && !OrdinaTabella(FReferenziate[i]))
            return false;
    FInCorso.removeLast();
    FPosizionate << T;
    return true;
}

bool TDMPumperBase::PreparaPump(const QString& tabella, QString& select, QString& insert)
{
    select.clear();
    insert.clear();
    const std::vector<TColonna> origine = Colonne(*FSorgente, tabella);
    if (origine.empty())
        return true;
    QHash<QString, const TColonna*> perNome;
    for (const TColonna& c : origine)
        perNome.insert(c.Nome, &c);

    QStringList letti, scritti, valori;
    for (const TColonna& c : Colonne(*ConnNew, tabella)) {
        const QString nome = fb::quoteIdentifier(c.Nome);
        if (const TColonna* vecchia = perNome.value(c.Nome)) {
            // A column that became NOT NULL takes its type's literal where the source holds NULL;
            // the source itself is never changed.
            letti << (c.NotNull && !vecchia->NotNull
                          ? QStringLiteral("COALESCE(%1, %2)").arg(nome, Letterale(vecchia->Tipo))
                          : nome);
            scritti << nome;
            valori << QStringLiteral("?");
        } else if (c.NotNull) {
            scritti << nome;
            valori << Letterale(c.Tipo);
        }
    }
    if (letti.isEmpty())
        return true;
    const QString nomeTabella = fb::quoteIdentifier(tabella);
    select = QStringLiteral("SELECT ") + letti.join(QLatin1Char(',')) + QStringLiteral(" FROM ") + nomeTabella;
    // Rows of a table that refers to itself go in key order, so a parent row (made first, with the
    // lower key) is there before the rows that name it.
    for (qsizetype i = 0; i < FReferenzianti.size(); ++i)
        if (FReferenzianti[i] == tabella && FReferenziate[i] == tabella) {
            const QStringList chiave = ChiavePrimaria(*FSorgente, tabella);
            if (!chiave.isEmpty())
                select += QStringLiteral(" ORDER BY ") + chiave.join(QLatin1Char(','));
            break;
        }
    insert = QStringLiteral("INSERT INTO ") + nomeTabella + QLatin1Char('(') + scritti.join(QLatin1Char(','))
             + QStringLiteral(") VALUES (") + valori.join(QLatin1Char(',')) + QLatin1Char(')');
    return true;
}

bool TDMPumperBase::TrasferisciDati()
{
    if (!ImpostaTriggers(true) || !ImpostaIndici(true)) {
        ImpostaIndici(false);
        ImpostaTriggers(false);
        FErrore = true;
        return false;
    }
    FErrore = false;
    QString tabella;
    {
        fb::Transaction vecchia(*FSorgente, Lettura);
        fb::Transaction nuova(*ConnNew, Copia);
        try {
            for (const QString& nome : std::as_const(FTabelle)) {
                tabella = nome;
                if (EventoPumpTable && !EventoPumpTable(this, tabella))
                    continue;
                Progress();
                QString select, insert;
                if (!PreparaPump(tabella, select, insert)) {
                    Log(QStringLiteral("Fallito PREP_PUMP su ") + tabella);
                    FErrore = true;
                    break;
                }
                if (select.isEmpty())
                    continue;
                // Rows the destination holds already are its own (a reference archive's version
                // and fixed catalogues): they stay, and the source's would only repeat their keys.
                // A starting catalogue gives way to the source's own.
                if (HaRighe(nuova, tabella)) {
                    if (!Sostituibili.contains(tabella, Qt::CaseInsensitive) || !HaRighe(vecchia, tabella)) {
                        Log(QStringLiteral("Tenute le righe presenti in ") + tabella);
                        continue;
                    }
                    nuova.execute(QStringLiteral("DELETE FROM ") + fb::quoteIdentifier(tabella));
                    Log(QStringLiteral("Sostituite le righe presenti in ") + tabella);
                }
                fb::Statement origine(vecchia, select);
                fb::Statement destinazione(nuova, insert);
                const bool diretta = CopiaDiretta(origine, destinazione);
                std::vector<bool> decimali;
                for (const fb::Column& c : origine.columns())
                    decimali.push_back(c.kind == fb::ColumnKind::Numeric);
                origine.execute();
                try {
                    while (origine.fetch()) {
                        if (diretta) {
                            destinazione.executeWithRow(origine);
                            continue;
                        }
                        for (int i = 0; i < int(decimali.size()); ++i)
                            destinazione.setParam(i, decimali[size_t(i)] && !origine.isNull(i) ? QVariant(origine.decimalText(i))
                                                                                                : origine.value(i));
                        destinazione.execute();
                    }
                } catch (const fb::Error& e) {
                    PumpError(tabella, e, ChiaveRiga(origine, ChiavePrimaria(*FSorgente, tabella)));
                    Log(QStringLiteral("Errore PUMP su ") + tabella);
                    Log(FLogErrori.join(QLatin1Char('\n')));
                    break;
                }
            }
            if (!FErrore)
                nuova.commit();
            else
                nuova.rollback();
            vecchia.commit();
        } catch (const std::exception& e) {
            FErrore = true;
            Log(QStringLiteral("Errore PUMPING su ") + tabella);
            Log(QString::fromUtf8(e.what()));
        }
        // What was not committed is rolled back as the transactions end.
    }
    // In every case, also after a failure: the destination's indices and triggers are switched on again.
    const bool indici = ImpostaIndici(false);
    if (!ImpostaTriggers(false) || !indici)
        FErrore = true;
    return !FErrore;
}

bool TDMPumperBase::ImpostaTriggers(bool Disattiva)
{
    return Commuta(FTrigger, QStringLiteral("TRIGGER"), QStringLiteral(
        "SELECT TRIM(RDB$TRIGGER_NAME) FROM RDB$TRIGGERS WHERE RDB$TRIGGER_INACTIVE = 0 "
        "AND RDB$TRIGGER_SOURCE IS NOT NULL AND COALESCE(RDB$SYSTEM_FLAG, 0) = 0"), Disattiva);
}

bool TDMPumperBase::ImpostaIndici(bool Disattiva)
{
    // A unique index stays on, so that a duplicate fails on its row; a constraint's cannot go off.
    return Commuta(FIndici, QStringLiteral("INDEX"), QStringLiteral(
        "SELECT TRIM(I.RDB$INDEX_NAME) FROM RDB$INDICES I WHERE COALESCE(I.RDB$SYSTEM_FLAG, 0) = 0 "
        "AND COALESCE(I.RDB$INDEX_INACTIVE, 0) = 0 AND COALESCE(I.RDB$UNIQUE_FLAG, 0) = 0 "
        "AND NOT EXISTS (SELECT 1 FROM RDB$RELATION_CONSTRAINTS C WHERE C.RDB$INDEX_NAME = I.RDB$INDEX_NAME)"), Disattiva);
}

bool TDMPumperBase::Commuta(QStringList& Commutati, const QString& Oggetto, const QString& Attivi, bool Disattiva)
{
    try {
        fb::Transaction transazione(*ConnNew, Scrittura);
        if (Disattiva)
            Commutati = Nomi(*ConnNew, Attivi);
        for (const QString& nome : std::as_const(Commutati)) {
            Progress();
            transazione.execute(QStringLiteral("ALTER %1 %2 %3")
                                    .arg(Oggetto, fb::quoteIdentifier(nome), Disattiva ? QStringLiteral("INACTIVE")
                                                                                       : QStringLiteral("ACTIVE")));
        }
        transazione.commit();
        if (!Disattiva)
            Commutati.clear();
        return true;
    } catch (const fb::Error& e) {
        Log(e.message());
        return false;
    }
}

void TDMPumperBase::PumpError(const QString& tabella, const fb::Error& errore, const QString& riga)
{
    RegistraErroreArchivio(errore);
    FCausaErrore = (riga.isEmpty() ? QStringLiteral("Tabella %1: ").arg(tabella)
                                   : QStringLiteral("Tabella %1, riga con %2: ").arg(tabella, riga))
                   + MessaggioErroreArchivio(errore);
    static const QString separatore = QStringLiteral("|*******************************************|");
    QStringList codici;
    for (long codice : errore.codes())
        codici << QString::number(codice);
    FLogErrori << separatore << QString::number(errore.code()) << separatore << tabella + QStringLiteral(": ") + errore.message()
               << separatore << codici.join(QLatin1Char(' ')) << separatore << QString::number(errore.sqlCode())
               << separatore;
    FErrore = true;
    FErroreTrasferimento = true;
}

bool TDMPumperBase::SettaGeneratori()
{
    static const QString generatori = QStringLiteral(
        "SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0");
    try {
        const QStringList nuovi = Nomi(*ConnNew, generatori);
        fb::Transaction vecchia(*FSorgente, Lettura);
        fb::Transaction nuova(*ConnNew, Scrittura);
        for (const QString& nome : Nomi(*FSorgente, generatori)) {
            if (!nuovi.contains(nome))
                continue;
            const qint64 valore = ValoreGeneratore(vecchia, nome, 0);
            const qint64 attuale = ValoreGeneratore(nuova, nome, 0);
            if (valore > attuale)
                ValoreGeneratore(nuova, nome, valore - attuale);
        }
        nuova.commit();
        vecchia.commit();
        Log(QStringLiteral("Generatori settati correttamente"));
        return true;
    } catch (const fb::Error& e) {
        Log(QStringLiteral("ERRORE nel settaggio dei generatori"));
        Log(e.message());
        return false;
    }
}

bool TDMPumperBase::Disconnetti()
{
    if (!FSorgente && !ConnNew)
        return true;
    Log(QStringLiteral("Disconnessione in corso..."));
    for (std::unique_ptr<fb::Database>* database : {&ConnNew, &ConnOld}) {
        try {
            if (*database)
                (*database)->detach();
        } catch (const fb::Error& e) {
            Log(QStringLiteral("Errore nella disconnessione: ") + e.message());
        }
        database->reset();
    }
    FSorgente = nullptr;
    if (FScrittureDifferite) {
        FScrittureDifferite = false;
        try {
            Attacca(ToDB, true)->detach();
        } catch (const fb::Error& e) {
            Log(QStringLiteral("Errore nella disconnessione: ") + e.message());
            FErrore = true;
        }
        // What the engine wrote without waiting reaches the disk before the copy can take an
        // archive's place.
        QFile file(fb::DatabaseLocation::parse(ToDB).path);
        if (!file.open(QIODevice::ReadOnly) || ::fsync(file.handle()) != 0) {
            Log(QStringLiteral("Errore nella scrittura su disco dell'archivio copiato"));
            FErrore = true;
        }
    }
    Log(QStringLiteral("Disconnessione effettuata"));
    return true;
}
