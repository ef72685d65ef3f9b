#pragma once

#include <QDialog>
#include <QIcon>
#include <QList>
#include <QString>

#include <cstdint>

class QCheckBox;
class QPushButton;
class QTreeWidget;
namespace Vcl { class Panel; }

// What happened to each target of an operation over several rows; OK keeps the whole run and
// "Annulla" discards it (the caller commits or rolls back by the answer).
class TdlgInfoRisultatiBASE : public QDialog {
    Q_OBJECT
public:
    // The kinds of a row, by their state picture.
    enum Tipo : std::uint8_t { Errore = 0, Avviso = 1, Eseguito = 2, SenzaStato = 3 };

    struct TRisultato {
        std::uint8_t Tipo;
        QString Operazione;
        QString Risultato;
    };

    explicit TdlgInfoRisultatiBASE(QWidget* parent = nullptr);

    // A row with the picture of its kind; a kind past SenzaStato has none either. The kind stays
    // in the row's first column as its Qt::UserRole data.
    void AggiungiRisultato(std::uint8_t Tipo, const QString& Operazione, const QString& Risultato);
    // Many rows in one insertion into the list: thousands of them one by one cost several times more.
    void AggiungiRisultati(const QList<TRisultato>& Righe);
    void SvuotaRisultati();
    int NumeroRisultati() const;

    QTreeWidget* lvOperazioni;
    Vcl::Panel* pnlBottom;
    QCheckBox* chkMostraErrori; // hidden: it has no function
    QPushButton* btnOK;
    QPushButton* btnAnnulla;

private:
    void createControls();
    void layoutControls();
    void connectSignals();
    // Each operation and result reads whole: a column as wide as its texts (never narrower than at
    // start), the dialog as wide as its columns, within the screen.
    void AdattaColonne();

    static constexpr int LarghezzeIniziali[3] = {18, 250, 150};
    QIcon ImageList[3];
};
