#pragma once

#include <QDialog>

class DbTransaction;
class QLineEdit;
class QPushButton;

// "Accesso programma": the operator's user name and password. OK closes with Yes once the
// credentials are those of an active operator of OPERATORI; "Esci" closes with No. A remembered
// operator (after a compaction) is taken as already given.
class TfrmSelezioneUtenteBASE : public QDialog {
    Q_OBJECT
public:
    enum TRisultato { Si = 6, No = 7 };

    explicit TfrmSelezioneUtenteBASE(QWidget* parent = nullptr);

    // The transaction the credentials are checked on.
    void SetTransazione(DbTransaction* Transazione) { FTransazione = Transazione; }
    // The operator kept by the main window; empty: none.
    void Ricorda(const QString& Utente) { FUtente = Utente; }
    // Whether an active operator has this user name and password (a stored value of an older archive
    // that is not a digest is compared as it is).
    static bool CredenzialiValide(DbTransaction& Transazione, const QString& Utente, const QString& Parola);

    void FormActivate();
    void btnOKClick();

    QLineEdit* eUtente;
    QLineEdit* ePassword;
    QPushButton* btnOK;
    QPushButton* btnEsci;

protected:
    void showEvent(QShowEvent* event) override;

private:
    DbTransaction* FTransazione = nullptr;
    QString FUtente;
    bool FCredenzialeRicordata = false;
};
