#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

// A path typed or chosen with the ellipsis button beside it: a file from an open dialog, or a
// folder from the folder dialog. With AccettaFile a file dropped on it gives its path.
class TEditPercorso : public QWidget {
    Q_OBJECT
public:
    enum TTipo { File, Cartella };

    TEditPercorso(TTipo Tipo, const QString& Titolo, QWidget* parent = nullptr);

    QString Text() const;
    void SetText(const QString& testo);
    // The dialog's filter (file edits only) and its folder when the edit is empty.
    void SetFiltro(const QString& filtro) { FFiltro = filtro; }
    void SetCartellaIniziale(const QString& cartella) { FCartellaIniziale = cartella; }
    void SetAccettaFile(bool accetta);

    QLineEdit* Edit;
    QToolButton* Pulsante;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void Scegli();

    TTipo FTipo;
    QString FTitolo;
    QString FFiltro;
    QString FCartellaIniziale;
};
