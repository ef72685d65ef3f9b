// The yearly health report document of a large company, against its summaries run bare plus the
// engine rendering the same data from memory.
//
// Makes a program folder whose ARCHIVIO.GDB is files/NEW.GBK restored plus one company with ten
// departments, 500 workers and QV_BENCH_VISITE visits (5,000) of 2024, all counted in its report 1,
// with exams, limitations, prescriptions and substances on part of them and five duties with risks
// and exams; the shipped template RelazioneSanitariaAnnuale.rtf. Reports, best of a few runs:
// - Report: the document from its operation (queries, tags, conditions, functions, file written),
//   against every statement the document runs executed and read with fb::Statement, plus the engine
//   rendering the same template over in-memory data sets loaded from those rows.
// With QV_BENCH_CARTELLA, on that generated archive instead: its first company's report of last year.
#include "Cartella.h"
#include "Master.h"
#include "Misura.h"
#include "RTFReport.h"
#include "core/Paths.h"
#include "core/ScriptedUi.h"
#include "db/DbConnection.h"
#include "db/MemDataset.h"
#include "db/fb/Database.h"
#include "db/fb/Service.h"
#include "db/fb/Statement.h"
#include "db/fb/Transaction.h"
#include "uDbFreeReporter.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>

#include <cstdio>
#include <map>
#include <memory>

