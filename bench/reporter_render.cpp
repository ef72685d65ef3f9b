// Rendering speed of the document engine: an RTF template of 5 MB times the scale, with a table
// loop over 10,000 records times the scale of an in-memory data set. Reports the output's MB/s;
// the time per scale shows whether it grows linearly.
#include "uDbFreeReporter.h"

#include "db/MemDataset.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// This is the template size at scale 1. makeTemplate splits it into two halves around the table
// loop, so scale 16 gives two halves of 40 MiB each.
constexpr qsizetype TemplateBytes = 5 * 1024 * 1024;
// This is the row count at scale 1. fill receives Rows * scale, so the three registered arguments
// give 10,000, 40,000 and 160,000 records.
constexpr int Rows = 10000;

// Body text of a letter, whole paragraphs: literal RTF with a value tag every hundred bytes or so.
QByteArray bodyText(qsizetype bytes)
{
    // Each value tag is written with RTF-escaped braces, so an RTF reader sees it as literal text,
    // not as a group.
    const QByteArray paragraph =
        "\\pard\\plain \\s0\\ql \\li0\\ri0\\widctlpar\\f1\\fs20 Spett.le {\\b \\{Aziende.RAGIONESOCIALE\\}}, con la "
        "presente si comunica che la sorveglianza sanitaria prevista per l'anno in corso \\{Aziende.ANNO\\} "
        "verr\\'e0 svolta presso la sede di \\{Aziende.CITTA\\} secondo il piano concordato.\\par\r\n";
    // The integer division repeats only whole paragraphs. The result falls short of bytes by less
    // than one paragraph, and is empty when bytes is smaller than a paragraph.
    return paragraph.repeated(bytes / paragraph.size());
}

QByteArray makeTemplate(int scale)
{
    const QByteArray half = bodyText(TemplateBytes * scale / 2);
    // The order is a header with the font table, the first half, the Lavoratori loop with one
    // four-cell row, the totals line with sum and count, the second half and the closing brace.
    return "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f1 Arial;}}\r\n" + half +
           "\\{for Lavoratori\\}\\trowd \\trgaph70\\cellx2000\\cellx4000\\cellx6000\\cellx8000\r\n"
           "\\pard \\intbl {\\fs20 \\{Lavoratori.COGNOME\\}}\\cell {\\fs20 \\{Lavoratori.NOME\\}}\\cell "
           "{\\fs20 \\{Lavoratori.NASCITA\\}}\\cell {\\fs20 \\{Lavoratori.IMPORTO\\}}\\cell \\row\r\n\\{end\\}"
           "\\pard Totale: \\{sum(Lavoratori.IMPORTO)\\} su \\{count(Lavoratori.*)\\} lavoratori.\\par\r\n" +
           half + "}";
}

// The dataset object names and field names are the ones the template's tags refer to. Fields are
// defined and the set opened before any record is appended.
void fill(MemDataset& workers, MemDataset& company, int rows)
{
    workers.setObjectName(QStringLiteral("Lavoratori"));
    workers.defineField(QStringLiteral("COGNOME"), FieldType::String, 40);
    workers.defineField(QStringLiteral("NOME"), FieldType::String, 40);
    workers.defineField(QStringLiteral("NASCITA"), FieldType::Date);
    workers.defineField(QStringLiteral("IMPORTO"), FieldType::Float);
    workers.open();
    // For i = 12345, NASCITA is 12,345 days after 1960-01-01 and IMPORTO is 10.5 + 45 = 55.5. The
    // values cycle every 15,000 days and every 100 rows.
    for (int i = 0; i < rows; ++i)
        workers.appendRecord({QStringLiteral("COGNOMÈ %1").arg(i), QStringLiteral("Nicolò"),
                              QDate(1960, 1, 1).addDays(i % 15000), 10.5 + i % 100});

    company.setObjectName(QStringLiteral("Aziende"));
    company.defineField(QStringLiteral("RAGIONESOCIALE"), FieldType::String, 80);
    company.defineField(QStringLiteral("ANNO"), FieldType::Integer);
    company.defineField(QStringLiteral("CITTA"), FieldType::String, 40);
    company.open();
    // The name holds braces and an ampersand, and the city an accented letter, so the output
    // receives characters that RTF treats specially or as non-ASCII.
    company.appendRecord({QStringLiteral("Officine Rossi & Figli {S.p.A.}"), 2024, QStringLiteral("Forlì")});
}

void BM_RenderRtfTemplate(benchmark::State& state)
{
    const int scale = int(state.range(0));
    QTemporaryDir dir;
    const QString templateFile = dir.filePath(QStringLiteral("modello.rtf"));
    const QString outputFile = dir.filePath(QStringLiteral("documento.rtf"));
    {
        QFile file(templateFile);
        file.open(QIODevice::WriteOnly);
        file.write(makeTemplate(scale));
    }
    MemDataset workers, company;
    fill(workers, company, Rows * scale);
    TDbFreeReporter engine;
    engine.AddDataSet(&workers);
    engine.AddDataSet(&company);

    QString error;
    // Every iteration renders the same template into the same output file, overwriting it.
    for (auto _ : state) {
        if (!engine.RenderToFile(templateFile, outputFile, error)) {
            state.SkipWithError(error.toStdString().c_str());
            return;
        }
    }
    // The byte count is the last render's output. Multiplying it by the iterations lets the
    // library report throughput as bytes per second.
    const double outputBytes = double(QFileInfo(outputFile).size());
    state.SetBytesProcessed(int64_t(outputBytes) * int64_t(state.iterations()));
    state.counters["output_MB"] = outputBytes / 1e6;
    state.counters["template_MB"] = double(QFileInfo(templateFile).size()) / 1e6;
}

BENCHMARK(BM_RenderRtfTemplate)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
