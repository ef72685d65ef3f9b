#pragma once

#include <QWidget>

class DataSource;
class Dataset;
class DbGrid;
class DbTransaction;
class QPlainTextEdit;
class QPushButton;
class TKXCaptionPanel;
class UpdateBar;

// "Gestione archivio": a console that runs the SQL the user types, on a transaction of its own
// that the user commits or rolls back: a script of statements, or a query shown in the grid.
// Running what the user types is its purpose.
class TfrmGestioneArchivioBASE : public QWidget {
    Q_OBJECT
public:
    explicit TfrmGestioneArchivioBASE(QWidget* parent = nullptr);

    // Runs the statements of MemoComandi (separated by ';', outside quotes) in order; the first that
    // fails stops the script and is reported.
    void btnEseguiComandoClick();
    // Opens the query of MemoGriglia in the grid.
    void btnEseguiGrigliaClick();
    void btnCommitClick();
    void btnRollbackClick();
    // The statements of a script, without the empty ones.
    static QStringList Istruzioni(const QString& Script);

    TKXCaptionPanel* pnlComandi;
    QPushButton* btnCommit;
    QPushButton* btnRollback;
    UpdateBar* UpdateBarExt;
    QPlainTextEdit* MemoComandi;
    QPushButton* btnEseguiComando;
    QPlainTextEdit* MemoGriglia;
    QPushButton* btnEseguiGriglia;
    DbGrid* Griglia;
    DbTransaction* Tran;
    Dataset* Query;
    DataSource* Ds;
};
