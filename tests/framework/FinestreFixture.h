#pragma once

#include <QMdiArea>
#include <QWidget>

#include "MasterProva.h"
#include "ModalAndMDIForm.h"

// The framework's main window, shown without its start (settings, connection, login): only its
// layout is wanted here.
class MasterSenzaAvvio : public TMasterProva {
protected:
    void showEvent(QShowEvent* event) override { QMainWindow::showEvent(event); }
};

// The main window, not connected: what the window modes use is its MDI area and its work panel.
struct TestMaster {
    MasterSenzaAvvio window;
    QMdiArea* mdiArea = window.MDIArea;
    QWidget* pnlModal = window.pnlModal;

    TestMaster() { window.setGeometry(50, 50, 1000, 700); }
};

// A form that may refuse its close and chooses its close action.
class TestForm : public TModalAndMDIForm {
public:
    bool permetti = true;
    TCloseAction azione = caHide;
    int chiusure = 0;

    TestForm()
    {
        setWindowTitle(QStringLiteral("Prova"));
        resize(600, 400);
    }

protected:
    bool FormCloseQuery() override { return permetti; }
    void FormClose(TCloseAction& Action) override
    {
        ++chiusure;
        Action = azione;
    }
};
