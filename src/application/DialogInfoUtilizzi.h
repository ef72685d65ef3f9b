#pragma once

#include "InfoBase.h"

class Dataset;

// "Utilizzi registrazione": where a record is used, as its caller's query lists it.
class TdlgInfoUtilizzi : public TfrmInfoBASE {
    Q_OBJECT
public:
    explicit TdlgInfoUtilizzi(QWidget* parent = nullptr);

    QString CampoRicercaLike() override { return QStringLiteral("DESCRIZIONE"); }
    bool MostraDettagli() override { return false; }
    QString NomeTabella() override { return {}; }

    // Shows the rows of Query modally; answers the modal result.
    int MostraUtilizzi(Dataset* Query);
};
