/*
 * Loads and saves the column arrangement of a DbGrid as a small text file, and gives grids striped
 * rows. CaricaGriglia reads the file, has LeggiColonne turn it into field names and widths,
 * refuses a layout that matches none of the open dataset's fields, then sets the model's columns
 * and the given widths. SalvaGriglia walks the header in visual order, writing each shown column,
 * and replaces the file through QSaveFile. The folder is a module-wide value set by
 * ImpostaCartellaGriglie, and PercorsoGriglia creates it before each read or write.
 */
#include "GestioneGriglie.h"

#include "core/Paths.h"
#include "core/UiServices.h"
#include "core/Vcl.h"
#include "db/AbstractDataset.h"
#include "db/ui/DatasetModel.h"
#include "db/ui/DbGrid.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QSaveFile>

#include <optional>

namespace {

// Empty until ImpostaCartellaGriglie sets it; CartellaGriglie reads empty as the default folder.
QString& cartella()
{
    static QString folder;
    return folder;
}

// The layout file's path; the folder is made when missing, as on a first run.
QString PercorsoGriglia(const QString& nomeFile)
{
    const QString folder = CartellaGriglie();
    // The result is not checked: a folder that cannot be made shows up as the file failing to
    // open.
    QDir().mkpath(folder);
    return Paths::resolve(folder, nomeFile);
}

// One line of the layout file.
struct Colonna {
    QString campo;
    int larghezza = 0; // 0: the grid's own
};

// A width above this rejects the whole file, not just its line.
constexpr int kLarghezzaMassima = 10000;

// nullopt for a file that does not read as a layout.
std::optional<QList<Colonna>> LeggiColonne(const QByteArray& testo)
{
    QList<Colonna> colonne;
    for (const QByteArray& raw : testo.split('\n')) {
        // trimmed() also drops a trailing '\r', so "NOME=120\r\n" reads as "NOME=120".
        const QString riga = QString::fromUtf8(raw).trimmed();
        if (riga.isEmpty())
            continue;
        // -1 when there is no '='; left(-1) then keeps the whole line as the field name and the
        // width stays 0.
        const qsizetype uguale = riga.indexOf(QLatin1Char('='));
        Colonna c;
        c.campo = riga.left(uguale).trimmed();
        // "=120" has an empty name; invalid UTF-8 decodes to U+FFFD. Either way the file is not a
        // layout.
        if (c.campo.isEmpty() || c.campo.contains(QChar::ReplacementCharacter))
            return std::nullopt;
        if (uguale >= 0) {
            bool ok = false;
            c.larghezza = riga.mid(uguale + 1).trimmed().toInt(&ok);
            // "abc", "0", "-5" and "10001" all reject the file.
            if (!ok || c.larghezza <= 0 || c.larghezza > kLarghezzaMassima)
                return std::nullopt;
        }
        colonne.append(c);
    }
    // A file of only blank lines gives an empty list, which CaricaGriglia refuses like nullopt.
    return colonne;
}

} // namespace

void ImpostaCartellaGriglie(const QString& Cartella)
{
    cartella() = Paths::fromStored(Cartella);
}

QString CartellaGriglie()
{
    return cartella().isEmpty() ? Paths::subfolder(Paths::Subfolder::Griglie) : cartella();
}

void CaricaGriglia(DbGrid& Griglia, const QString& NomeFile)
{
    const QString path = PercorsoGriglia(NomeFile);
    DatasetModel* model = Griglia.datasetModel();
    QFile file(path);
    if (!model || !file.open(QIODevice::ReadOnly))
        return;
    const std::optional<QList<Colonna>> colonne = LeggiColonne(file.readAll());
    if (!colonne || colonne->isEmpty())
        return;

    QStringList campi;
    // One field the dataset knows is enough to apply the layout.
    bool noto = false;
    const AbstractDataset* ds = model->dataset();
    for (const Colonna& c : *colonne) {
        campi.append(c.campo);
        noto = noto || (ds && ds->findField(c.campo));
    }
    // A query that no longer has any of the columns would leave an empty grid.
    if (ds && ds->fieldCount() > 0 && !noto)
        return;

    // The columns are set first, because the widths below are found by the model's column index.
    model->setColumns(campi);
    for (const Colonna& c : *colonne) {
        if (c.larghezza <= 0)
            continue;
        // Matched without regard to case, so every model column with that name takes the width.
        for (int column = 0; column < model->columnCount(); ++column)
            if (const Field* f = model->fieldAt(column); f && f->name().compare(c.campo, Qt::CaseInsensitive) == 0)
                Griglia.setColumnWidth(column, c.larghezza);
    }
}

bool SalvaGriglia(const DbGrid& Griglia, const QString& NomeFile)
{
    const DatasetModel* model = Griglia.datasetModel();
    const QHeaderView* header = Griglia.horizontalHeader();
    QByteArray testo;
    // Visual order, so the file keeps the order the user dragged the columns into. Without a model
    // the loop never runs and nothing is written.
    for (int visual = 0; model && visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        const Field* f = model->fieldAt(column);
        if (!f || Griglia.isColumnHidden(column))
            continue;
        // A column the grid sizes itself is saved without a width, so it is sized again for the
        // window it opens in.
        testo += f->name().toUtf8();
        if (const int larghezza = Griglia.givenWidth(column); larghezza > 0)
            testo += '=' + QByteArray::number(larghezza);
        testo += '\n';
    }
    // No shown column: true, and the file keeps its old content.
    if (testo.isEmpty())
        return true;

    const QString path = PercorsoGriglia(NomeFile);
    QSaveFile file(path);
    // A short write or failed commit leaves the old file, because QSaveFile replaces the target
    // only on commit.
    if (file.open(QIODevice::WriteOnly) && file.write(testo) == testo.size() && file.commit())
        return true;
    UiServices::instance().error(QStringLiteral("Impossibile salvare la disposizione della griglia nel file ")
                                 + QDir::toNativeSeparators(path) + QStringLiteral(":\n") + file.errorString());
    return false;
}

void ColoreRigheAlterne(DbGrid& Griglia)
{
    // The indicator column is the grid's vertical header, so every model column is a data column.
    DbGrid* grid = &Griglia;
    Griglia.setBackgroundHook([grid](int row, int) -> QVariant {
        const DataSource* source = grid->dataSource();
        const AbstractDataset* ds = source ? source->dataset() : nullptr;
        // While the dataset is editing or inserting, the row equal to recNo gets no colour, so the
        // grid's own highlight shows there.
        if (ds && source->state() != DatasetState::Browse && row == ds->recNo())
            return {};
        // Row 0 is the first row, shown white; row 1 gets button face, and so on.
        return Vcl::toQColor(row % 2 == 0 ? Vcl::clWhite : Vcl::clBtnFace);
    });
}
