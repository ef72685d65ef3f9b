#pragma once

#include "WizardInserimentoRapidoBase.h"

#include <QMap>

class Dataset;

// The product's quick insert: fourteen catalogues by their TTabella numbers (duties, departments,
// municipalities, descriptions, risks, activities, exams, visit prescriptions and limitations,
// specialist exams, chemical substances, vaccines, payment terms, VAT codes). A new municipality or
// chemical substance is announced to the open forms.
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