namespace {

// Departments inserted by riempi; Statements and Parametri loop over department codes 1 to this
// value, on a generated archive too.
constexpr int kReparti = 10;
// The report's company and year (its code is 1).
QString g_sigla = QStringLiteral("A1");
// Matches the year written into riempi's rows; PreparaRelazioneGenerata replaces it, and the
// company above, with last year before any statement is built from them.
int g_anno = 2024;
// The six visit types passed to the per-type summary, to the twelve SPSOST statements and, in the
// second loop of Statements, to the per-department count.
const char* const Tipi[] = {"PREVENTIVE", "PERIODICHE", "MANSIONE", "ASSENZA", "PSICOTROPE", "PREASS"};
// The names the first loop of Statements passes to the per-department count; Condizione reads
// these same counts back through its own table of names.
const char* const TipiReparto[] = {"PERIODICHE", "PREVENTIVE", "MANSIONE", "ASSENZE", "PSICOTROPE", "PREASS"};
// An entry "NAME|X" means the procedure suffix NAME plus a sixth parameter X, for example
// "LIMIT_PRESCR|L" gives AZIENDE_RELAZ_RIEP_LIMIT_PRESCR with six marks ending in "L";
// m_riepiloghi follows this order index by index.
const char* const TipoRiepilogo[] = {"ESITI", "LIMIT_PRESCR|L", "LIMIT_PRESCR|P", "AUDIO", "SPIRO", "ESAMI"};

// Reads an integer from the environment when the variable is set, else the default; a set but
// non-numeric value reads as 0 under Qt's conversion.
int ambiente(const char* nome, int predefinito)
{
    return qEnvironmentVariableIsSet(nome) ? qEnvironmentVariableIntValue(nome) : predefinito;
}

void riempi(const QString& archivio, int visite)
{
    fb::Database db;
    db.attach({archivio});
    fb::Transaction t(db);
    t.execute(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER; DECLARE L INTEGER; BEGIN "
        "INSERT INTO AZIENDE (SIGLA, SIGLAUTENTE, RAGIONESOCIALE) VALUES ('A1', 'AZ1', 'AZIENDA UNO'); "
        "INSERT INTO AZIENDE_RELAZIONI (SIGLAAZIENDA, ANNO, CODICE, DATA, DATAVISITE_DAL, DATAVISITE_AL) "
        "VALUES ('A1', 2024, 1, DATE '2024-12-20', DATE '2024-01-01', DATE '2024-12-31'); "
        "INSERT INTO AZIENDE_SOPRALLUOGHI (SIGLAAZIENDA, ANNO, CODICE, DATA) VALUES ('A1', 2024, 1, DATE '2024-05-05'); "
        "I = 1; WHILE (I <= %2) DO BEGIN "
        "INSERT INTO REPARTI (CODICE, DESCRIZIONE) VALUES (:I, 'REPARTO ' || :I); "
        "INSERT INTO AZIENDE_REPARTI (SIGLAAZIENDA, C_REPARTO) VALUES ('A1', :I); I = I + 1; END "
        "I = 1; WHILE (I <= 4) DO BEGIN "
        "INSERT INTO ESAMI (CODICE, DESCRIZIONE) VALUES (:I, 'ESAME ' || :I); "
        "INSERT INTO RISCHI (CODICE, DESCRIZIONE) VALUES (:I, 'RISCHIO ' || :I); "
        "INSERT INTO SOSTANZE_CHIMICHE (CODICE, DESCRIZIONE) VALUES (:I, 'SOSTANZA ' || :I); "
        "INSERT INTO VISITE_LIMITAZIONI (CODICE, DESCRIZIONE) VALUES (:I, 'LIMITAZIONE ' || :I); "
        "INSERT INTO VISITE_PRESCRIZIONI (CODICE, DESCRIZIONE) VALUES (:I, 'PRESCRIZIONE ' || :I); I = I + 1; END "
        "I = 1; WHILE (I <= 5) DO BEGIN "
        "INSERT INTO MANSIONI (CODICE, DESCRIZIONE) VALUES (:I, 'MANSIONE ' || :I); "
        "INSERT INTO AZIENDE_MANSIONI (SIGLAAZIENDA, C_MANSIONE) VALUES ('A1', :I); "
        "INSERT INTO AZIENDE_MANSIONI_RISCHI (SIGLAAZIENDA, C_MANSIONE, C_RISCHIO) VALUES ('A1', :I, MOD(:I, 4) + 1); "
        "INSERT INTO AZIENDE_MANSIONI_RISCHI_ESAMI (SIGLAAZIENDA, C_MANSIONE, C_RISCHIO, C_ESAME) "
        "VALUES ('A1', :I, MOD(:I, 4) + 1, MOD(:I, 4) + 1); I = I + 1; END "
        "I = 1; WHILE (I <= 500) DO BEGIN "
        "INSERT INTO AZIENDE_LAVORATORI (SIGLAAZIENDA, CODICE, COGNOME, NOME, C_REPARTO, C_MANSIONE) "
        "VALUES ('A1', :I, 'COGNOME' || :I, 'NOME', MOD(:I, %2) + 1, MOD(:I, 5) + 1); "
        "INSERT INTO AZIENDE_LAVORATORI_RISCHI (SIGLAAZIENDA, C_LAVORATORE, C_RISCHIO, FLAG_IMPORTAESAMI) "
        "VALUES ('A1', :I, MOD(:I, 4) + 1, 'N'); "
        "INSERT INTO AZIENDE_LAVOR_RISCHI_ESAMI (SIGLAAZIENDA, C_LAVORATORE, C_RISCHIO, C_ESAME) "
        "VALUES ('A1', :I, MOD(:I, 4) + 1, MOD(:I, 4) + 1); I = I + 1; END "
        "I = 1; WHILE (I <= %1) DO BEGIN L = MOD(:I, 500) + 1; "
        "INSERT INTO AZIENDE_LAVORATORI_VISITE (SIGLAAZIENDA, CODICE, C_LAVORATORE, DATA, C_REPARTO, ANNORELAZIONE, "
        "C_RELAZIONE, FLAG_PREVENTIVA, FLAG_MOTIVAZIONE, FLAG_IDONEITA, CLASSE_AUDIOMETRIA, CLASSE_SPIROMETRIA) "
        "VALUES ('A1', :I, :L, DATEADD(MOD(:I, 365) DAY TO DATE '2024-01-01'), MOD(:L, %2) + 1, 2024, 1, "
        "IIF(MOD(:I, 3) = 0, 'P', 'E'), SUBSTRING('SCADV' FROM MOD(:I, 5) + 1 FOR 1), "
        "SUBSTRING('ILPUTS' FROM MOD(:I, 6) + 1 FOR 1), '0' || MOD(:I, 8), "
        "SUBSTRING('NODRDODMNA' FROM 2 * MOD(:I, 5) + 1 FOR 2)); "
        "INSERT INTO AZIENDE_LAVOR_VISITE_ESAMI (SIGLAAZIENDA, C_LAVORATORE, C_VISITA, C_ESAME, ESITO) "
        "VALUES ('A1', :L, :I, MOD(:I, 4) + 1, SUBSTRING('PNIOA' FROM MOD(:I, 5) + 1 FOR 1)); "
        "IF (MOD(:I, 7) = 0) THEN INSERT INTO AZIENDE_LAV_VISITE_LIMITAZIONI (SIGLAAZIENDA, C_LAVORATORE, "
        "C_VISITA, C_LIMITAZIONE) VALUES ('A1', :L, :I, MOD(:I, 4) + 1); "
        "IF (MOD(:I, 11) = 0) THEN INSERT INTO AZIENDE_LAV_VISITE_PRESCRIZIONI (SIGLAAZIENDA, C_LAVORATORE, "
        "C_VISITA, C_PRESCRIZIONE) VALUES ('A1', :L, :I, MOD(:I, 4) + 1); "
        "IF (MOD(:I, 5) = 0) THEN INSERT INTO AZIENDE_LAV_VISITE_SOST_CHIM (SIGLAAZIENDA, C_LAVORATORE, "
        "C_VISITA, C_SOSTANZA_CHIMICA, ESITO) VALUES ('A1', :L, :I, MOD(:I, 4) + 1, 'N'); "
        "I = I + 1; END END")
                  .arg(visite)
                  .arg(kReparti));
    // Without this commit none of the generated rows would be seen by the later connections.
    t.commit();
}

