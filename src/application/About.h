#pragma once

#include "AboutBase.h"

#include <QPointer>

// The product's splash: runs the start-up actions once it has faded in.
class TfrmAbout : public TfrmAboutBASE {
    Q_OBJECT
public:
    explicit TfrmAbout(QWidget* parent = nullptr);

    // Shows the splash modally with a progress of four steps, one per action, and releases it;
    // answers QDialog::Accepted once it has faded out and closed.
    static int MostraAvvio();

    void Inizializza() override;
};

// The splash is shown from a local reference, so this stays nullptr; it clears itself when the
// form is destroyed.
extern QPointer<TfrmAbout> frmAbout;
