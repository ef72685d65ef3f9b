#pragma once

#include "db/DataSource.h"
#include "db/Dataset.h"
#include "db/ui/DbGrid.h"

#include <QWidget>

// A lookup window of the given kind showing the row of the catalogue table with the code: the
// source of a drop.
struct ZoomProva {
    ZoomProva(DbTransaction* tran, int tipo, const char* tabella, int codice)
    {
        finestra.setProperty("Quale", tipo);
        righe.setTransaction(tran);
        righe.setSql(QStringLiteral("SELECT * FROM %1 WHERE CODICE = :CODICE").arg(QLatin1String(tabella)));
        righe.setParam(QStringLiteral("CODICE"), codice);
        righe.open();
        griglia.setDataSource(&sorgente);
    }
    QWidget finestra;
    Dataset righe;
    DataSource sorgente{&righe};
    DbGrid griglia{&finestra};
};
