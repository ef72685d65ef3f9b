#include "RegistroQuery.h"

#include "db/Dataset.h"

#include <QProgressBar>

void TRegistroQuery::Registra(Dataset* Query, int NumeroTabella)
{
    for (const auto& [query, numero] : std::as_const(FVoci))
        if (query == Query && numero == NumeroTabella)
            return;
    FVoci.append({Query, NumeroTabella});
}

void TRegistroQuery::Aggiorna(int Tabella, int Stato, const TOpzioniRefresh& Opzioni) const
{
    // A copy: a refresh runs the queries' handlers, which may register or go.
    const auto voci = FVoci;
    for (const auto& [query, numero] : voci) {
        if (Opzioni.Barra)
            Opzioni.Barra->setValue(Opzioni.Barra->value() + 1);
        if (!query || numero != Tabella || !query->isOpen() || query->isModifying())
            continue;
        if (Opzioni.Escludi && Opzioni.Escludi(query, Stato))
            continue;
        switch (DatasetState(Stato)) {
        case DatasetState::Edit:
            // A row changed elsewhere may have left the set (a visit unlinked from its report).
            query->invalidateRows(Dataset::GoneRows::Requery);
            break;
        case DatasetState::Insert:
        case DatasetState::Delete:
            query->refresh(); // back on the record it was on
            break;
        default:
            continue;
        }
        if (Opzioni.Dopo && query)
            Opzioni.Dopo(query, Stato);
    }
}

void TRegistroQuery::Registra(const QList<Dataset*>& Queries, const QList<int>& NumeriTabella)
{
    for (Dataset* q : Queries)
        for (int n : NumeriTabella)
            Registra(q, n);
}