// On a generated archive: report 1 of last year for its first company G1, its visits of that year
// counted in it (made once, kept for the next runs).
void PreparaRelazioneGenerata(const QString& archivio)
{
    // Set before anything else reads them: Statements, InMemoria and the INI written in main all
    // take the company and year from these globals.
    g_sigla = QStringLiteral("G1");
    g_anno = QDate::currentDate().year() - 1;
    fb::Database db;
    db.attach({archivio});
    fb::Transaction t(db);
    const QDate dal(g_anno, 1, 1);
    const QDate al(g_anno, 12, 31);
    // UPDATE OR INSERT matched on company, year and code keeps a rerun from adding a second report
    // 1; its date is the last day of the year.
    fb::Statement relazione(t, QStringLiteral(
        "UPDATE OR INSERT INTO AZIENDE_RELAZIONI (SIGLAAZIENDA, ANNO, CODICE, DATA, DATAVISITE_DAL, DATAVISITE_AL) "
        "VALUES (:S, :A, 1, :AL, :DAL, :AL) MATCHING (SIGLAAZIENDA, ANNO, CODICE)"));
    // Only visits not yet tied to a report are claimed, so a rerun leaves earlier assignments as
    // they are and just picks up new visits of the year.
    fb::Statement visite(t, QStringLiteral(
        "UPDATE AZIENDE_LAVORATORI_VISITE SET ANNORELAZIONE = :A, C_RELAZIONE = 1 "
        "WHERE SIGLAAZIENDA = :S AND DATA BETWEEN :DAL AND :AL AND C_RELAZIONE IS NULL"));
    // Both statements take the same four named parameters; the report row is written before the
    // visits point at it.
    for (fb::Statement* st : {&relazione, &visite}) {
        st->setParam(QStringLiteral("S"), g_sigla);
        st->setParam(QStringLiteral("A"), g_anno);
        st->setParam(QStringLiteral("DAL"), dal);
        st->setParam(QStringLiteral("AL"), al);
        st->execute();
    }
    // Runs inside the same transaction, so it counts the visits just updated before the commit.
    fb::Statement conta(t, QStringLiteral("SELECT COUNT(*) FROM AZIENDE_LAVORATORI_VISITE WHERE SIGLAAZIENDA = :S AND ANNORELAZIONE = :A AND C_RELAZIONE = 1"));
    conta.setParam(QStringLiteral("S"), g_sigla);
    conta.setParam(QStringLiteral("A"), g_anno);
    conta.execute();
    conta.fetch();
    std::printf("company %s, report of %d: %lld visits\n", qPrintable(g_sigla), g_anno, conta.value(0).toLongLong());
    t.commit();
}

// The rows of a statement, with the types of its columns for an in-memory copy.
struct Righe {
    // Column names with types guessed from the first row's values; a statement that returns no
    // rows gets String for every column.
    std::vector<std::pair<QString, FieldType>> colonne;
    std::vector<QVariantList> righe;
};

// Maps a value's type to the in-memory field type: a QDate value gives Date, while a null value in
// the first row, having no known type, falls through to String like any other type.
FieldType Tipo(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
        return FieldType::Integer;
    case QMetaType::Double:
        return FieldType::Float;
    case QMetaType::QDate:
        return FieldType::Date;
    case QMetaType::QDateTime:
        return FieldType::DateTime;
    default:
        return FieldType::String;
    }
}

// Every statement the document runs, by its text and parameters, read whole with the object API.
class Nudo {
public:
    // Keeps only a reference: the transaction must outlive this object and every statement it
    // runs.
    explicit Nudo(fb::Transaction& t) : m_t(t) {}

