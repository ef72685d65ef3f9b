#pragma once

#include <QDialog>

class QPushButton;
class TEditExt;
class TEditPercorso;

// Strumenti.INI in the program folder: the five user tools of the tools menu, a caption
// (eNomeN_Text, "< vuoto >" when missing) and the program, folder or document each opens
// (FileNameEditN_Text).
namespace StrumentiUtente {
inline constexpr int Numero = 5;
inline constexpr const char* Vuoto = "< vuoto >";
QString NomeFile();
QString Sezione();
QString ChiaveNome(int n);
QString ChiavePercorso(int n);
// Opens tool n's path: a folder in the file manager, a program started with no arguments (never
// through a shell), any other file with its associated program. An empty slot does nothing; a path
// that does not exist is reported.
void Avvia(int n);
} // namespace StrumentiUtente

// "Configurazione strumenti esterni": edits the five user tools.
class TfrmStrumenti : public QDialog {
    Q_OBJECT
public:
    explicit TfrmStrumenti(QWidget* parent = nullptr);

    void FormCreate();
    // Writes all ten keys; false (reported) when the file cannot be written.
    bool btnOKClick();

    TEditExt* eNome[StrumentiUtente::Numero];
    TEditPercorso* FilenameEdit[StrumentiUtente::Numero];
    QPushButton* btnOK;
    QPushButton* btnAnnulla;
};
