#pragma once

#include "ZoomBase.h"

// The product's lookup windows, one catalogue per kind (the table number of the catalogue):
// 1 duties, 2 departments, 4 descriptions, 14 prescriptions, 15 limitations, 16 specialist exams,
// 17 chemical substances, 18 the current company's departments. Any other kind lists nothing and
// stays hidden.
class TfrmZoom : public TfrmZoomBASE {
    Q_OBJECT
public:
    explicit TfrmZoom(QWidget* parent = nullptr);

    QString NomeTabella() override { return {}; }
    void ApriArchivio(int Tipo) override;
};
