#pragma once

#include <functional>

class QBoxLayout;
class QDialog;
class QPushButton;

// OK and "Annulla" at the bottom of a settings dialog: OK closes it only when Conferma answers
// true (what was typed stays when it could not be stored); "Annulla" closes it unchanged.
void AggiungiOkAnnulla(QDialog& Dialogo, QBoxLayout& Layout, std::function<bool()> Conferma, QPushButton*& btnOK,
                       QPushButton*& btnAnnulla);
