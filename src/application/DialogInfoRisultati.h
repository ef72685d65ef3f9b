#pragma once

#include "dialogInfoRisultatiBase.h"

// The product's results dialog of the operations over several targets.
class TdlgInfoRisultati : public TdlgInfoRisultatiBASE {
    Q_OBJECT
public:
    explicit TdlgInfoRisultati(QWidget* parent = nullptr);
};
