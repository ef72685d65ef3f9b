#pragma once

#include "StampaAnagraficaBase.h"

// The product's print confirmation: the framework's with its own caption.
class TfrmStampaAnagrafica : public TfrmStampaAnagraficaBASE {
    Q_OBJECT
public:
    explicit TfrmStampaAnagrafica(QWidget* parent = nullptr) : TfrmStampaAnagraficaBASE(parent)
    {
        setObjectName(QStringLiteral("frmStampaAnagrafica"));
        setWindowTitle(QStringLiteral("Stampa anagrafica"));
    }
};
