#pragma once

#include "ArchivioCore.h"

#include <QPointer>

#include <functional>

class QDropEvent;
struct TAppunto;
class QTimer;
class TDwnExpandPanel;
class TFormSlider;
class TScrollPanel;

// The list/detail archive form: a page control with the list ("&Elenco": grid, incremental and
// similarity search) and the detail page ("&Dettagli": a scroll panel the descendant fills), the
// print settings of its print-layout file Stampe/<form name>.stm, a side panel of support-archive
// forms that also get its change messages, and a delayed refresh of the detail queries after the
// mouse wheel turned over a grid. Starting a change shows the detail page.
class TfrmBasePageC : public TfrmArchivioCore {
    Q_OBJECT
public:
    explicit TfrmBasePageC(QWidget* parent = nullptr);

    void FormCreate() override;
    bool ListaDettaglio() const override { return true; }

    // Remembers the data source the shared bars serve and tells the main window.
    void AttivaDataSource(DataSource* Sorgente) override;
    // The page's data source (DataSourceAttivo, none included) to the form's bars and the shared
    // ones, remembered as the active one: the page-change handler of the descendants.
    void ImpostaBarrePagina();
    // The data source last made active, else the page's.
    DataSource* DataSourceAttivazione() override;
    QString FileImpostazioniStampa() override;
    // A records-clipboard item dropped on the grid; nothing done by default.
    virtual bool IncollaDagliAppunti(const TAppunto& Appunto);
    // Opens a support-archive form of the main window's class in the side panel.
    virtual void ApriArchivioSupporto(int Archivio, const QString& Mappa);
    // Collapses the side panel when it was collapsed as the form last closed; a form calls it once
    // its support archives are open. The state is kept in the form's settings file beside the grid
    // layouts, Griglie/<form name>.ini, [PANNELLOLATERALE] ESPANSO=0|1.
    void RipristinaPannelloSupporto();
    // Further grids look like the main grid.
    virtual void ImpostaGriglie(const QList<DbGrid*>& Griglie);
    // The first time Pagina is shown, Prepara runs, once: it builds the page's controls, so that a
    // form's pages never looked at cost nothing when it opens. PreparaPagine() runs every one left,
    // for code that needs a control of a page not shown yet; PaginaPronta says whether it ran.
    void AllaPrimaVista(QWidget* Pagina, const std::function<void()>& Prepara);
    void PreparaPagine();
    bool PaginaPronta(const QWidget* Pagina) const;
    // Detail data sources only Pagina shows open with it (AllaPrimaVista) instead of with the
    // form, so that they do not follow every move of the list until then; ApriDettagli() opens
    // them all for code that works on their rows before.
    void ApriConPagina(QWidget* Pagina, const QList<DataSource*>& Sorgenti);
    void ApriDettagli();
    // "Stampa" and "Azioni" only while nothing is being changed or searched.
    void AggiornaPulsanti() override;
    virtual void AvviaTimerRotella(DbGrid* Grid);
    virtual void AggiornaDettagliGriglia(DbGrid* Grid);
    // No data source of ElencoDataSource searches, edits, inserts or deletes.
    bool NessunaModifica();
    using TfrmArchivioCore::RegistraQueries;

    void DsStateChanged(DatasetState Stato) override;
    // Descendants bind their detail data sources' state here.
    void myDsDettStateChanged() { AggiornaPulsanti(); }
    void GrigliaDblClick();
    // The grid takes drags from the records clipboard's list only.
    bool GrigliaDragOver(const QDropEvent* Evento);
    void GrigliaDragDrop(const QDropEvent* Evento);
    // The records clipboard's selected item to IncollaDagliAppunti; false when none is selected.
    bool IncollaAppuntoScelto();
    void TimerWheelMouseTimer();
    const QList<QPointer<QWidget>>& FormSupporto() const { return FSupporto; }

    TScrollPanel* ScrollPanelDettagli = nullptr;
    QToolButton* btnUscita = nullptr;
    TDwnExpandPanel* pnlFormSliderBase = nullptr;
    TFormSlider* FormSliderBase = nullptr;
    QTimer* TimerWheelMouse = nullptr;

protected:
    void GestisciMessaggio(int Numero, const TMessaggio& Messaggio) override;
    // Unless the close is refused, the side panel's state goes to the form's settings file.
    void FormClose(TCloseAction& Action) override;
    void InoltraMessaggio(int Tabella, int Stato) override;
    int PassiInoltro() const override { return int(FSupporto.size()); }
    void showEvent(QShowEvent* event) override;
    bool SorgenteDifferita(const DataSource* Sorgente) const override;

private:
    void PreparaPagina(QWidget* Pagina);

    void MostraDettagli();
    // PrimoControllo when it is on the page shown, else the page's first control.
    QWidget* PrimoDellaPagina();
    QString FileImpostazioniForm() const;

    QList<QPointer<QWidget>> FSupporto;
    QList<QPair<QWidget*, std::function<void()>>> FDaPreparare;
    QList<DataSource*> FDifferite;
    QPointer<DataSource> FDsAttivo;
    QPointer<DbGrid> FGrigliaRotella;
    bool FSchedeMisurate = false; // the tabs' room looked at once, at the first show
};
