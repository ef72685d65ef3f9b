#pragma once

#include "Base.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QToolButton;

// The exams catalogue with each exam's default periodicity; "Azioni" adds an exam to several
// risks, lists where it is used and deletes it everywhere.
class TfrmEsami : public TfrmBase {
    Q_OBJECT
public:
    explicit TfrmEsami(QWidget* parent = nullptr);

    void FormCreate() override;
    QWidget* PrimoControllo() override;
    QString NomeFileGriglia() override { return QStringLiteral("Esami.grd"); }
    QString NomeTabella() override { return QStringLiteral("ESAMI"); }
    void DsStateChanged(DatasetState Stato) override;
    void mnuAggiungiRischiClick(QObject* Sender);

    Dataset* EsamiUpdRischi;
    Dataset* InfoUtilizzi;
    Dataset* EsamiElimina;

    QLineEdit* IB_Edit1;
    QLineEdit* eFrequenza;
    QComboBox* cbPeriodicita;
    QLineEdit* eNoteBrevi;
    QPlainTextEdit* eNote;
    QCheckBox* chkNascondiRelazione;
    QToolButton* btnAzioni;
    QMenu* pupAzioni;
    QAction* mnuAggiungiRischi;
    QAction* mnuUtilizzi;
    QAction* mnuElimina;

private:
    void QueryNewRecord();
};
