#pragma once

#include <QDialog>

#include <functional>

class AbstractDataset;
class QLabel;
class QPushButton;
class TfrmFastReportBASE;

// The print confirmation an archive form shows before a list: whether the archive is filtered and
// how many records the print takes. "Procedi" accepts, "Annulla" rejects.
class TfrmStampaAnagraficaBASE : public QDialog {
    Q_OBJECT
public:
    explicit TfrmStampaAnagraficaBASE(QWidget* parent = nullptr);

    // Fills "<filtro>" with SI or NO and "<nn>" with the number; the data set is not used.
    void ImpostaInfo(AbstractDataset* Dataset, bool Filtrato, int NumeroRecord);

    QLabel* lblFiltro = nullptr;
    QLabel* lblRec = nullptr;
    QPushButton* btnProcedi = nullptr;
    QPushButton* btnAnnulla = nullptr;

private:
    void createControls();
    void layoutControls();
    void connectSignals();
};

// The main window's print confirmation for Dati (the filter flag and the records the print takes),
// owned by Form: true once the user chose "Procedi"; false also while the main window offers none.
bool ConfermaStampa(QWidget* Form, AbstractDataset* Dati, bool Filtrato, const std::function<int()>& NumeroRecord);
// The same before a list: the list-print form to print on once confirmed, else nullptr (also while
// the main window offers no list-print form).
TfrmFastReportBASE* ConfermaStampaElenco(QWidget* Form, AbstractDataset* Dati, bool Filtrato,
                                         const std::function<int()>& NumeroRecord);
