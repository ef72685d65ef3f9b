#pragma once

#include <QDialog>
#include <QString>

class DataSource;
class DbTransaction;
class EditPanel;
class QPushButton;

// "Inserimento rapido %s": a catalogue row typed in a small modal window, opened by the "Nuovo"
// buttons beside the lookups of the archive forms. On OK the row is posted and its code handed
// back, so the caller can refresh its lookup and select it. The descendant knows the catalogues
// by kind number (the table numbers of the product's table map).
class TfrmWizardInserimentoRapidoBASE : public QDialog {
    Q_OBJECT
public:
    // Tran goes on the main window's connection.
    explicit TfrmWizardInserimentoRapidoBASE(QWidget* parent = nullptr);

    // True when a row of the kind was inserted; Codice is then its key column's value as text.
    // An unknown kind answers false without showing anything.
    virtual bool Inserisci(int Tipo, QString& Codice);
    // Sends the message to the main window at once.
    void InviaMessaggioMaster(int Msg, qintptr WParam, qintptr LParam);

    EditPanel* SearchPanel;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    DataSource* Ds;
    DbTransaction* Tran = nullptr;

    // OK posts the row: a failed post shows why and keeps the window open with what was typed.
    void accept() override;
    // Any other way out cancels the row.
    void reject() override;

protected:
    // What the descendant knows of a kind: the data set of Ds, FCampoChiave, FNomeEntita and the
    // columns of SearchPanel. An unknown kind sets nothing.
    virtual void ImpostaTipo(int Tipo);

    int FTipo = 0;
    QString FCampoChiave;
    QString FNomeEntita;

private:
    void createControls();
    void layoutControls();
    void connectSignals();
};
