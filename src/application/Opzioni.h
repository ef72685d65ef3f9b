#pragma once

#include "OpzioniBase.h"

class LookupCombo;
class LookupComboBinder;
class QComboBox;
class QToolButton;

// The product's options: the practice's data and defaults in five sections before the framework's
// two. The lookups copy the texts of what is picked into the row (municipality, VAT code).
class TfrmOpzioni : public TfrmOpzioniBASE {
    Q_OBJECT
public:
    explicit TfrmOpzioni(QWidget* owner);

    void FormCreate() override;
    // The logo's ellipsis: only while the row is edited.
    void LogoButtonClick();
    // The ellipsis of "Percorso Fatture": a folder, only while the row is edited.
    void IB_Edit13ButtonClick();

    QWidget* pnlDatiAzienda;
    QWidget* pnlDatiContabilita;
    QWidget* pnlDatiSopralluoghi;
    QWidget* pnlDatiEsami;
    QWidget* pnlDatiProgramma;
    LookupCombo* LUComune;
    LookupCombo* LUCodiceIVA;
    LookupCombo* LUEsameAudio;
    LookupCombo* LUEsameSpiro;
    QLineEdit* Logo;
    QToolButton* btnLogo;
    QLineEdit* IB_Edit13;
    QToolButton* btnPercorsoFatture;
    QComboBox* cbSopralluogoPeriodicita;
    QComboBox* cbPeriodicitaAvviso;
    Dataset* Comuni;
    Dataset* EsamiAudio;
    Dataset* EsamiSpiro;
    Dataset* CodiciIVA;
};