    // Runs the statement with positional parameters and stores its rows under the key of text plus
    // parameters; a second run with the same key replaces the rows but keeps the columns found the
    // first time. The returned reference stays valid while later calls add keys, because std::map
    // never moves its nodes.
    const Righe& esegui(const QString& sql, const QVariantList& parametri = {})
    {
        const QString chiave = Chiave(sql, parametri);
        Righe& r = m_righe[chiave];
        fb::Statement st(m_t, sql);
        for (int i = 0; i < parametri.size(); ++i)
            st.setParam(i, parametri[i]);
        st.execute();
        r.righe.clear();
        while (st.fetch()) {
            QVariantList riga;
            for (int c = 0; c < st.columnCount(); ++c)
                riga << st.value(c);
            // Types are taken once, from the first fetched row, so a null in that row makes its
            // column a String for good.
            if (r.colonne.empty())
                for (int c = 0; c < st.columnCount(); ++c)
                    r.colonne.push_back({st.columns()[size_t(c)].name, Tipo(riga[c])});
            r.righe.push_back(riga);
        }
        // With no rows the column names still come from the statement, so an empty result can
        // define a data set's fields.
        if (r.colonne.empty())
            for (const auto& c : st.columns())
                r.colonne.push_back({c.name, FieldType::String});
        return r;
    }
    // Exact lookup only: nullptr when that text never ran with those very parameters.
    const Righe* trova(const QString& sql, const QVariantList& parametri) const
    {
        const auto i = m_righe.find(Chiave(sql, parametri));
        return i == m_righe.end() ? nullptr : &i->second;
    }
    // Parameters are compared by their text, so the int 1 and the string "1" give the same key;
    // "SELECT * FROM X(?, ?)" with {"A1", 3} gives "SELECT * FROM X(?, ?)|A1|3".
    static QString Chiave(const QString& sql, const QVariantList& parametri)
    {
        QStringList p;
        for (const QVariant& v : parametri)
            p << v.toString();
        return sql + QLatin1Char('|') + p.join(QLatin1Char('|'));
    }

private:
    fb::Transaction& m_t;
    std::map<QString, Righe> m_righe;
};

// Procedura("X", 3) gives "SELECT * FROM X(?, ?, ?)"; the marks are filled positionally by
// Nudo::esegui.
QString Procedura(const char* nome, int parametri)
{
    QStringList segni;
    for (int i = 0; i < parametri; ++i)
        segni << QStringLiteral("?");
    return QStringLiteral("SELECT * FROM %1(%2)").arg(QLatin1String(nome), segni.join(QStringLiteral(", ")));
}

// "ESITI" gives AZIENDE_RELAZ_RIEP_ESITI with five marks; an entry with a bar gets a sixth for its
// suffix.
QString Riepilogo(const char* tipo)
{
    const QString t = QLatin1String(tipo);
    return Procedura(("AZIENDE_RELAZ_RIEP_" + t.section(QLatin1Char('|'), 0, 0).toStdString()).c_str(),
                     t.contains(QLatin1Char('|')) ? 6 : 5);
}

// Company, year, report 1, visit type and department, plus the part after the bar:
// ("LIMIT_PRESCR|P", "PERIODICHE", 3) gives {company, year, 1, "PERIODICHE", 3, "P"}.
QVariantList ParametriRiepilogo(const char* tipo, const QVariant& tipologia, int reparto)
{
    QVariantList p{g_sigla, g_anno, 1, tipologia, reparto};
    if (const QString t = QLatin1String(tipo); t.contains(QLatin1Char('|')))
        p << t.section(QLatin1Char('|'), 1);
    return p;
}

// Built once at start-up; Procedura reads no globals, so initialisation order does not matter
// here.
const QString Spsost = Procedura("AZIENDE_RELAZ_RIEP_ESAMI_SPSOST", 6);
const QString TipoReparto = Procedura("AZIENDE_RELAZ_RIEP_TIPO_REPARTO", 5);

// The statements of the document in the order it runs them.
void Statements(Nudo& n)
{
    // A reference to the global, so this must run after PreparaRelazioneGenerata has set the
    // company.
    const QString& a1 = g_sigla;
    n.esegui(QStringLiteral("SELECT * FROM VALORIDEFAULT"));
    n.esegui(QStringLiteral("SELECT * FROM AZIENDE WHERE SIGLA = ?"), {a1});
    n.esegui(QStringLiteral("SELECT * FROM AZIENDE_RELAZIONI WHERE SIGLAAZIENDA = ? AND ANNO = ? AND CODICE = ?"), {a1, g_anno, 1});
    n.esegui(QStringLiteral("SELECT * FROM AZIENDE_SOPRALLUOGHI WHERE SIGLAAZIENDA = ? AND ANNO = ? ORDER BY DATA"), {a1, g_anno});
    n.esegui(QStringLiteral("SELECT * FROM AZIENDE_REPARTI WHERE SIGLAAZIENDA = ? ORDER BY DES_REPARTO"), {a1});
    n.esegui(Procedura("AZIENDE_RELAZ_RIEP_CONT", 3), {a1, g_anno, 1});
    n.esegui(QStringLiteral("SELECT * FROM TIPI_VISITE"));
    // For each risk row, its fourth and second columns become the second and third parameters, so
    // the exams are cached once per risk row.
    const Righe& rischi = n.esegui(Procedura("AZIENDE_TROVA_RISCHI", 1), {a1});
    for (const QVariantList& r : rischi.righe)
        n.esegui(Procedura("AZIENDE_TROVA_ESAMI_RISCHIO", 3), {a1, r[3], r[1]});
    for (const char* tipo : Tipi)
        n.esegui(Procedura("AZIENDE_RELAZ_RIEP_TIPO", 4), {a1, g_anno, 1, QLatin1String(tipo)});
    // Per department: six counts, twelve SPSOST sets, the exam groups, six more counts, and up to
    // 36 summaries.
    for (int reparto = 1; reparto <= kReparti; ++reparto) {
        for (const char* quale : TipiReparto)
            n.esegui(TipoReparto, {a1, g_anno, 1, reparto, QLatin1String(quale)});
        for (const char* gruppo : {"E", "S"})
            for (const char* tipo : Tipi)
                n.esegui(Spsost, {a1, g_anno, 1, QLatin1String(tipo), reparto, QLatin1String(gruppo)});
        n.esegui(Procedura("AZIENDE_TROVA_ESAMI_REPARTO_GRP", 2), {a1, reparto});
        for (const char* tipo : Tipi) {
            // Runs the count again under the Tipi names and skips every summary of a type with no
            // visits in this department, judged by the first column of the first row.
            const Righe& tr = n.esegui(TipoReparto, {a1, g_anno, 1, reparto, QLatin1String(tipo)});
            if (tr.righe.empty() || tr.righe[0][0].toInt() <= 0)
                continue;
            for (const char* r : TipoRiepilogo)
                n.esegui(Riepilogo(r), ParametriRiepilogo(r, QLatin1String(tipo), reparto));
        }
    }
}

