/*
 * Handles the program's schema updates. It extracts the AGGIORNA_DB procedure and the update names
 * it contains from the update script, compares those names with what an archive's AGGIORNAMENTI
 * table records, and installs and runs the procedure. DelProgramma reads and caches the script
 * bundled in the resources through Leggi, Esamina classifies an archive against a list of names,
 * and Applica executes the procedure and returns the names it reports. Each database step uses its
 * own transaction, committed before the function returns.
 */
#include "AggiornamentoArchivio.h"

#include "db/fb/Database.h"
#include "db/fb/Statement.h"
#include "db/fb/Transaction.h"

#include <QFile>
#include <QRegularExpression>

namespace Aggiornamenti {

namespace {

// Collects the first column of every row, trimmed so that padding around a stored value does not
// stop it matching a name.
QStringList ColonnaAggiornamenti(fb::Transaction& transazione, const QString& sql)
{
    QStringList valori;
    fb::Statement query(transazione, sql);
    query.execute();
    while (query.fetch())
        valori << query.value(0).toString().trimmed();
    return valori;
}

} // namespace

// The lazy match stops at the first line after the CREATE that begins with "END^". chop(1) drops
// that trailing '^'.
TProcedura Leggi(const QString& script)
{
    // The procedure runs from its CREATE to the terminator isql was given for it.
    static const QRegularExpression corpo(QStringLiteral("^CREATE PROCEDURE AGGIORNA_DB\\b.*?^END\\^"),
                                          QRegularExpression::MultilineOption | QRegularExpression::DotMatchesEverythingOption);
    // A name is a quoted NOMEFILE value starting with four digits and a hyphen. The names are kept
    // in the order they appear in the procedure.
    static const QRegularExpression nome(QStringLiteral("^\\s*NOMEFILE = '(\\d{4}-[^']+)';"),
                                         QRegularExpression::MultilineOption);
    const QRegularExpressionMatch trovata = corpo.match(script);
    if (!trovata.hasMatch())
        return {};
    TProcedura procedura;
    QString testo = trovata.captured(0);
    testo.chop(1);
    // The match always starts with "CREATE PROCEDURE", so replacing those first characters gives
    // CREATE OR ALTER, which replaces a procedure already in the archive.
    procedura.Sql = testo.replace(0, int(qstrlen("CREATE PROCEDURE")), QStringLiteral("CREATE OR ALTER PROCEDURE"));
    for (auto it = nome.globalMatch(procedura.Sql); it.hasNext();)
        procedura.Nomi << it.next().captured(1);
    return procedura;
}

const TProcedura& DelProgramma()
{
    // The script is read once, on first use. If the resource cannot be opened, the result is an
    // empty procedure with no names.
    static const TProcedura procedura = [] {
        QFile script(QStringLiteral(":/SQL/AGGIORNA_DB.sql"));
        return script.open(QIODevice::ReadOnly) ? Leggi(QString::fromUtf8(script.readAll())) : TProcedura{};
    }();
    return procedura;
}

TEsame Esamina(fb::Database& archivio, const QStringList& noti)
{
    TEsame esame;
    fb::Transaction transazione(archivio);
    const QStringList tabelle = ColonnaAggiornamenti(transazione, QStringLiteral(
        "SELECT RDB$RELATION_NAME FROM RDB$RELATIONS WHERE RDB$RELATION_NAME IN ('VERSIONE', 'AGGIORNAMENTI')"));
    // Fewer than two rows means VERSIONE or AGGIORNAMENTI is missing, so the archive is treated as
    // not the program's.
    if (tabelle.size() < 2) {
        transazione.commit();
        esame.Stato = TStato::Estraneo;
        return esame;
    }
    const QStringList registrati = ColonnaAggiornamenti(transazione, QStringLiteral("SELECT NOMEFILE FROM AGGIORNAMENTI ORDER BY NOMEFILE"));
    transazione.commit();
    for (const QString& nome : noti)
        if (!registrati.contains(nome))
            esame.Mancanti << nome;
    for (const QString& nome : registrati)
        if (!noti.contains(nome))
            esame.Sconosciuti << nome;
    // Unknown updates take precedence over missing ones. Example: known {A, B} and recorded {A, C}
    // give Mancanti {B} and Sconosciuti {C}, so the state is PiuRecente.
    esame.Stato = !esame.Sconosciuti.isEmpty() ? TStato::PiuRecente
                  : !esame.Mancanti.isEmpty()  ? TStato::DaAggiornare
                                               : TStato::Aggiornato;
    return esame;
}

QStringList Applica(fb::Database& archivio, const TProcedura& procedura)
{
    {
        fb::Transaction transazione(archivio);
        // The procedure is created and committed in its own transaction before the second
        // transaction selects from it.
        transazione.execute(procedura.Sql);
        transazione.commit();
    }
    fb::Transaction transazione(archivio);
    // AGGIORNA_DB is read as a selectable procedure; each row it returns is the name of an update
    // it applied.
    const QStringList applicati = ColonnaAggiornamenti(transazione, QStringLiteral("SELECT NOMEFILE FROM AGGIORNA_DB"));
    transazione.commit();
    return applicati;
}

} // namespace Aggiornamenti
