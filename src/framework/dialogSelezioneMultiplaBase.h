#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>
#include <QVariant>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QVBoxLayout;
namespace Vcl { class Panel; }

// The check list in which the user picks the targets of an operation over several rows. A
// descendant reads its filter from the NAME=value lines it is given, fills CheckList (each item
// keeps its target's key as its object) and, when the user confirms, answers the keys of the
// ticked items in place of those lines.
class TdlgSelezioneMultiplaBASE : public QDialog {
    Q_OBJECT
public:
    // The actions of cboAzioni, by index.
    enum Azione { SelezionaTutto = 0, DeselezionaTutto = 1, InvertiSelezione = 2 };

    explicit TdlgSelezioneMultiplaBASE(QWidget* parent = nullptr);

    // The base has nothing to list.
    virtual bool Seleziona(QStringList& Parametri);

    // An unchecked item; a disabled one cannot be ticked, not even by the actions.
    QListWidgetItem* AggiungiElemento(const QString& Testo, const QVariant& Oggetto, bool Abilitato = true);
    static QVariant Oggetto(const QListWidgetItem* Item);
    // The ticked items, in list order.
    QList<QListWidgetItem*> Spuntati() const;

    QListWidget* CheckList;
    Vcl::Panel* Panel2;
    QVBoxLayout* RighePanel2; // the rows of Panel2; descendants add theirs
    QHBoxLayout* RigaAzioni;
    QLabel* lblAzioni;
    QComboBox* cboAzioni;
    QPushButton* btnProcedi;
    QPushButton* btnOK;
    QPushButton* btnAnnulla;

public slots:
    void btnProcediClick();

protected:
    // Steps of every descendant's Seleziona once CheckList is filled: nothing to list answers
    // false leaving Parametri alone; else Parametri is cleared and the dialog shown; true on OK.
    bool MostraSelezione(QStringList& Parametri);
    // Widens the dialog to what its rows of controls show.
    void AdattaLarghezza();
    // The value of the line NAME=value whose name matches without regard to case; empty if none.
    static QString Valore(const QStringList& Parametri, const QString& Nome);

private:
    void createControls();
    void layoutControls();
    void connectSignals();
};
