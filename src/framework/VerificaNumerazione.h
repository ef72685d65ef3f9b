#pragma once

#include <QFrame>
#include <QString>
#include <QVariantMap>

class DbTransaction;
class QLabel;
class QPlainTextEdit;
class QToolButton;
class QTreeWidget;

// A small floating panel a form places over itself to warn that a progressive numbering has gaps.
// Given a table, its integer numbering column and a condition, Verifica lists every number from
// the start to the highest stored one as present (n=OK) or missing (n=NO), one a line, and shows
// the panel only while a number is missing; "Dettagli >>" unfolds the list. The user may drag the
// panel by its caption inside its form.
//
// The stored numbers are read once and the gaps found in memory, so a mistyped huge number costs
// no query per number; the list stops at the MassimoMancanti-th missing number and AltriMancanti
// tells how many more are missing.
//
// The explanation shows whole in the fonts at hand: the memo is as high as its text needs, and the
// panel, folded or unfolded, that much higher than its 113 and 273 pixels.
//
// Unfolded, the list stands at the left of the explanation, which keeps its place at the right
// edge: so the details button stays under the pointer, and a form that gives the panel a band
// beside its row count needs little more height for the list. Where the width is too little for
// that, the list goes under the explanation. The form tells the size it can give.
class TVerificaNumerazione : public QFrame {
    Q_OBJECT
public:
    static constexpr int MassimoMancanti = 1000;

    explicit TVerificaNumerazione(QWidget* parent = nullptr);

    // What is checked: the condition follows the table name (normally a WHERE clause, its values
    // as :NAME parameters of Parametri; it may be empty).
    DbTransaction* Transazione = nullptr;
    QString Tabella;
    QString Campo;
    QString Condizione;
    QVariantMap Parametri;
    // Above 0: the check starts at the lowest stored number; otherwise at 1.
    int DalMinimo = 0;
    // The last check's list, and the missing numbers left out of it.
    QString Risultato;
    qint64 AltriMancanti = 0;

    void ElencoNumeri(QString& Lista);
    void Verifica();
    // Folds or unfolds the panel and refills the list.
    void CommutaDettagli();
    bool Aperto() const { return FAperto; }
    // The room given unfolded, taken at once while unfolded: at least the narrowest list beside the
    // explanation, as wide as given (up to the widest) and as high (between the folded height and
    // what it asks); narrower, the list under the explanation at its own size.
    void DimensioneAperta(int Larghezza, int Altezza);
    // Whether the user has dragged the panel since it was made: its form stops placing it then.
    bool Trascinato() const { return FTrascinato; }
    int AltezzaChiusa() const { return FAltezzaChiusa; }
    static constexpr int LarghezzaChiusa = 377;
    static constexpr int LarghezzaMassimaAperta = LarghezzaChiusa + 369;
    static constexpr int LarghezzaMinimaAperta = LarghezzaChiusa + 160;
    // The height it asks unfolded in that width: beside the explanation the list wants 80 pixels
    // more than the folded panel, under it 160.
    int AltezzaAperta(int Larghezza = LarghezzaChiusa) const
    {
        return FAltezzaChiusa + (Larghezza >= LarghezzaMinimaAperta ? 80 : 160);
    }

    QLabel* lblCaption = nullptr;
    QPlainTextEdit* MemoAiuto = nullptr;
    QToolButton* btnDettagliNumerazione = nullptr;
    QTreeWidget* lvNumerazione = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The panel at that size, its right edge where it was, inside its parent.
    void Ridimensiona(const QSize& Dimensione);

    QPoint FPresa;
    bool FTrascinato = false;
    bool FAperto = false;
    int FAltezzaChiusa = 113;
    QSize FDimensioneAperta;
};
