#pragma once

#include <QDialog>

class DataSource;
class Dataset;
class DbTransaction;
class QCheckBox;
class QLineEdit;
class QScrollArea;
class TThunderbirdTree;
class UpdateBar;

// "Opzioni programma": the practice's options in the one row of VALORIDEFAULT, edited in the
// collapsible sections of a tree behind an update bar with Edit, Post and Cancel only; a post
// commits at once. The framework adds "Opzioni generali" and "Copie di sicurezza"; a descendant adds
// its own sections before calling FormCreate. Created with the main window as owner, shown
// modally and freed by the options command, which then applies the options to the main window.
class TfrmOpzioniBASE : public QDialog {
    Q_OBJECT
public:
    explicit TfrmOpzioniBASE(QWidget* owner);

    virtual void FormCreate();
    // True when the dialog may close: a pending change is dropped only when the user agrees.
    bool FormCloseQuery();

    void reject() override;

    QScrollArea* Sezioni;
    TThunderbirdTree* thTree;
    QWidget* pnlOpzioniGenerali;
    QWidget* pnlOpzioniBackup;
    QWidget* Panel2;
    UpdateBar* IB_UpdateBar1;
    DbTransaction* Tran;
    Dataset* ValDefault;
    DataSource* Ds;

    QCheckBox* chkBarraLaterale;
    QCheckBox* chkBarraAiuto;
    QCheckBox* chkFinestreMultiple;
    QCheckBox* chkControlloBackup;
    QLineEdit* eGGControlloBackup;
    QLineEdit* eNumeroCopie;

protected:
    // A section of the tree over its page, in the order of the calls.
    void AggiungiSezione(const QString& Titolo, QWidget* Pagina);
    // A page of labelled controls, with its name.
    static QWidget* NuovaPagina(const char* Nome);
    QCheckBox* NuovoCheck(QWidget* Pagina, const char* Nome, const QString& Testo, const char* Campo);
    QLineEdit* NuovoEdit(QWidget* Pagina, const char* Nome, const QString& Etichetta, const char* Campo);
    // A labelled control on the page.
    static void AggiungiRiga(QWidget* Pagina, const QString& Etichetta, QWidget* Controllo);

    void closeEvent(QCloseEvent* event) override;
};
