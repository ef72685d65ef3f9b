#pragma once

#include <QList>
#include <QObject>

#include <functional>

class QWidget;

// The first control inside Contenitore, in tab order, that can take the focus now (and that
// Ammesso admits, when given).
QWidget* PrimoControlloDi(QWidget* Contenitore, const std::function<bool(const QWidget*)>& Ammesso = {});

// Puts the controls of Form in tab order as its page is read: top to bottom and left to right as
// its layouts place them (a column of groups beside another is read one column after the other),
// whatever the order they were created in.
void OrdinaComeLetto(QWidget* Form);

// Enter moves to the next control of a form and Shift+Enter to the previous one (tab stops
// respected, in the order the form is read: the tab order is put so each time the form shows), except in the controls the form lists, where Enter keeps its own meaning, and in a
// memo being written, where Shift+Enter (like Ctrl+Enter) is the memo's line break. A key is
// taken by the nearest such form around the focused control, so a form embedded in another's side
// panel keeps its own keys.
class TTastoInvio : public QObject {
    Q_OBJECT
public:
    using Eccezioni = std::function<QList<QWidget*>()>;

    // Becomes a child of Form; Enter is seen before any control of the form takes it.
    TTastoInvio(QWidget* Form, Eccezioni SenzaInvio);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Sposta(QWidget* controllo, bool avanti);

    QWidget* FForm;
    Eccezioni FSenzaInvio;
    bool FDaOrdinare = false; // a walk is queued
};