// The same template rendered by the engine over in-memory copies of the rows read bare: the
// conditions, functions and the following of masters look the rows up instead of querying.
class InMemoria {
public:
    // Needs a Nudo already filled by Statements: every data set here takes its columns and rows
    // from that cache. Sets given empty parameters start empty and are filled later by the scroll
    // handlers and engine functions.
    explicit InMemoria(const Nudo& n) : m_n(n)
    {
        const QString& a1 = g_sigla;
        Fisso("DatiGenerali", QStringLiteral("SELECT * FROM VALORIDEFAULT"), {});
        Fisso("Aziende", QStringLiteral("SELECT * FROM AZIENDE WHERE SIGLA = ?"), {a1});
        Fisso("Aziende_Relazioni",
              QStringLiteral("SELECT * FROM AZIENDE_RELAZIONI WHERE SIGLAAZIENDA = ? AND ANNO = ? AND CODICE = ?"), {a1, g_anno, 1});
        Fisso("Aziende_Sopralluoghi_Relazione",
              QStringLiteral("SELECT * FROM AZIENDE_SOPRALLUOGHI WHERE SIGLAAZIENDA = ? AND ANNO = ? ORDER BY DATA"), {a1, g_anno});
        Fisso("Aziende_Reparti", QStringLiteral("SELECT * FROM AZIENDE_REPARTI WHERE SIGLAAZIENDA = ? ORDER BY DES_REPARTO"), {a1});
        Fisso("RiepilogoContatori", Procedura("AZIENDE_RELAZ_RIEP_CONT", 3), {a1, g_anno, 1});
        Fisso("TipiVisite", QStringLiteral("SELECT * FROM TIPI_VISITE"), {});
        Fisso("Aziende_Trova_Rischi", Procedura("AZIENDE_TROVA_RISCHI", 1), {a1});
        Fisso("Aziende_Trova_Esami_Rischio", Procedura("AZIENDE_TROVA_ESAMI_RISCHIO", 3), {});
        Fisso("Riepilogo", Procedura("AZIENDE_RELAZ_RIEP_TIPO", 4), {});
        // Pushed in TipoRiepilogo order so that m_riepiloghi[i] and TipoRiepilogo[i] stay paired
        // in SETREPARTO.
        for (const char* r : TipoRiepilogo)
            m_riepiloghi.push_back(Fisso(NomeRiepilogo(r), Riepilogo(r), {}));
        for (const char* gruppo : {"E", "S"})
            for (const char* tipo : Tipi)
                m_tipi.push_back({Fisso(NomeTipo(gruppo, tipo), Spsost, {}), tipo, gruppo});
        m_esamiReparto = Fisso("Aziende_Reparti_Esami", Procedura("AZIENDE_TROVA_ESAMI_REPARTO_GRP", 2), {});

        // Each move on the departments reloads the twelve SPSOST sets and the exam groups for the
        // new department code, standing in for following a master.
        MemDataset* reparti = m_dati.at("Aziende_Reparti").get();
        QObject::connect(reparti, &AbstractDataset::scrolled, [this, reparti] {
            const QVariant reparto = reparti->fieldByName(QStringLiteral("C_REPARTO"))->value();
            for (const auto& [d, tipo, gruppo] : m_tipi)
                Carica(d, Spsost, {g_sigla, g_anno, 1, QLatin1String(tipo), reparto, QLatin1String(gruppo)});
            Carica(m_esamiReparto, Procedura("AZIENDE_TROVA_ESAMI_REPARTO_GRP", 2), {g_sigla, reparto});
        });
        MemDataset* rischi = m_dati.at("Aziende_Trova_Rischi").get();
        // Each move on the risks reloads their exams keyed on the current row's C_MANSIONE and
        // C_RISCHIO.
        QObject::connect(rischi, &AbstractDataset::scrolled, [this, rischi] {
            Carica(m_dati.at("Aziende_Trova_Esami_Rischio").get(), Procedura("AZIENDE_TROVA_ESAMI_RISCHIO", 3),
                   {g_sigla, rischi->fieldByName(QStringLiteral("C_MANSIONE"))->value(),
                    rischi->fieldByName(QStringLiteral("C_RISCHIO"))->value()});
        });

        // Every tag resolves to an empty value except TabellaEsami, which gets the RTF table built
        // from RiepilogoEsami; every tag is reported as handled.
        m_engine.OnTag = [this](const QString& tag, TagValue& v) {
            v = {};
            if (tag == QLatin1String("TabellaEsami"))
                v = {Tabella(), true};
            return true;
        };
        // Conditions are answered from the cache by Condizione; names it does not know come out
        // false.
        m_engine.OnCondition = [this](const QString& c, bool& v) {
            v = Condizione(c);
            return true;
        };
        // The visit type is read from the current TipiVisite row before branching; SETRIEPILOGO
        // reloads the per-type summary and SETREPARTO the six summaries of that type and the
        // current department, while other functions only yield an empty value.
        m_engine.OnFunction = [this](const QString& nome, const QString&, TagValue& v) {
            v = {};
            const QVariant tipo = Valore("TipiVisite", "TIPO");
            if (nome == QLatin1String("SETRIEPILOGO"))
                Carica(m_dati.at("Riepilogo").get(), Procedura("AZIENDE_RELAZ_RIEP_TIPO", 4),
                       {g_sigla, g_anno, 1, tipo});
            else if (nome == QLatin1String("SETREPARTO"))
                for (size_t i = 0; i < m_riepiloghi.size(); ++i)
                    Carica(m_riepiloghi[i], Riepilogo(TipoRiepilogo[i]),
                           ParametriRiepilogo(TipoRiepilogo[i], tipo, Valore("Aziende_Reparti", "C_REPARTO").toInt()));
            return true;
        };
    }

