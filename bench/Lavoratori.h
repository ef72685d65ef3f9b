/*
 * Creates a 40-column LAVORATORI table and fills it with a single server-side loop, committing the
 * table definition before any row goes in.
 */
#pragma once

// The large workers table of the benchmarks: 200,000 rows of 40 columns by default.
#include "db/fb/Database.h"
#include "db/fb/Transaction.h"

#include <QStringList>

// Creates the table LAVORATORI on the attached archive and fills it with rows rows, committed.
inline void CreaLavoratori(fb::Database& db, int rows)
{
    fb::Transaction ddl(db);
    QStringList columns = {"CODICE INTEGER NOT NULL PRIMARY KEY", "COGNOME VARCHAR(40) NOT NULL", "NOME VARCHAR(40)"};
    for (int i = 1; i <= 22; ++i)
        columns << QStringLiteral("TESTO%1 VARCHAR(%2)").arg(i).arg(i % 3 == 0 ? 100 : 30);
    for (int i = 1; i <= 5; ++i)
        columns << QStringLiteral("NUMERO%1 INTEGER").arg(i);
    for (int i = 1; i <= 4; ++i)
        columns << QStringLiteral("DATA%1 DATE").arg(i);
    for (int i = 1; i <= 3; ++i)
        columns << QStringLiteral("IMPORTO%1 NUMERIC(15,2)").arg(i);
    for (int i = 1; i <= 3; ++i)
        columns << QStringLiteral("FLAG%1 CHAR(1)").arg(i);
    ddl.execute(QStringLiteral("CREATE TABLE LAVORATORI (%1)").arg(columns.join(", ")));
    // The table is committed in its own transaction so that the fill transaction sees it.
    ddl.commit();

    // The INSERT gives no column list, so these 40 expressions must match the column order one to
    // one.
    QStringList values = {":I", "'COGNOME' || :I", "'NOME ' || MOD(:I, 997)"};
    for (int i = 1; i <= 22; ++i)
        values << (i % 4 == 0 ? QStringLiteral("NULL") : QStringLiteral("'Testo %1 della riga ' || :I").arg(i));
    for (int i = 1; i <= 5; ++i)
        values << QStringLiteral("MOD(:I, %1)").arg(1000 * i + 7);
    for (int i = 1; i <= 4; ++i)
        values << QStringLiteral("DATEADD(MOD(:I, 20000) DAY TO DATE '1950-01-01')");
    for (int i = 1; i <= 3; ++i)
        values << QStringLiteral("MOD(:I, 100000) / 7.0");
    for (int i = 1; i <= 3; ++i)
        values << QStringLiteral("IIF(MOD(:I, 2) = 0, 'S', 'N')");
    fb::Transaction fill(db);
    // If rows is zero or negative, the WHILE loop inserts nothing.
    fill.execute(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                                "INSERT INTO LAVORATORI VALUES (%2); I = I + 1; END END")
                     .arg(rows)
                     .arg(values.join(", ")));
    fill.commit();
}
