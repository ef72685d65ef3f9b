#pragma once

#include <QStringList>
#include <QTableView>

class TFoglioModello;

// A read-only spreadsheet grid addressed by (column, row) with one fixed title row, row 0, which
// stays in view while the rows scroll. Rows go by pairs in alternating bands; a whole row is
// selected. Cells hold texts only, kept as they were handed over: a matrix of hundreds of
// thousands of rows costs no object per cell.
class TGrigliaFoglio : public QTableView {
    Q_OBJECT
public:
    explicit TGrigliaFoglio(QWidget* parent = nullptr);

    // Counts include the title row.
    int ColCount() const;
    int RowCount() const;

    QString Cella(int Colonna, int Riga) const;
    // The titles and, under them, the rows of cells (one empty row when there are none); a row
    // shorter than the titles leaves the rest of its cells empty.
    void Carica(QStringList Titoli, QList<QStringList> Righe);
    // No titles and no rows; the rows it held, for the caller to free as it sees fit.
    QList<QStringList> Svuota();
    // Each column from the first on as wide as its widest text among the rows a screen shows and
    // an even sample of the others: measuring every row of a large matrix takes seconds.
    void AdattaColonne(int Prima);

    // The rows measured besides the screen's.
    static constexpr int RigheCampione = 1000;

private:
    TFoglioModello* FModello;
};
