#pragma once

#include "Base.h"

class QCheckBox;
class QLineEdit;
class TKXCaptionPanel;

// "Archivio Operatori": the program's operators with their login, password and the menu groups
// they may use. The password follows the digest rule (ParolaChiave): it is never shown, ordered,
// searched or listed. A post refreshes the main window's operators and broadcasts nothing.
class TfrmOperatoriBASE : public TfrmBase {
    Q_OBJECT
public:
    explicit TfrmOperatoriBASE(QWidget* parent = nullptr);

    void FormCreate() override;
    QWidget* PrimoControllo() override;
    QString NomeFileGriglia() override { return QStringLiteral("Operatori.grd"); }
    QString NomeTabella() override { return QStringLiteral("OPERATORI"); }
    void QueryAfterPost(DatasetState Stato) override;

    QLineEdit* IB_Edit1;
    QCheckBox* IB_CheckBox1;
    QLineEdit* IB_Edit2;
    QLineEdit* IB_Edit3;
    QCheckBox* IB_CheckBox2;
    TKXCaptionPanel* pnlModuli;
    QCheckBox* IB_CheckBox3;
    QCheckBox* IB_CheckBox4;

protected:
    // A rights check box in "Moduli abilitati".
    QCheckBox* AggiungiModulo(const char* Nome, const QString& Testo, const char* Campo);

private:
    QWidget* FModuli;
};
