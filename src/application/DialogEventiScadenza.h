#pragma once

#include "ModalAndMDIForm.h"

#include <QDate>
#include <QElapsedTimer>
#include <QHash>
#include <QIcon>
#include <QList>
#include <QVariantList>

#include <functional>
#include <memory>

class DataSource;
class Dataset;
class DbGrid;
class DbTransaction;
class QComboBox;
class QCheckBox;
class QLabel;
class QProgressBar;
class QStackedWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TGrigliaFoglio;
class TKXCaptionPanel;

// "Eventi in scadenza": the events falling due up to a horizon (of every company, or of the
// current one only) as a list, as a tree by company and worker, or as a matrix of workers against
// event descriptions; an event of the list is dismissed or given another date through the
// archive's procedures, and the list's rows are printed. One window at a time.
class TdlgEventiScadenza : public TModalAndMDIForm {
    Q_OBJECT
public:
    explicit TdlgEventiScadenza(QWidget* parent = nullptr);
    ~TdlgEventiScadenza() override;

    // The opening step after the form is stored in its variable.
    static void Inizializza(QWidget* Form, const QVariantList& Valori);
    void FormCreate();

    // The last due date a horizon of cboPeriodo shows from Oggi.
    static QDate DataMassima(int Periodo, const QDate& Oggi);

    void cboPeriodoChange();
    // The view combo, "Elimina evento" and "Modifica data" share this handler.
    void btnEliminaEventoClick(QObject* Sender);
    void btnStampaClick();

    void CostruisciAlbero();
    void CostruisciGrigliaEsami();
    // The child of Padre with exactly this text; a new one, with the icon, when there is none.
    QTreeWidgetItem* TrovaOAggiungiNodo(QTreeWidgetItem* Padre, const QString& Testo, int Icona);
    // The same for a worker's event: a worker has few, found again among its children, so the
    // hundreds of thousands of workers of a large archive need no table of children each.
    void TrovaOAggiungiEvento(QTreeWidgetItem* Lavoratore, const QString& Testo, int Icona);
    // qryStampa on the list's statement and parameter values, in its own order.
    void PreparaQueryStampa();

    static const char* const NomeFileGriglia;
    // How long a view's build goes between paints of the window, in milliseconds.
    static int PausaPitturaMs;

    TKXCaptionPanel* KXCaptionPanel2 = nullptr;
    TKXCaptionPanel* KXCaptionPanel3 = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* cboPeriodo = nullptr;
    QCheckBox* chkAziendaCorrente = nullptr;
    TKXCaptionPanel* KXCaptionPanel4 = nullptr;
    QToolButton* btnEliminaEvento = nullptr;
    QToolButton* btnModificaData = nullptr;
    QToolButton* btnStampa = nullptr;
    QComboBox* cboVisualizzazione = nullptr;
    QProgressBar* ProgrBar = nullptr;
    QStackedWidget* PageC = nullptr;
    QWidget* tsElenco = nullptr;
    QWidget* tsGruppi = nullptr;
    QWidget* tsGriglia = nullptr;
    TKXCaptionPanel* KXCaptionPanel1 = nullptr;
    DbGrid* Griglia = nullptr;
    QTreeWidget* tvGruppi = nullptr;
    TKXCaptionPanel* KXCaptionPanel5 = nullptr;
    TGrigliaFoglio* GrigliaEsami = nullptr;
    DbTransaction* Tran = nullptr;
    Dataset* qryEventiVisualizza = nullptr;
    DataSource* Ds = nullptr;
    Dataset* qryStampa = nullptr;
    QList<QIcon> ImgListGruppi;

protected:
    // Not while a view is being built.
    bool FormCloseQuery() override;
    void FormClose(TCloseAction& Action) override;
    // Escape closes the window, as a dialog's (a window of its own beside embedded forms, a
    // sub-window among the others), once no control of it took the key: an open drop-down
    // closes first.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void createControls();
    void connectSignals();
    void FormDestroy();
    // Runs EVENTI_ELIMINA or EVENTI_MODIFICA_DATA on the current event; false on a failure.
    bool EseguiProcedura(const QString& Sql, const QVariant& Data);
    void EliminaEvento();
    void ModificaData();
    // Runs Lavoro with the program busy and the window painting and its bar moving at each Pausa;
    // the user's input waits. Nothing is run while a view is already being built: the view on
    // screen is built again after it.
    void Costruisci(const std::function<void()>& Lavoro);
    // Lets the window paint when PausaPitturaMs have gone since its last paint; called at each small
    // step of a build, it does nothing outside one.
    void Pausa();
    // Walks the rows the list shows, with only the columns the views use and none of them kept.
    // Valori holds a row in the order of the columns' enumeration.
    void PercorriEventi(const std::function<void(const QVariant* Valori)>& Riga);
    // Only the view shown keeps its data: the tree's nodes and the matrix's cells are dropped in
    // steps.
    void ScartaViste();
    // The memory the views dropped given back to the system.
    void RestituisciMemoria();
    // The tree built apart handed to the view and opened whole, in steps.
    void ConsegnaAlbero(std::unique_ptr<QTreeWidgetItem> Radice);
    bool FInCostruzione = false;
    bool FDaRicostruire = false;
    bool FScartate = false;
    QElapsedTimer FPasso;

    QTreeWidgetItem* NuovoNodo(QTreeWidgetItem* Padre, const QString& Testo, int Icona);
    // The children of the companies' and groups' nodes by text, so that a node is found again
    // without a walk.
    QHash<QTreeWidgetItem*, QHash<QString, QTreeWidgetItem*>> FNodi;
    bool FDistrutto = false;
};