    // Every set is rewound and registered again on each call, so repeated renders all start from
    // first rows; registration follows the map's order of names. A failure is printed, not thrown.
    void Rendi(const QString& modello, const QString& file)
    {
        m_engine.ClearDataSets();
        for (auto& [nome, d] : m_dati) {
            d->first();
            m_engine.AddDataSet(d.get());
        }
        QString errore;
        if (!m_engine.RenderToFile(modello, file, errore))
            std::printf("in-memory rendering failed: %s\n", qPrintable(errore));
    }

private:
    // at() throws for an entry not in TipoRiepilogo; Condizione and Tabella look these names up in
    // m_dati.
    static std::string NomeRiepilogo(const char* tipo)
    {
        static const std::map<std::string, std::string> nomi{
            {"ESITI", "RiepilogoEsiti"}, {"LIMIT_PRESCR|L", "RiepilogoLimitazioni"}, {"LIMIT_PRESCR|P", "RiepilogoPrescrizioni"},
            {"AUDIO", "RiepilogoAudio"}, {"SPIRO", "RiepilogoSpiro"},                 {"ESAMI", "RiepilogoEsami"}};
        return nomi.at(tipo);
    }
    // ("E", "MANSIONE") gives "RiepilogoEsamiSpCambiMansione"; any group other than 'E' gives the
    // Sostanze prefix.
    static std::string NomeTipo(const char* gruppo, const char* tipo)
    {
        static const std::map<std::string, std::string> finali{{"PREVENTIVE", "Preventive"}, {"PERIODICHE", "Periodiche"},
                                                                {"MANSIONE", "CambiMansione"}, {"ASSENZA", "Assenze"},
                                                                {"PSICOTROPE", "Psicotrope"}, {"PREASS", "PreAss"}};
        return std::string(*gruppo == 'E' ? "RiepilogoEsamiSp" : "RiepilogoSostanze") + finali.at(tipo);
    }

