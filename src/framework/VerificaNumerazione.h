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
    // Whether the user has dragged the panel since it was made: its form stops placing it then.
    bool Trascinato() const { return FTrascinato; }
    int AltezzaChiusa() const { return FAltezzaChiusa; }
    int AltezzaAperta() const { return FAltezzaChiusa + 160; }

    QLabel* lblCaption = nullptr;
    QPlainTextEdit* MemoAiuto = nullptr;
    QToolButton* btnDettagliNumerazione = nullptr;
    QTreeWidget* lvNumerazione = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPoint FPresa;
    bool FTrascinato = false;
    int FAltezzaChiusa = 113;
};
