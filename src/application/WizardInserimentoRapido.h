#pragma once

#include "WizardInserimentoRapidoBase.h"

#include <QMap>

class Dataset;

// The product's quick insert: fourteen catalogues by their table numbers (1 duties, 2
// departments, 3 municipalities, 4 descriptions, 6 risks, 7 activities, 9 exams, 14 visit
// prescriptions, 15 visit limitations, 16 specialist exams, 17 chemical substances, 22 vaccines,
// 26 payment terms, 28 VAT codes). A new municipality or chemical substance is announced to the
// open forms.
class TfrmWizardInserimentoRapido : public TfrmWizardInserimentoRapidoBASE {
    Q_OBJECT
public:
    explicit TfrmWizardInserimentoRapido(QWidget* parent = nullptr);

    // The catalogue's query of a kind; nullptr for a kind outside the table.
    Dataset* Query(int Tipo) const { return FQuery.value(Tipo); }

protected:
    void ImpostaTipo(int Tipo) override;

private:
    QMap<int, Dataset*> FQuery;
};
