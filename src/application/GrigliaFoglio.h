#pragma once

#include <QTableWidget>

// A read-only spreadsheet grid addressed by (column, row) with one fixed title row, row 0, which
// stays in view while the rows scroll. Rows go by pairs in alternating bands; a whole row is
// selected. Cells hold texts only.
class TGrigliaFoglio : public QTableWidget {
    Q_OBJECT
public:
    explicit TGrigliaFoglio(QWidget* parent = nullptr);

    // Counts include the title row.
    int ColCount() const { return columnCount(); }
    int RowCount() const { return rowCount() + 1; }

    QString Cella(int Colonna, int Riga) const;
    // The titles and, under them, the rows of cells (one empty row when there are none); a row
    // shorter than the titles leaves the rest of its cells empty.
    void Carica(const QStringList& Titoli, const QList<QStringList>& Righe);
    // Each column from the first on as wide as its widest text.
    void AdattaColonne(int Prima);
};
