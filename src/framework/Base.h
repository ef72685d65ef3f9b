#pragma once

#include "ArchivioCore.h"

class QAction;

// The single-page archive form: the editing controls of the current record (pnlDati, filled by the
// descendant) above the read-only grid of all records, with the incremental search, the row counter
// and the shared bars. Its hidden tool bar shows "Azioni" when the descendant names defaults
// (CampiValoriPredefiniti) and "Stampa" when it names print columns.
class TfrmBase : public TfrmArchivioCore {
    Q_OBJECT
public:
    explicit TfrmBase(QWidget* parent = nullptr);

    void FormCreate() override;
    virtual void ImpostaBarraStrumenti();
    // "Stampa" and "Imposta come predefinito" only while the main query browses.
    void AggiornaPulsanti() override;
    void DsStateChanged(DatasetState Stato) override;
    // After a delete, when this form registered nothing, the other forms refresh every query that
    // reads the table.
    virtual void QueryAfterDelete();

    QWidget* pnlDati = nullptr;
    QAction* mnuImpostaStandard = nullptr;
};
