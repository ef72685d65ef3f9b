#pragma once

#include "Base.h"

class LookupCombo;
class LookupComboBinder;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

// "Archivio Reparti aziendali": the departments of the current company, each one of the REPARTI
// catalogue with short notes. A department is picked in the lookup, added with the quick insert,
// or dragged in from the departments' lookup window ("Importa" brings it forward).
class TfrmRepartiAzienda : public TfrmBase {
    Q_OBJECT
public:
    explicit TfrmRepartiAzienda(QWidget* parent = nullptr);

    void FormCreate() override;
    QWidget* PrimoControllo() override;
    QString NomeFileGriglia() override { return QStringLiteral("AziendeReparti.grd"); }
    QString NomeTabella() override { return QStringLiteral("AZIENDE_REPARTI"); }

    void btnNuovoRepartoClick(QObject* Sender);
    // The dragged object (a drop event's source): only a grid of the departments' lookup window
    // (TTabella::Reparti) is accepted. A drop starts a new row with its current department.
    bool pnlDatiDragOver(QObject* Source) const;
    void pnlDatiDragDrop(QObject* Source);

    Dataset* Reparti = nullptr;
    DataSource* DsReparti = nullptr;
    LookupCombo* LUReparto = nullptr;
    LookupComboBinder* LURepartoBinder = nullptr;
    QToolButton* btnNuovoReparto = nullptr;
    QToolButton* btnImporta = nullptr;
    QLineEdit* IB_Edit17 = nullptr;
    QPlainTextEdit* IB_Memo3 = nullptr;
};

// Moves the form to the company's department; a missing one beeps. Refused with a warning while
// the form is changing a record.
void PosizionaReparto(TfrmRepartiAzienda* Form, const QString& Sigla, int Reparto);
