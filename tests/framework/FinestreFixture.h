#pragma once

#include <QMdiArea>
#include <QWidget>

#include "ModalAndMDIForm.h"
#include "core/Vcl.h"

// A main window with what the window modes use: the MDI area and the work panel "pnlModal".
struct TestMaster {
    QWidget window;
    QMdiArea* mdiArea = new QMdiArea(&window);
    Vcl::Panel* pnlModal = new Vcl::Panel(&window);

    TestMaster()
    {
        window.setGeometry(50, 50, 1000, 700);
        mdiArea->setGeometry(0, 0, 1000, 700);
        pnlModal->setObjectName(QStringLiteral("pnlModal"));
        pnlModal->SetBevelOuter(Vcl::bvNone);
        pnlModal->setGeometry(0, 0, 900, 650);
    }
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
