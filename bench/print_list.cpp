// List printing to PDF, against a bare loop that draws the same text boxes with QPainter.
//
// Builds a throw-away embedded archive of 40,000 workers (bench/Lavoratori.h), then times side by
// side, for 10,000 and 40,000 rows:
// - List: the tabular list of five columns (TfrmFastReportBASE::CreaElenco) over a Dataset on the
//   rows, prepared into pages and written to a PDF: the query, the layout and the drawing;
// - Bare: the same query through the object API, its cells' texts as the list shows them, framed and
//   drawn with QPainter::drawText on a QPdfWriter on as many pages, with the title on the first and
//   the column headings and the page footer on every page.
// The table after the run gives the ratio of the two at 10,000 rows (limit 3) and how the list grows
// from 10,000 to 40,000 rows (limit 4.4 for 4 times the rows). With QV_BENCH_CARTELLA, on the
// workers of that generated archive instead (surname, name, address, code, birth date).
#include "Cartella.h"
#include "FastReportBase.h"
#include "Lavoratori.h"
#include "Misura.h"
#include "core/Formats.h"
#include "db/DbTransaction.h"
#include "db/Dataset.h"
#include "db/fb/Database.h"
#include "db/fb/Engine.h"
#include "db/fb/Statement.h"
#include "db/fb/Transaction.h"
#include "print/PreparedReport.h"
#include "print/ReportEngine.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <array>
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

// The bare side: the list's query through the object API with each cell's text as the list shows
// it, then the same pages drawn with QPainter: the title on the first, the column headings and the
// page footer on each, as many rows to a page as the list's design holds.
void BM_Bare(benchmark::State& state)
{
    const int rows = int(state.range(0));
    const double widths[] = {180, 144, 240, 72, 96};
    const QStringList headings = [] {
        QStringList out;
        for (const QString& line : QString::fromLatin1(g_elenco->colonne).split(QLatin1Char('\n')))
            out << line.section(QLatin1Char('|'), 0, 0);
        return out;
    }();
    const QString file = g_folder + QStringLiteral("/bare.pdf");
    double total = 0;
    for (auto _ : state) {
        total += bestMs(1, [&] {
            std::vector<std::array<QString, 5>> cells;
            {
                fb::Transaction tran(*g_db);
                fb::Statement query(tran, sql(rows));
                int columns[5];
                for (int c = 0; c < 5; ++c)
                    columns[c] = query.columnIndex(QString::fromLatin1(g_elenco->campi[c]));
                query.execute();
                while (query.fetch()) {
                    std::array<QString, 5>& row = cells.emplace_back();
                    for (int c = 0; c < 5; ++c) {
                        const QVariant v = query.value(columns[c]);
                        row[size_t(c)] = v.typeId() == QMetaType::QDate ? Formats::dateToStr(v.toDate())
                                       : v.typeId() == QMetaType::Double ? Formats::formatFloat(QStringLiteral("#0.00"), v.toDouble())
                                                                        : v.toString();
                    }
                }
                tran.commit();
            }
            const QString now = Formats::dateToStr(QDate::currentDate()) + QStringLiteral("  ") + Formats::timeToStr(QTime::currentTime());
            // A4 at 96 dpi with margins of 40; title 98, headings 22, rows 32, page footer 18.
            const double bottom = 1122.5 - 40 - 18;
            const int first = int((bottom - 160) / 32);
            const int perPage = int((bottom - 62) / 32);
            const int pages = rows <= first ? 1 : 1 + (rows - first + perPage - 1) / perPage;
            QPdfWriter writer(file);
            writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
            QPainter painter(&writer);
            const double scale = writer.logicalDpiY() / 96.0;
            painter.scale(scale, scale);
            QFont font(QStringLiteral("Liberation Sans"));
            font.setPointSizeF(10 / scale);
            painter.setFont(font);
            size_t r = 0;
            for (int page = 1; page <= pages; ++page) {
                if (page > 1)
                    writer.newPage();
                double y = 40;
                if (page == 1) {
                    painter.drawText(QRectF(37, 45, 472, 27), Qt::AlignLeft, QStringLiteral("Quorvata\nElaborazione elettronica dei dati"));
                    painter.drawText(QRectF(524, 44, 176, 18), Qt::AlignRight, now);
                    painter.drawText(QRectF(36, 76, 686, 60), Qt::AlignHCenter, QStringLiteral("STUDIO MEDICO\nAnagrafica lavoratori"));
                    y += 98;
                }
                double x = 40;
                for (int c = 0; c < 5; ++c) {
                    const QRectF box(x, y + 4, widths[c], 18);
                    painter.drawRect(box);
                    painter.drawText(box, Qt::AlignCenter, headings.value(c));
                    x += widths[c];
                }
                y += 22;
                for (int n = page == 1 ? first : perPage; n > 0 && r < cells.size(); --n, ++r, y += 32) {
                    x = 40;
                    for (int c = 0; c < 5; ++c) {
                        const QRectF box(x, y, widths[c], 32);
                        painter.drawRect(box);
                        painter.drawText(box.adjusted(2, 1, -2, -1), (c >= 3 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, cells[r][size_t(c)]);
                        x += widths[c];
                    }
                }
                painter.drawText(QRectF(38, bottom, 210, 18), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Pagina %1 di %2").arg(page).arg(pages));
                painter.drawText(QRectF(322, bottom, 172, 18), Qt::AlignLeft | Qt::AlignVCenter, now);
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
