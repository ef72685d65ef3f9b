#pragma once

#include <QMdiArea>
#include <QWidget>

#include "MasterBase.h"
#include "ModalAndMDIForm.h"

// The framework's main window with no product behind its hooks.
class MasterSenzaProdotto : public TfrmMasterBASE {
public:
    int GetNumeroTabella(const QString&) override { return 0; }
    TClasseForm ClasseOpzioni() override { return {}; }
    TClasseForm ClasseSelezioneAziendaAnno() override { return {}; }
    TClasseForm ClasseSelezioneAnno() override { return {}; }
    TClasseForm ClasseSelezioneAzienda() override { return {}; }
    TClasseForm ClasseMenu() override { return {}; }
    TClasseForm ClassePrimoAvvio() override { return {}; }
    TClasseForm ClasseSelezioneUtente() override { return {}; }
    TClasseForm ClasseStampaAnagrafica() override { return {}; }
    QWidget* GetFormAbout() override { return nullptr; }
    TClasseForm ClasseZoom() override { return {}; }
    TClasseForm ClasseOperatori() override { return {}; }
    QWidget* GetFormFastReport() override { return nullptr; }
    QWidget* GetFormRTFReport() override { return nullptr; }
    QString GetTitolo() override { return QStringLiteral("Prova"); }
    int GetCodiceProgramma() override { return 0; }
    QString GetNomeProgramma() override { return QStringLiteral("Prova"); }
    QString GetVersione() override { return QStringLiteral("0"); }
    QString GetFileHelp() override { return QString(); }

protected:
    // Shown without its start (settings, connection, login): only its layout is wanted here.
    void showEvent(QShowEvent* event) override { QMainWindow::showEvent(event); }
};

// The main window, not connected: what the window modes use is its MDI area and its work panel.
struct TestMaster {
    MasterSenzaProdotto window;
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
