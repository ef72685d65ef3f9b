/*
 * Tracks which panel of a form holds the focus through the application's focus changes, calling
 * the exit rule of the panel left and the entry rule of the panel entered.
 */
#include "FuocoPannelli.h"

#include <QApplication>
#include <QScopedValueRollback>
#include <QWidget>

TFuocoPannelli::TFuocoPannelli(QWidget* Form, Pannello PannelloDi, Ingresso AlIngresso, Uscita AllUscita)
    : FForm(Form), FPannelloDi(std::move(PannelloDi)), FIngresso(std::move(AlIngresso)),
      FUscita(std::move(AllUscita))
{
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* ora) { Cambio(ora); });
}

void TFuocoPannelli::Cambio(QWidget* Ora)
{
    // Changes the rules cause, a null focus and a focus in another window are ignored, so the
    // current panel outlasts a dialog.
    if (FInRegola || !Ora || !FForm->isAncestorOf(Ora))
        return;
    QWidget* pannello = FPannelloDi(Ora);
    if (pannello == FPannello)
        return;
    const QScopedValueRollback<bool> inRegola(FInRegola, true);
    const QPointer<QWidget> prima = FPannello;
    FPannello = pannello;
    if ((!prima || !FUscita || FUscita(prima)) && pannello && FIngresso)
        FIngresso(pannello);
    // Where the rules left the focus; the form's own record of it may lag behind.
    QWidget* dopo = QApplication::focusWidget();
    FPannello = dopo && FForm->isAncestorOf(dopo) ? FPannelloDi(dopo) : pannello;
}
