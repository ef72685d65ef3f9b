// List printing to PDF, against a bare loop that draws the same text boxes with QPainter.
//
// Builds a throw-away embedded archive of 40,000 workers (bench/Lavoratori.h), then times side by
// side, for 10,000 and 40,000 rows:
// - List: the tabular list of five columns (TfrmFastReportBASE::CreaElenco) over a Dataset on the
//   rows, prepared into pages and written to a PDF: the query, the layout and the drawing;
// - Bare: the same cells (their texts read beforehand), framed and drawn with QPainter::drawText on
//   a QPdfWriter, with the column headings and the page number on every page.
// The table after the run gives the ratio of the two at 10,000 rows (limit 3) and how the list grows
// from 10,000 to 40,000 rows (limit 4.4 for 4 times the rows). With QV_BENCH_CARTELLA, on the
// workers of that generated archive instead (surname, name, address, code, birth date).
#include "Cartella.h"
#include "FastReportBase.h"
#include "Lavoratori.h"
#include "Misura.h"
#include "db/DbTransaction.h"
#include "db/Dataset.h"
#include "db/fb/Database.h"
#include "db/fb/Engine.h"
#include "print/PreparedReport.h"
#include "print/ReportEngine.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>

namespace {

constexpr int MaxRows = 40000;
// The table listed, its five columns as the list specifies them and as the bare side reads them.
struct Elenco {
    const char* tabella;
    const char* colonne;
    const char* campi[5];
};
const Elenco Sintetico{"LAVORATORI", "Cognome|COGNOME|L|150\nNome|NOME|L|120\nTesto|TESTO1|L|200\nNumero|NUMERO1|R|60\nImporto|IMPORTO1|R|80|M",
                       {"COGNOME", "NOME", "TESTO1", "NUMERO1", "IMPORTO1"}};
const Elenco Generato{"AZIENDE_LAVORATORI",
                      "Cognome|COGNOME|L|150\nNome|NOME|L|120\nIndirizzo|INDIRIZZO|L|200\nCodice|CODICE|R|60\nNascita|DATANASCITA|R|80",
                      {"COGNOME", "NOME", "INDIRIZZO", "CODICE", "DATANASCITA"}};
const Elenco* g_elenco = &Sintetico;

fb::Database* g_db = nullptr;
QString g_folder;
std::map<std::pair<std::string, int>, double> g_ms;

QString sql(int rows)
{
    return QStringLiteral("SELECT FIRST %1 * FROM %2 ORDER BY CODICE").arg(rows).arg(QLatin1String(g_elenco->tabella));
}

TParametriElenco parameters()
{
    TParametriElenco p;
    p.NomeProgramma = QStringLiteral("Quorvata");
    p.Intestazione = QStringLiteral("STUDIO MEDICO");
    p.Titolo = QStringLiteral("Anagrafica lavoratori");
    p.Colonne = QString::fromLatin1(g_elenco->colonne);
    return p;
}

void record(benchmark::State& state, const char* what, double totalMs)
{
    const double ms = totalMs / double(state.iterations());
    g_ms[{what, int(state.range(0))}] = ms;
    state.counters["ms"] = ms;
}

void BM_List(benchmark::State& state)
{
    const int rows = int(state.range(0));
    const QString file = g_folder + QStringLiteral("/list.pdf");
    double total = 0;
    double fetch = 0;
    double prepare = 0;
    int pages = 0;
    for (auto _ : state) {
        DbTransaction tran(*g_db);
        Dataset query(QStringLiteral("qryStampa"), &tran, sql(rows), nullptr);
        PreparedReport prepared;
        const double f = bestMs(1, [&] {
            query.open();
            query.fetchAll();
        });
        const double p = bestMs(1, [&] {
            Report design = TfrmFastReportBASE::CreaElenco(query, parameters());
            prepared = prepareReport(design);
        });
        const double w = bestMs(1, [&] {
            if (!prepared.writePdf(file).isEmpty())
                state.SkipWithError("the PDF could not be written");
        });
        pages = prepared.pageCount();
        fetch += f;
        prepare += p;
        total += f + p + w;
    }
    record(state, "list", total);
    state.counters["fetch_ms"] = fetch / double(state.iterations());
    state.counters["prepare_ms"] = prepare / double(state.iterations());
    state.counters["pages"] = pages;
    state.counters["pdf_MB"] = double(QFileInfo(file).size()) / 1e6;
}

void BM_Bare(benchmark::State& state)
{
    const int rows = int(state.range(0));
    // The texts, read beforehand: the bare side only draws.
    std::vector<QStringList> cells;
    {
        DbTransaction tran(*g_db);
        Dataset query(QStringLiteral("qryStampa"), &tran, sql(rows), nullptr);
        query.open();
        for (query.first(); !query.eof(); query.next()) {
            QStringList row;
            for (const char* f : g_elenco->campi)
                row << query.fieldByName(QString::fromLatin1(f))->displayText();
            cells.push_back(row);
        }
    }
    const double widths[] = {180, 144, 240, 72, 96};
    const QString file = g_folder + QStringLiteral("/bare.pdf");
    double total = 0;
    for (auto _ : state) {
        total += bestMs(1, [&] {
            QPdfWriter writer(file);
            writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
            QPainter painter(&writer);
            const double scale = writer.logicalDpiY() / 96.0;
            painter.scale(scale, scale);
            QFont font(QStringLiteral("Liberation Sans"));
            font.setPointSizeF(10 / scale);
            painter.setFont(font);
            const int perPage = 28;
            for (size_t r = 0; r < cells.size(); ++r) {
                if (r % perPage == 0) {
                    if (r > 0)
                        writer.newPage();
                    double x = 40;
                    for (int c = 0; c < 5; ++c) {
                        const QRectF box(x, 140, widths[c], 18);
                        painter.drawRect(box);
                        painter.drawText(box, Qt::AlignCenter, QStringLiteral("Colonna"));
                        x += widths[c];
                    }
                    painter.drawText(QRectF(36, 1060, 214, 18), Qt::AlignLeft, QStringLiteral("Pagina %1").arg(r / perPage + 1));
                }
                double x = 40;
                const double y = 162 + double(r % perPage) * 32;
                for (int c = 0; c < 5; ++c) {
                    const QRectF box(x, y, widths[c], 32);
                    painter.drawRect(box);
                    painter.drawText(box.adjusted(2, 1, -2, -1), (c >= 3 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, cells[r][c]);
                    x += widths[c];
                }
            }
        });
    }
    record(state, "bare", total);
}

BENCHMARK(BM_List)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Bare)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    g_folder = dir.path();
    {
        fb::Database db;
        if (CartellaGenerata().isEmpty()) {
            db.create({dir.filePath(QStringLiteral("BENCH.GDB"))});
            CreaLavoratori(db, MaxRows);
        } else {
            db.attach({QDir(CartellaGenerata()).filePath(QStringLiteral("ARCHIVIO.GDB"))});
            g_elenco = &Generato;
        }
        g_db = &db;
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        g_db = nullptr;
    }
    const auto ms = [](const char* what, int rows) { return g_ms[{what, rows}]; };
    if (ms("list", 10000) > 0 && ms("bare", 10000) > 0)
        report("10,000 rows to PDF vs bare drawing", ms("list", 10000), ms("bare", 10000), 3.0);
    if (ms("list", 10000) > 0 && ms("list", 40000) > 0)
        report("40,000 rows vs 10,000 (list)", ms("list", 40000), ms("list", 10000), 4.4);
    fb::shutdownEngine();
    return 0;
}
