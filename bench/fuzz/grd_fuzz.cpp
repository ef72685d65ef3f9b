// The grid layout reader on any bytes: a layout either applies or leaves the grid as designed, and
// what a grid saves loads back to the same columns and widths.
#include "FuzzMain.h"

#include "GestioneGriglie.h"
#include "core/ScriptedUi.h"
#include "db/DataSource.h"
#include "db/MemDataset.h"
#include "db/ui/DatasetModel.h"
#include "db/ui/DbGrid.h"

#include <QHeaderView>

namespace {

// Lists the columns that are not hidden, in the order the header shows them, as "NAME=width", with
// "?" where no field backs a column.
QStringList shown(const DbGrid& grid)
{
    QStringList result;
    const QHeaderView* header = grid.horizontalHeader();
    for (int v = 0; v < header->count(); ++v) {
        // logicalIndex maps each on-screen position to its model column, so a moved column changes
        // the order of the list.
        const int c = header->logicalIndex(v);
        const Field* f = grid.datasetModel()->fieldAt(c);
        if (!grid.isColumnHidden(c))
            result << QStringLiteral("%1=%2").arg(f ? f->name() : QStringLiteral("?")).arg(grid.columnWidth(c));
    }
    return result;
}

// A one-record dataset of three fields, with the grid designed to show two of them; ds is declared
// before source, which is built from its address.
struct Grid {
    MemDataset ds;
    DataSource source{&ds};
    DbGrid grid;

    Grid()
    {
        for (const char* name : {"CODICE", "COGNOME", "CITTA"})
            ds.defineField(QString::fromLatin1(name), FieldType::String, 20);
        ds.open();
        ds.appendRecord({QStringLiteral("1"), QStringLiteral("D'Angelò"), QStringLiteral("Forlì")});
        grid.setDataSource(&source);
        grid.datasetModel()->setColumns({QStringLiteral("CODICE"), QStringLiteral("COGNOME")});
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static ScriptedUi ui;
    ImpostaCartellaGriglie(fuzz::folder());
    fuzz::writeFile(QStringLiteral("fuzz.grd"), fuzz::bytes(data, size));

    Grid first;
    CaricaGriglia(first.grid, QStringLiteral("fuzz.grd"));
    const QStringList loaded = shown(first.grid);
    // When the save fails, there is no round trip to check.
    if (!SalvaGriglia(first.grid, QStringLiteral("saved.grd")))
        return 0;
    // A fresh grid, so the second load starts from the design rather than from the first load's
    // layout.
    Grid second;
    CaricaGriglia(second.grid, QStringLiteral("saved.grd"));
    fuzz::check(shown(second.grid) == loaded, "a saved layout loads back the same");
    return 0;
}