    // A data set with the columns of the statement, holding its rows for these parameters.
    MemDataset* Fisso(const std::string& nome, const QString& sql, const QVariantList& parametri)
    {
        // Columns come from the run with these exact parameters, else from the first run found
        // among Parametri, else the set has no fields; a set of the same name already in m_dati is
        // replaced and destroyed.
        auto d = std::make_unique<MemDataset>();
        d->setObjectName(QString::fromStdString(nome));
        const Righe* righe = m_n.trova(sql, parametri);
        if (!righe)
            righe = Qualsiasi(sql);
        if (righe)
            for (const auto& [colonna, tipo] : righe->colonne)
                d->defineField(colonna, tipo);
        d->open();
        MemDataset* p = d.get();
        m_dati[nome] = std::move(d);
        Carica(p, sql, parametri);
        return p;
    }
    // Returns the first cached run of this text under any of the candidate parameter lists.
    const Righe* Qualsiasi(const QString& sql) const
    {
        for (const QVariantList& p : Parametri())
            if (const Righe* r = m_n.trova(sql, p))
                return r;
        return nullptr;
    }
    // Some parameters the statement was run with, to find its columns.
    static std::vector<QVariantList> Parametri()
    {
        std::vector<QVariantList> r;
        const QString& a1 = g_sigla;
        for (int reparto = 1; reparto <= kReparti; ++reparto)
            for (const char* tipo : Tipi) {
                r.push_back({a1, g_anno, 1, QLatin1String(tipo)});
                r.push_back({a1, reparto});
                for (const char* t : TipoRiepilogo)
                    r.push_back(ParametriRiepilogo(t, QLatin1String(tipo), reparto));
                for (const char* gruppo : {"E", "S"})
                    r.push_back({a1, g_anno, 1, QLatin1String(tipo), reparto, QLatin1String(gruppo)});
            }
        return r;
    }
    // Empties the set, appends the cached rows for these parameters, and leaves it on its first
    // row; an uncached key leaves it empty.
    void Carica(MemDataset* d, const QString& sql, const QVariantList& parametri)
    {
        d->close();
        d->clearRecords();
        d->open();
        if (const Righe* righe = m_n.trova(sql, parametri))
            for (const QVariantList& riga : righe->righe)
                d->appendRecord(riga);
        d->first();
    }
    // Reads the current record of the named set; at() throws if no set of that name exists.
    QVariant Valore(const char* dati, const char* campo) const
    {
        return m_dati.at(dati)->fieldByName(QLatin1String(campo))->value();
    }
    // The per-department count cached by Statements for the current department and the given type,
    // 0 when that run is absent or returned no rows; no query is made.
    int TipoNelReparto(const QVariant& quale) const
    {
        const Righe* r = m_n.trova(TipoReparto, {g_sigla, g_anno, 1, Valore("Aziende_Reparti", "C_REPARTO"), quale});
        return r && !r->righe.empty() ? r->righe[0][0].toInt() : 0;
    }
    bool Condizione(const QString& c) const
    {
        // Maps each per-department condition to the name the first loop of Statements used, for
        // example RiepilogoAssenzeReparto to "ASSENZE".
        static const std::pair<const char*, const char*> reparto[] = {
            {"RiepilogoPeriodicheReparto", "PERIODICHE"}, {"RiepilogoPreventiveReparto", "PREVENTIVE"},
            {"RiepilogoCambiMansioneReparto", "MANSIONE"}, {"RiepilogoAssenzeReparto", "ASSENZE"},
            {"RiepilogoPsicotropeReparto", "PSICOTROPE"},  {"RiepilogoPreAssReparto", "PREASS"}};
        for (const auto& [nome, quale] : reparto)
            if (c == QLatin1String(nome))
                return TipoNelReparto(QLatin1String(quale)) > 0;
        if (c == QLatin1String("RiepilogoReparto"))
            return TipoNelReparto(Valore("TipiVisite", "TIPO")) > 0;
        if (c == QLatin1String("Riepilogo"))
            return Valore("Riepilogo", "VALORE").toInt() > 0;
        if (c == QLatin1String("Controlli8AB"))
            return Valore("RiepilogoContatori", "CNT_FLAG_8AB").toInt() > 0;
        // The limitation and prescription conditions count rows, while audio and spiro test TOTALE
        // of the current record.
        if (c == QLatin1String("RiepilogoPrescrizioni") || c == QLatin1String("RiepilogoLimitazioni"))
            return m_dati.at(c.toStdString())->recordCount() > 0;
        if (c == QLatin1String("RiepilogoAudio") || c == QLatin1String("RiepilogoSpiro"))
            return m_dati.at(c.toStdString())->fieldByName(QStringLiteral("TOTALE"))->asInteger() > 0;
        return false;
    }
    // Builds an RTF table with an exam column of width 50 and six right-aligned numeric columns of
    // 20; row by row, field i of RiepilogoEsami fills column i, so its first seven fields must be
    // in that order. Empty text when there are no exams; the set is left at its end.
    QString Tabella() const
    {
        MemDataset* esami = m_dati.at("RiepilogoEsami").get();
        if (esami->recordCount() == 0)
            return {};
        QList<TCellaRTF> colonne{{QStringLiteral("Esame"), 50, QStringLiteral("L")}};
        for (const char* c : {"Totale", "Positivi", "Negativi", "Non Attendibili", "Normali", "Alterati"})
            colonne.append({QLatin1String(c), 20, QStringLiteral("R")});
        QString t = TfrmRTFReportBASE::IntestazioneTabellaRTF(colonne, 0, 1);
        for (esami->first(); !esami->eof(); esami->next()) {
            QList<TCellaRTF> riga = colonne;
            for (int i = 0; i < riga.size(); ++i)
                riga[i].Testo = esami->field(i)->asString();
            t += TfrmRTFReportBASE::RigaTabellaRTF(riga, 0, false);
        }
        return t + TfrmRTFReportBASE::FineTabellaRTF();
    }

