#pragma once

#include <QDialog>

class AbstractDataset;
class QLabel;
class QPushButton;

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
