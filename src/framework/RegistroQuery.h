#pragma once

#include <QList>
#include <QPair>
#include <QPointer>

#include <functional>

class Dataset;
class QProgressBar;

// What a refresh of the registrations does beyond the common part: a progress bar stepped once per
// registration, a test that leaves a query out, and a call after each refreshed query.
struct TOpzioniRefresh {
    QProgressBar* Barra = nullptr;
    std::function<bool(Dataset* Query, int Stato)> Escludi;
    std::function<void(Dataset* Query, int Stato)> Dopo;
};

// The (query, table number) pairs a form registers: "this query reads that table". A change message
// about a table brings the registered queries up to date: an edit (4) marks their rows to be read
// again when shown, without re-running anything; an insert (5) or a delete (6) re-runs them and goes
// back to the record they were on. A query being edited, inserted into or deleted from is left alone,
// so what the user is typing is never disturbed; so is a closed one.
class TRegistroQuery {
public:
    // Keeps registration order; an equal pair is kept once.
    void Registra(Dataset* Query, int NumeroTabella);
    // Every query with every number, in order.
    void Registra(const QList<Dataset*>& Queries, const QList<int>& NumeriTabella);
    void Svuota() { FVoci.clear(); }
    bool Vuoto() const { return FVoci.isEmpty(); }
    int Conta() const { return int(FVoci.size()); }

    void Aggiorna(int Tabella, int Stato, const TOpzioniRefresh& Opzioni = {}) const;

private:
    QList<QPair<QPointer<Dataset>, int>> FVoci;
};
