#pragma once

#include "FunzioniBase.h"
#include "VoceMenu.h"

#include <QHash>
#include <QWidget>

class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TKXCaptionPanel;

// The program's notices as a tree: a notice may check itself (giving its state) and may offer a
// way to resolve it. A node without a title is a group heading, never checked nor counted. The main
// window embeds it in the panel that its "Avvisi" button drops down and shows the open ones' count.
class TfrmAvvisi : public QWidget {
    Q_OBJECT
public:
    explicit TfrmAvvisi(QWidget* parent = nullptr);

    // A node with its notice under the parent (nullptr: at the top).
    QTreeWidgetItem* Aggiungi(QTreeWidgetItem* Padre, const QString& Testo, const TAvviso& Avviso);
    const TAvviso* Avviso(const QTreeWidgetItem* Nodo) const;

    // Nodes with a title in state 0, 2 or 3.
    int ContaAperti() const;
    // nullptr checks every node in order; a node with a check method takes its state and picture.
    void Verifica(QTreeWidgetItem* Nodo);
    void Aggiorna() { Verifica(nullptr); }
    // Calls the node's resolve method unless it is resolved (state 1) or has none.
    void Risolvi(QTreeWidgetItem* Nodo);
    void EspandiPrimo();
    void Svuota();

    // The caption panel's button hides the panel that holds the form; "Risolvi selezionato" (and a
    // double click) resolves the selected node; "Aggiorna" checks them all.
    void KXpnlAvvisiBtnClick(QObject* Sender);

    TKXCaptionPanel* KXpnlAvvisi;
    QTreeWidget* tvAvvisi;
    QPushButton* btnAggiornaAvvisi;
    QPushButton* btnRisolviAvviso;
    QWidget* pnlInfoAvviso;
    QPlainTextEdit* MemoInfo;
    TImageList ImageListAvvisi;

signals:
    // After every check of a node.
    void OnCambio(QObject* Sender);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void tvAvvisiChange();
    void Disegna(QTreeWidgetItem* Nodo);

    QHash<const QTreeWidgetItem*, TAvviso> FAvvisi;
};
