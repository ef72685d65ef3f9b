#pragma once

#include "ElencoCore.h"

// The read-only list dialog: rows searched and browsed, never edited, in an ordinary tool window
// that takes part in no change broadcast. The caller creates it, runs FormCreate, gives Ds its
// data set and shows it (usually with ShowModal); the caller frees it.
class TfrmInfoBASE : public TfrmElencoCore {
    Q_OBJECT
public:
    explicit TfrmInfoBASE(QWidget* parent = nullptr);

    virtual void DopoCreazione() {}
};
