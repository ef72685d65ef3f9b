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
    void SetColCount(int Colonne) { setColumnCount(Colonne); }
    int RowCount() const { return rowCount() + 1; }
    void SetRowCount(int Righe) { setRowCount(qMax(Righe, 1) - 1); }

    QString Cella(int Colonna, int Riga) const;
    void ImpostaCella(int Colonna, int Riga, const QString& Testo);
    // Every cell empty, the titles included; the sizes stay.
    void Svuota();
    // Each column from the first on as wide as its widest text.
    void AdattaColonne(int Prima);
};
