#pragma once

#include "NucleoElenco.h"

#include "db/AbstractDataset.h"

class QEventLoop;

// What the lookup windows (TfrmZoomBASE) and the read-only lists (TfrmInfoBASE) share: a tool
// window with the list page (grid, incremental and similarity search), an optional detail page,
// the hidden filter notice and status bar. Nothing is edited here: the data set of Ds is chosen at
// run time, by the descendant or by the caller, on the form's own transaction Tran.
//
// Created in two phases: construct, then FormCreate, which asks the virtual MostraDettagli.
class TfrmElencoCore : public TfrmNucleoElenco {
    Q_OBJECT
    Q_PROPERTY(int Quale READ Quale WRITE SetQuale)
public:
    explicit TfrmElencoCore(QWidget* parent = nullptr);
    ~TfrmElencoCore() override;

    void FormCreate() override;
    // Shows the form modally and answers ModalResult once it is closed or hidden.
    int ShowModal();
    int ModalResult = 0;

    // A kind number: which catalogue a lookup window lists; the caller's own for a list.
    int Quale() const { return FQuale; }
    void SetQuale(int Valore) { FQuale = Valore; }

    // False: the list alone, without page tabs.
    virtual bool MostraDettagli() { return false; }

    void DsStateChanged(DatasetState Stato);
    void GrigliaDblClick();

protected:
    void FormClose(TCloseAction& Action) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int FQuale = 0;
    QEventLoop* FCicloModale = nullptr;
};
