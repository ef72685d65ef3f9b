#pragma once

#include <QDialog>
#include <QString>

class QKeyEvent;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class TKXCaptionPanel;
namespace Vcl { class Panel; }

// One item of the records clipboard: the table number of the copied records (-1 for none), how
// many (1 one record, -1 every record matching the key lines), its caption and its key lines
// NAME=value.
struct TAppunto {
    int Tabella = -1;
    int Quantita = -1;
    QString Descrizione = "<senza nome>";
    QString Dati = "<vuoto>";
};

// "Gestore appunti": the records copied from one archive form, to be dragged onto the grid of
// another. It stays on top and lives as long as the main window; closing only hides it. An item
// dragged from ListView starts a QDrag whose source() is ListView; the grid that receives it takes
// the list's selected item and its TAppunto.
class TfrmClipboardBASE : public QDialog {
    Q_OBJECT
public:
    explicit TfrmClipboardBASE(QWidget* owner = nullptr);

    // Adds an item captioned Descrizione with the four values as given; always true.
    bool AggiungiAppunto(int Tabella, int Quantita, const QString& Descrizione, const QString& Dati);
    // The item must be one of ListView's.
    const TAppunto& AppuntoDiElemento(const QListWidgetItem* Item) const;

    TKXCaptionPanel* pnlElenco;
    QListWidget* ListView;
    Vcl::Panel* pnlBottom;
    QPushButton* btnElimina;

public slots:
    void btnEliminaClick();

protected:
    // Esc is "Elimina", as in the original; it does not close the window.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void createControls();
    void layoutControls();
    void connectSignals();
};
