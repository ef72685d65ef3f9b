#pragma once

#include "ZoomBase.h"

// The product's lookup windows, one catalogue per kind (the catalogue's TTabella number): duties,
// departments, descriptions, prescriptions, limitations, specialist exams, chemical substances and
// the current company's departments. Any other kind lists nothing and stays hidden.
class TfrmZoom : public TfrmZoomBASE {
    Q_OBJECT
public:
    explicit TfrmZoom(QWidget* parent = nullptr);

    QString NomeTabella() override { return {}; }
    void ApriArchivio(int Tipo) override;
};
