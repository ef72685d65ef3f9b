#pragma once

#include <QWidget>

// What a form does once its close has been agreed (the close notification may change it).
enum TCloseAction { caNone, caHide, caFree };

// The common ancestor of the archive, list, lookup and statistics forms. A form is built as a
// hidden window of its own until it is opened; the window mode (GestioneFinestre) then places it in
// the main window. Left a window, a modal or stand-alone form is centred on its screen when first
// shown. Closing asks FormCloseQuery, then FormClose with the action the form is to take (hide,
// unless an MDI-child instance, which is freed).
class TModalAndMDIForm : public QWidget {
    Q_OBJECT
public:
    explicit TModalAndMDIForm(QWidget* parent = nullptr);

    // The form's own close question, as closing it asks; false keeps the form as it is.
    bool ConfermaChiusura() { return FormCloseQuery(); }

protected:
    // False keeps the form open.
    virtual bool FormCloseQuery() { return true; }
    virtual void FormClose(TCloseAction& Action) { Q_UNUSED(Action); }

    // For the first destructor of a form: its components and the application keep signalling while
    // the form's parts are destroyed, so from then on nothing they send reaches the form.
    void Scollega();

    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

    // True: the instance behaves as an MDI child (placed by the MDI area, freed when closed).
    bool FIsMDIChild = false;

private:
    void DoClose(TCloseAction& Action);
    void CentraSulloSchermo();

    bool mostrato_ = false;
};