    // Borrowed from main, which keeps the Nudo alive for as long as this object.
    const Nudo& m_n;
    TDbFreeReporter m_engine;
    // Owns every data set by the name the engine and the handlers look up.
    std::map<std::string, std::unique_ptr<MemDataset>> m_dati;
    // Not owning, in TipoRiepilogo order.
    std::vector<MemDataset*> m_riepiloghi;
    struct TipoDati {
        MemDataset* dati;
        const char* tipo;
        const char* gruppo;
    };
    // Twelve entries, group E then S, each over the six types, owned by m_dati.
    std::vector<TipoDati> m_tipi;
    MemDataset* m_esamiReparto = nullptr;
};

} // namespace

int main(int argc, char** argv)
{
    // Renders offscreen unless a platform is already chosen, so the run needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Visit count for riempi, 5000 unless QV_BENCH_VISITE is set.
    const int visite = ambiente("QV_BENCH_VISITE", 5000);
    // The template is taken from ../bin beside the executable's folder.
    const QString bin = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../bin"));

    CartellaProgramma cartella;
    const QString& archivio = cartella.archivio;
    // A generated archive only gets its report prepared; otherwise the restored archive is filled
    // with the synthetic company.
    if (cartella.generata)
        PreparaRelazioneGenerata(archivio);
    else
        riempi(archivio, visite);
    cartella.cartella.mkdir(QStringLiteral("ModelliBase"));
    const QString modello = cartella.filePath(QStringLiteral("ModelliBase/RelazioneSanitariaAnnuale.rtf"));
    // QFile::copy does not overwrite, so the stale copy is removed first to get the shipped
    // template each run.
    QFile::remove(modello);
    QFile::copy(bin + QStringLiteral("/ModelliBase/RelazioneSanitariaAnnuale.rtf"), modello);
    // Names the report's company in the INI; giving up with status 1 if that fails.
    if (!cartella.Usa(QStringLiteral("[GENERALI]\nAZIENDA=%1\n").arg(g_sigla)))
        return 1;

    ScriptedUi ui;
    // Prompts with no queued answer are printed instead of stopping the run.
    ScriptedUi::setUnexpectedHandler([](const QString& m) { std::printf("unexpected: %s\n", qPrintable(m)); });
    auto master = AvviaMaster();
    if (!cartella.generata)
        std::printf("one company of %d visits in %d departments\n", visite, kReparti);

    // The bare side reads through the master's own connection, so both sides see the same data.
    fb::Database& db = master->Conn->database();
    QTemporaryDir documenti;
    const QString nudoFile = documenti.filePath(QStringLiteral("memoria.rtf"));
    const QString documento = documenti.filePath(QStringLiteral("relazione.rtf"));
    // Start huge so the first std::min takes the first measure.
    double interrogazioni = 1e300;
    double rendering = 1e300;
    // Each round uses a new transaction, cache and in-memory copy; the two minima are kept apart,
    // so their sum may mix rounds, and building InMemoria is not timed.
    for (int giro = 0; giro < Giri(3); ++giro) {
        fb::Transaction t(db);
        Nudo n(t);
        interrogazioni = std::min(interrogazioni, bestMs(1, [&] { Statements(n); }));
        InMemoria memoria(n);
        rendering = std::min(rendering, bestMs(1, [&] { memoria.Rendi(modello, nudoFile); }));
        t.commit();
    }

    TfrmRTFReport* rtf = TfrmRTFReport::Istanza();
    // The file to write and a No are queued anew before every run of the document.
    const double nostro = bestMs(Giri(3), [&] {
        ui.answerFile(documento);
        ui.answer(UiButton::No);
        rtf->StampaRelazioneSanitaria(g_sigla, g_anno, 1, modello, QStringLiteral("RelazioneSanitariaAnnuale%1").arg(g_anno));
    });
    // Both file sizes are printed so the two documents can be compared by size.
    std::printf("bare: statements %.2f ms + in-memory rendering %.2f ms; documents %lld / %lld bytes\n", interrogazioni,
                rendering, static_cast<long long>(QFileInfo(documento).size()),
                static_cast<long long>(QFileInfo(nudoFile).size()));
    // The full document against the sum of bare statements and in-memory rendering, with 2.0 as
    // the limit.
    report("Report (yearly health report)", nostro, interrogazioni + rendering, 2.0);
    // The master is destroyed here, while QApplication still exists.
    master.reset();
    return 0;
}
