#pragma once

#include <QLabel>
#include <QPixmap>

#include <cstdint>

class QMdiArea;
class QObject;
class QWidget;

// How an archive form sits in the main window, by window mode (TParametriProgramma::ModalitaFinestre):
//   0  fixed-size borderless MDI sub-window        3  the same with the framework title bar
//   1  sizeable MDI sub-window with its caption    4  the same with the framework title bar
//   2  embedded, filling the work panel pnlModal   5  the same with the framework title bar
// Any other value only lays the form out again. Without a main window the form stays a window of
// its own, with the same frame.
void ImpostaModalitaFinestra(QWidget* Form, std::uint8_t Modalita);
// The due-events window: an MDI sub-window, or a window of its own in modes 2 and 5; never
// embedded in pnlModal.
void ImpostaModalitaFinestraEventi(QWidget* Form, std::uint8_t Modalita);
// The framework title bar "pnlTop" at the top of the form: icon "Icona", caption "CaptionIcona",
// "btnEsci" and the "VRKFormCaption" that drags the form by it. Built once per form.
void CreaBarraTitolo(QWidget* Form);
// "Esci" of the title bar: closes the form that holds Sender, through the form's own close handling.
void ChiudiFormTitolo(QObject* Sender);

// What carries an archive form's frame: its MDI sub-window, else the form itself.
QWidget* CorniceForm(QWidget* Form);
// The form and its frame larger by these pixels (smaller when negative), a fixed one staying fixed,
// a sub-window within its area; an embedded form fills its panel. False when the form keeps its
// size for now: embedded, maximised or minimised.
bool IngrandisciForm(QWidget* Form, int Larghezza, int Altezza);
// The form in front of the others, restored when it was minimised.
void PortaAvantiForm(QWidget* Form);
// The tab strip's and the "Finestre" menu's commands. An embedded form has no frame of its own:
// minimised it is hidden (its tab brings it back); maximised it comes in front, filling the panel.
void MinimizzaForm(QWidget* Form);
void MassimizzaForm(QWidget* Form);

// "Finestre" -> "Sistema" and "In cascata" over the shown, not minimised sub-windows of the area.
// Both keep every window inside the area; "Sistema" never makes a window smaller than it can be.
void AffiancaFinestre(QMdiArea* Area);
void FinestreInCascata(QMdiArea* Area);

// The caption and the icon of the title bar. They take no mouse input of their own: presses on
// them reach the bar, so the form is dragged (and maximised or restored by a double click) from
// them as from the bar. They keep their looks while so disabled.
class TTitleLabel : public QLabel {
    Q_OBJECT
public:
    explicit TTitleLabel(QWidget* parent = nullptr);
};

class TTitleImage : public QWidget {
    Q_OBJECT
public:
    explicit TTitleImage(QWidget* parent = nullptr);

    QPixmap Picture() const { return picture_; }
    void SetPicture(const QPixmap& picture);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap picture_;
};
