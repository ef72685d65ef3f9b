#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

// The focus rules of a form's panels: told when the focus enters one of the form's panels and when
// it leaves one for another control of the same form. The rules may move the focus themselves: the
// focus changes they cause do not call them again, and the panel current afterwards is the one
// the focus ended in. The focus going to another window (a dialog, a lookup window, another form)
// leaves no panel: it comes back to where it was.
//
// The form keeps it as its last member, so that it goes before the members the rules read, while
// the form's controls, which still move the focus as they go, are there.
class TFuocoPannelli : public QObject {
public:
    // The panel that holds a control; null for none.
    using Pannello = std::function<QWidget*(QWidget* Controllo)>;
    using Ingresso = std::function<void(QWidget* Pannello)>;
    // False when the rule kept the focus in the panel it was leaving.
    using Uscita = std::function<bool(QWidget* Pannello)>;

    TFuocoPannelli(QWidget* Form, Pannello PannelloDi, Ingresso AlIngresso, Uscita AllUscita = {});

private:
    void Cambio(QWidget* Ora);

    QWidget* FForm;
    Pannello FPannelloDi;
    Ingresso FIngresso;
    Uscita FUscita;
    QPointer<QWidget> FPannello;
    bool FInRegola = false;
};
