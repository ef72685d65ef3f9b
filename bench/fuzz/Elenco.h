#pragma once

// A list print laid out over a small data set of the three field kinds a list shows, as the
// list-print form does; a specification it cannot be built from must be refused with a message.
#include "FastReportBase.h"
#include "db/MemDataset.h"
#include "print/ReportEngine.h"

namespace fuzz {

inline void layOut(const TParametriElenco& p)
{
    MemDataset ds;
    ds.setObjectName(QStringLiteral("qryStampa"));
    ds.defineField(QStringLiteral("CODICE"), FieldType::Integer);
    ds.defineField(QStringLiteral("COGNOME"), FieldType::String, 40);
    ds.defineField(QStringLiteral("SALDO"), FieldType::Float);
    ds.open();
    ds.appendRecord({1, QStringLiteral("D'Angelò"), 12.5});
    ds.appendRecord({2, QVariant(), -0.25});
    try {
        Report r = TfrmFastReportBASE::CreaElenco(ds, p);
        prepareReport(r);
    } catch (const ErroreSpecificaStampa& e) {
        check(!e.messaggio().isEmpty(), "a refused specification says why");
    }
}

} // namespace fuzz
