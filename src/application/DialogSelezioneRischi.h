#pragma once

#include "dialogSelezioneMultiplaBase.h"

class Dataset;
class DbTransaction;

// The risks of the catalogue, to add an exam to. Seleziona needs no filter line and answers the
// code of each ticked risk.
class TdlgSelezioneRischi : public TdlgSelezioneMultiplaBASE {
    Q_OBJECT
public:
    explicit TdlgSelezioneRischi(QWidget* parent = nullptr);

    bool Seleziona(QStringList& Parametri) override;

    DbTransaction* Tran = nullptr;
    Dataset* Query;
};
