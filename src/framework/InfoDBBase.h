#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// "Area di lavoro": the versions and folders of the program, of the archive, of the database client
// library and of gbak; a click on a path opens its folder in the file manager.
class TfrmInfoDBBase : public QDialog {
    Q_OBJECT
public:
    explicit TfrmInfoDBBase(QWidget* parent = nullptr);

    void FormCreate();
    // The folder of a path label: the program's as it is, the others up to their last separator.
    void lblPercorsoProgrammaClick(QLabel* Etichetta);
    // gbak's version as "gbak -z" prints it; empty when it does not answer.
    static QString VersioneGBAK(const QString& Programma);

    QLabel* lblInfoProgramma;
    QLabel* lblPercorsoProgramma;
    QLabel* lblInfoArchivio;
    QLabel* lblPercorsoArchivio;
    QLabel* lblProtocollo;
    QLabel* lblInfoInterbase;
    QLabel* lblPercorsoGDS;
    QLabel* lblInfoGBAK;
    QLabel* lblPercorsoGBAK;
    QPushButton* btnOK;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
