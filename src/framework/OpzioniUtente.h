#pragma once

#include "OpzioniProgramma.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class TEditExt;
class TEditPercorso;

// "Configurazione opzioni utente locale": the options of this computer in Opzioni.INI (archive,
// gbak, printer, letterhead margins, background, remote backups, window mode, toolbar rows).
// OK writes them; a file that cannot be written is reported and the dialog stays open.
class TfrmOpzioniUtente : public QDialog {
    Q_OBJECT
public:
    explicit TfrmOpzioniUtente(QWidget* parent = nullptr, const ElencoStampanti& stampanti = ElencoStampanti::diSistema());

    // Set on OK when the server or the path differs from what was shown at opening.
    bool ConnessioneCambiata() const { return FConnessioneCambiata; }

    void FormCreate();
    bool btnOKClick();

    TEditExt* eServer;
    QLineEdit* ePath;
    QLineEdit* ePercorsoGBak;
    TEditExt* eTopCartaIntestata;
    TEditExt* eBottomCartaIntestata;
    QComboBox* cboStampante;
    TEditPercorso* ePercorsoSfondo;
    TEditPercorso* ePercorsoBAK;
    QComboBox* cboModalitaFinestre;
    QCheckBox* chkToolbars;
    QPushButton* btnOK;
    QPushButton* btnAnnulla;

private:
    ElencoStampanti FStampanti;
    QString FServer;
    QString FPath;
    bool FConnessioneCambiata = false;
};
