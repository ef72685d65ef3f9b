/*
 * Tests the report engine in three layers: ReportText expressions evaluated against an in-memory
 * dataset, prepareReport laying bands out into pages, and PreparedReport output to PDF and to a
 * painter. The helpers dati and elenco build the shared fixture: a dataset named qryStampa and a
 * list report whose data band reads that dataset by name. Each layout test checks the prepared
 * pages through named boxes, by comparing their texts and rectangles against the page bottom
 * computed by fondo.
 */
#include "FileSizeLimit.h"
#include "QtPrinters.h"
#include "db/MemDataset.h"
#include "print/PreparedReport.h"
#include "print/ReportEngine.h"
#include "print/ReportExpression.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Rows CODICE, NOME, IMPORTO, NOTE named as the lists call their data.
std::unique_ptr<MemDataset> dati(int righe, const QString& note = {})
{
    // Row i holds CODICE i, NOME "NOME i", IMPORTO i*1.5 and the given note, so totals can be
    // computed by hand. For example, 4 rows give IMPORTO 1.5+3+4.5+6 = 15.
    auto d = std::make_unique<MemDataset>();
    d->setObjectName(QStringLiteral("qryStampa"));
    d->defineField(QStringLiteral("CODICE"), FieldType::Integer);
    d->defineField(QStringLiteral("NOME"), FieldType::String, 60);
    d->defineField(QStringLiteral("IMPORTO"), FieldType::Float);
    d->defineField(QStringLiteral("NOTE"), FieldType::Memo);
    d->open();
    for (int i = 1; i <= righe; ++i)
        d->appendRecord({i, QStringLiteral("NOME %1").arg(i), i * 1.5, note});
    // The dataset is left on its first record, because the data band and the tests expect to start
    // there.
    d->first();
    return d;
}

TextBox casella(const QString& nome, const QRectF& rect, const QString& testo, bool estendi = false)
{
    TextBox t;
    t.name = nome;
    t.rect = rect;
    t.text = testo;
    t.stretch = estendi;
    // Every box gets all four frame sides.
    t.frame = FrameSide::All;
    return t;
}

// A list: a title, a repeated header, one row per record, a footer with a total, page numbers.
Report elenco(AbstractDataset& d, bool estendi = true)
{
    Report r;
    r.name = QStringLiteral("frProva");
    r.title = QStringLiteral("Prova - Stampa");
    // A fixed time, so that [DATE] and [TIME] give results the tests can compare.
    r.now = QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3));
    Band titolo{QStringLiteral("Titolo"), BandKind::Title, 60};
    titolo.texts.push_back(casella(QStringLiteral("Titolo"), QRectF(36, 0, 600, 40), QStringLiteral("Elenco di prova")));
    Band testata{QStringLiteral("Testata"), BandKind::MasterHeader, 22};
    testata.repeatOnEveryPage = true;
    testata.texts.push_back(casella(QStringLiteral("Colonna1"), QRectF(40, 2, 200, 18), QStringLiteral("Nome")));
    Band riga{QStringLiteral("DatiMaster1"), BandKind::MasterData, 32};
    riga.dataset = &d;
    // Both cells of the row read qryStampa through the expression syntax. With estendi they may
    // grow taller than the band's 32 units.
    riga.texts.push_back(casella(QStringLiteral("Dato1"), QRectF(40, 0, 200, 32), QStringLiteral("[qryStampa.\"NOME\"]"), estendi));
    riga.texts.push_back(casella(QStringLiteral("Dato2"), QRectF(240, 0, 300, 32), QStringLiteral("[qryStampa.\"NOTE\"]"), estendi));
    Band piede{QStringLiteral("Piede"), BandKind::MasterFooter, 30};
    piede.texts.push_back(casella(QStringLiteral("Totale1"), QRectF(40, 0, 300, 20),
                                  QStringLiteral("Tot. [SUM(qryStampa.\"IMPORTO\", DatiMaster1)]")));
    Band pagina{QStringLiteral("PiedePagina"), BandKind::PageFooter, 18};
    pagina.texts.push_back(casella(QStringLiteral("Pagina"), QRectF(36, 0, 300, 18), QStringLiteral("Pagina [PAGE#] di [TOTALPAGES]")));
    r.bands = {titolo, testata, riga, piede, pagina};
    return r;
}

// The lowest point body bands may reach: page height minus the bottom margin minus 18, the height
// of the PiedePagina band that elenco reserves at the page end.
double fondo(const Report& r)
{
    return r.pageSizeUnits().height() - r.margins.bottom() - 18;
}

} // namespace

TEST(ReportTextTest, ExpressionsEvaluateAndAnythingElseStaysAsWritten)
{
    auto d = dati(3);
    // The expected values show that record 1 is the second row: CODICE 2, NOME "NOME 2", IMPORTO
    // 3.0.
    d->setRecNo(1);
    ReportText::Context c;
    c.dataset = [&](const QString& nome) -> AbstractDataset* { return nome == QLatin1String("qryStampa") ? d.get() : nullptr; };
    c.now = QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3));
    const struct {
        const char* testo;
        const char* atteso;
    } casi[] = {
        {"[qryStampa.\"NOME\"]", "NOME 2"},
        {"N. [qryStampa.CODICE] di [qryStampa.\"nome\"]", "N. 2 di NOME 2"},
        {"[FORMATFLOAT('#0.00', qryStampa.\"IMPORTO\")]", "3,00"},
        {"[ FORMATFLOAT( '#,##0.00' , qryStampa.\"CODICE\" ) ]", "2,00"},
        {"[DATE]  [TIME]", "05/03/2024  09:07:03"},
        {"[qryStampa.\"MANCA\"]", "[qryStampa.\"MANCA\"]"},
        {"[altro.\"NOME\"]", "[altro.\"NOME\"]"},
        {"[DELETE FROM AZIENDE]", "[DELETE FROM AZIENDE]"},
        {"[FORMATFLOAT('#0.00', qryStampa.\"NOME\"", "[FORMATFLOAT('#0.00', qryStampa.\"NOME\""},
        {"a [b] c]", "a [b] c]"},
        {"[SUM(qryStampa.\"IMPORTO\")]", "[SUM(qryStampa.\"IMPORTO\")]"},
    };
    // Field names match regardless of case, and numbers format with a comma decimal. Text that is
    // not a valid expression stays verbatim: an unknown field or dataset, a non-expression, an
    // unclosed or stray bracket, or a SUM without a band.
    for (const auto& caso : casi)
        EXPECT_EQ(ReportText(QString::fromUtf8(caso.testo)).evaluate(c, false), QString::fromUtf8(caso.atteso)) << caso.testo;

    ReportText pagine(QStringLiteral("Pagina [PAGE#] di [TOTALPAGES]"));
    // Page numbers are not known while a single text is evaluated, so they come out as marker
    // characters for the pages to fill in later.
    EXPECT_EQ(pagine.evaluate(c, false), QStringLiteral("Pagina %1 di %2").arg(QChar(ReportText::PageMarker), QChar(ReportText::TotalPagesMarker)));

    // Zeros hidden: a zero field and a zero in a mask print nothing; text and other numbers print.
    d->append();
    // The appended record becomes current, so the expressions below read CODICE 0 and IMPORTO 0.
    d->fieldByName(QStringLiteral("CODICE"))->setValue(0);
    d->fieldByName(QStringLiteral("IMPORTO"))->setValue(0.0);
    d->fieldByName(QStringLiteral("NOME"))->setValue(QStringLiteral("ZERO"));
    d->post();
    // The second argument true hides zeros, so both numeric parts print empty while the name still
    // prints.
    EXPECT_EQ(ReportText(QStringLiteral("[qryStampa.CODICE]|[FORMATFLOAT('#0.00', qryStampa.IMPORTO)]|[qryStampa.NOME]")).evaluate(c, true),
              "||ZERO");
    // With false the same zeros print, as "0" and "0,00".
    EXPECT_EQ(ReportText(QStringLiteral("[qryStampa.CODICE]|[FORMATFLOAT('#0.00', qryStampa.IMPORTO)]")).evaluate(c, false), "0|0,00");
}

TEST(ReportTextTest, ASumAddsTheRowsOfItsBandOnly)
{
    auto d = dati(4);
    ReportText::Context c;
    c.dataset = [&](const QString&) -> AbstractDataset* { return d.get(); };
    ReportText totale(QStringLiteral("Tot. [SUM(qryStampa.\"IMPORTO\", DatiMaster1)] / [SUM(qryStampa.CODICE, Altra)]"));
    // The band name matches regardless of case, and only bands named in a SUM are summed.
    EXPECT_TRUE(totale.sumsBand(QStringLiteral("datimaster1")));
    EXPECT_FALSE(totale.sumsBand(QStringLiteral("Dettaglio")));
    for (d->first(); !d->eof(); d->next())
        totale.accumulate(QStringLiteral("DatiMaster1"), c);
    // The four IMPORTO values give 15. The second SUM names band Altra, which is never
    // accumulated, so it stays 0.
    EXPECT_EQ(totale.evaluate(c, false), "Tot. 15 / 0");
}

// A total of amounts prints their decimals, whole numbers print as they are; so does the total of
// a list without rows.
TEST(ReportTextTest, ATotalOfAmountsPrintsTheirDecimals)
{
    MemDataset d;
    d.setObjectName(QStringLiteral("qryStampa"));
    d.defineField(QStringLiteral("CODICE"), FieldType::Integer);
    d.defineField(QStringLiteral("SALDO"), FieldType::Bcd, 15, 2);
    d.open();
    ReportText::Context c;
    c.dataset = [&](const QString&) -> AbstractDataset* { return &d; };
    ReportText totali(QStringLiteral("[SUM(qryStampa.\"SALDO\", DatiMaster1)] [SUM(qryStampa.CODICE, DatiMaster1)]"));
    // Before any row is accumulated, the Bcd total already shows its two decimals.
    EXPECT_EQ(totali.evaluate(c, false), "0,00 0");
    d.appendRecord({1, 2.5});
    d.appendRecord({2, 5});
    for (d.first(); !d.eof(); d.next())
        totali.accumulate(QStringLiteral("DatiMaster1"), c);
    // SALDO 2.5+5 prints as 7,50 with the field's two decimals, and CODICE 1+2 prints as a whole
    // 3.
    EXPECT_EQ(totali.evaluate(c, false), "7,50 3");
}

// A long list: every row whole on one page, the header on every page, the page numbers known.
TEST(ReportEngineTest, AThousandRowsBreakIntoNumberedPagesWithoutCuttingARow)
{
    auto d = dati(1000);
    Report r = elenco(*d);
    const PreparedReport p = prepareReport(r);
    ASSERT_GT(p.pageCount(), 20);
    const QString n = QString::number(p.pageCount());
    // Every page's footer shows the final page count, so the markers are replaced only after all
    // pages exist.
    EXPECT_EQ(p.pages.front().named(QStringLiteral("Pagina")).at(0)->text(), "Pagina 1 di " + n);
    EXPECT_EQ(p.pages.back().named(QStringLiteral("Pagina")).at(0)->text(), QStringLiteral("Pagina %1 di %1").arg(n));
    EXPECT_EQ(p.pages.front().named(QStringLiteral("Titolo")).size(), 1u);
    // The title band prints only on the first page.
    EXPECT_TRUE(p.pages.back().named(QStringLiteral("Titolo")).empty());

    QStringList nomi;
    for (const PreparedPage& pagina : p.pages) {
        EXPECT_EQ(pagina.named(QStringLiteral("Colonna1")).size(), 1u);
        for (const PreparedText* t : pagina.named(QStringLiteral("Dato1"))) {
            nomi << t->text();
            // The 0.01 tolerance absorbs rounding in the summed band heights. No row may reach
            // into the page footer.
            EXPECT_LE(t->rect.bottom(), fondo(r) + 0.01);
            EXPECT_GE(t->rect.top(), r.margins.top());
        }
    }
    ASSERT_EQ(nomi.size(), 1000);
    EXPECT_EQ(nomi.front(), "NOME 1");
    EXPECT_EQ(nomi.back(), "NOME 1000");
    const auto totale = p.pages.back().named(QStringLiteral("Totale1"));
    ASSERT_EQ(totale.size(), 1u);
    // The sum of i*1.5 for i from 1 to 1000 is 1.5*500500 = 750750, printed without decimals
    // because the result is whole.
    EXPECT_EQ(totale.front()->text(), "Tot. 750750");
    EXPECT_EQ(p.pages.front().texts.front().font, 0);
    EXPECT_EQ(p.pageSize.toSize(), QSize(794, 1122));
}

// Notes that wrap grow their row (and the row's other cells with it); a row that no longer fits goes
// whole to the next page; a row taller than a page goes on over the pages, no line lost.
TEST(ReportEngineTest, StretchingRowsGrowAndBreakAcrossPagesCorrectly)
{
    const QString parole = QStringLiteral("alfa beta gamma delta epsilon zeta eta theta iota kappa lambda ");
    // Each of the 30 notes holds the word list twice, long enough to wrap in a 300-unit-wide box.
    auto d = dati(30, parole.repeated(2));
    Report r = elenco(*d);
    PreparedReport p = prepareReport(r);
    const PreparedText* nota = p.pages[0].named(QStringLiteral("Dato2")).at(0);
    const PreparedText* nome = p.pages[0].named(QStringLiteral("Dato1")).at(0);
    EXPECT_GT(nota->lines.size(), 1);
    EXPECT_GT(nota->rect.height(), 32);
    // The name cell does not wrap, yet it grows to its row's height.
    EXPECT_EQ(nome->rect.height(), nota->rect.height());
    EXPECT_EQ(nota->text().simplified(), parole.repeated(2).simplified());
    int righe = 0;
    for (const PreparedPage& pagina : p.pages)
        for (const PreparedText* t : pagina.named(QStringLiteral("Dato2"))) {
            ++righe;
            // Each row has the same note, so a row with fewer lines than the first would mean it
            // had been split across pages.
            EXPECT_EQ(t->lines.size(), nota->lines.size()) << "a row was cut at a page end";
            EXPECT_LE(t->rect.bottom(), fondo(r) + 0.01);
        }
    EXPECT_EQ(righe, 30);

    // One note of 300 lines: longer than a page.
    auto lunga = dati(2);
    QStringList righeNota;
    for (int i = 1; i <= 300; ++i)
        righeNota << QStringLiteral("riga %1").arg(i);
    lunga->first();
    lunga->edit();
    // Only the first row gets the 300-line note. The second keeps the empty one from dati.
    lunga->fieldByName(QStringLiteral("NOTE"))->setValue(righeNota.join(QLatin1Char('\n')));
    lunga->post();
    Report r2 = elenco(*lunga);
    p = prepareReport(r2);
    ASSERT_GE(p.pageCount(), 3);
    QStringList lette;
    for (const PreparedPage& pagina : p.pages)
        for (const PreparedText* t : pagina.named(QStringLiteral("Dato2"))) {
            lette << t->lines;
            EXPECT_LE(t->rect.bottom(), fondo(r2) + 0.01);
        }
    // The lines collected page after page must rebuild the note in order, with none lost or
    // repeated at page breaks.
    EXPECT_EQ(lette.mid(0, 300), righeNota);
    EXPECT_EQ(p.pages[0].named(QStringLiteral("Dato1")).at(0)->text(), "NOME 1");

    // Without stretching a box keeps its size and shows the lines that fit.
    Report r3 = elenco(*lunga, false);
    p = prepareReport(r3);
    const PreparedText* fissa = p.pages[0].named(QStringLiteral("Dato2")).at(0);
    EXPECT_EQ(fissa->rect.height(), 32);
    // The box keeps its height and is marked clip, so lines beyond its rect are not drawn.
    EXPECT_TRUE(fissa->clip);
    EXPECT_EQ(fissa->lines.value(0), "riga 1");
}

TEST(ReportEngineTest, DetailBandsFollowEachMasterRowAfterTheirHeader)
{
    auto master = dati(2);
    // The detail dataset has no rows. Its data band prints nothing, but its header still follows
    // each master row.
    auto dettaglio = dati(0);
    dettaglio->setObjectName(QStringLiteral("qryDettaglio"));
    Report r;
    Band m{QStringLiteral("M"), BandKind::MasterData, 20};
    m.dataset = master.get();
    m.texts.push_back(casella(QStringLiteral("Nome"), QRectF(36, 0, 200, 20), QStringLiteral("[qryStampa.NOME]")));
    Band h{QStringLiteral("H"), BandKind::DetailHeader, 20};
    h.texts.push_back(casella(QStringLiteral("Sezione"), QRectF(36, 0, 200, 20), QStringLiteral("Rischi")));
    Band dd{QStringLiteral("D"), BandKind::DetailData, 20};
    dd.dataset = dettaglio.get();
    dd.texts.push_back(casella(QStringLiteral("Riga"), QRectF(36, 0, 200, 20), QStringLiteral("[qryDettaglio.NOME]")));
    r.bands = {m, h, dd};
    const PreparedReport p = prepareReport(r);
    ASSERT_EQ(p.pageCount(), 1);
    // allTexts lists the texts in layout order: each master row, then its detail header.
    EXPECT_EQ(p.pages[0].allTexts(), (QStringList{"NOME 1", "Rischi", "NOME 2", "Rischi"}));
}

// What the PDF says, read back with pdftotext: the title, an accented value, the page footer.
TEST(ReportEngineTest, ThePdfHoldsTheTextsOfItsPages)
{
#ifndef QV_PDFTOTEXT
    // QV_PDFTOTEXT holds the path to the pdftotext tool when the build found it. Without it, the
    // test is skipped.
    GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
#else
    auto d = dati(3);
    d->setRecNo(1);
    d->edit();
    d->fieldByName(QStringLiteral("NOME"))->setValue(QStringLiteral("ATTIVITÀ di città"));
    d->post();
    Report r = elenco(*d);
    const PreparedReport p = prepareReport(r);
    QTemporaryDir cartella;
    const QString file = cartella.filePath(QStringLiteral("elenco.pdf"));
    // An empty string means the write succeeded. Otherwise the string is the message to show.
    EXPECT_EQ(p.writePdf(file), QString());
    QProcess testo;
    // -layout keeps the page's text arrangement, and "-" sends the text to standard output.
    testo.start(QStringLiteral(QV_PDFTOTEXT), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    ASSERT_TRUE(testo.waitForFinished(30000));
    const QString letto = QString::fromUtf8(testo.readAllStandardOutput());
    EXPECT_TRUE(letto.contains(QStringLiteral("Elenco di prova"))) << letto.toStdString();
    EXPECT_TRUE(letto.contains(QStringLiteral("ATTIVITÀ di città"))) << letto.toStdString();
    EXPECT_TRUE(letto.contains(QStringLiteral("Pagina 1 di 1"))) << letto.toStdString();

    // A missing folder is reported as a message rather than by creating the folder.
    EXPECT_EQ(p.writePdf(cartella.filePath(QStringLiteral("manca/elenco.pdf"))),
              "Impossibile scrivere il file PDF " + cartella.filePath(QStringLiteral("manca/elenco.pdf"))
                  + ": il file o la cartella non esiste.");
#endif
}

// A save the disk refuses halfway keeps the PDF saved before under that name whole, and says why.
TEST(ReportEngineTest, APdfTheDiskRefusesKeepsTheOldOneAndSaysWhy)
{
    auto d = dati(1000);
    Report r = elenco(*d);
    const PreparedReport p = prepareReport(r);
    QTemporaryDir cartella;
    const QString file = cartella.filePath(QStringLiteral("Stampa.pdf"));
    ASSERT_EQ(p.writePdf(file), QString());
    QFile letto(file);
    ASSERT_TRUE(letto.open(QIODevice::ReadOnly));
    const QByteArray vecchio = letto.readAll();
    letto.close();
    // The old PDF must be larger than the limit set below, so the second write is cut off partway.
    ASSERT_GT(vecchio.size(), 8192);
    QString errore;
    {
        // The limit applies only inside this block, so the reads after it are not restricted.
        const FileSizeLimit limite(8192);
        errore = p.writePdf(file);
    }
    EXPECT_EQ(errore, "Impossibile scrivere il file PDF " + file + ": il file supera la dimensione consentita.");
    ASSERT_TRUE(letto.open(QIODevice::ReadOnly));
    EXPECT_EQ(letto.readAll(), vecchio);
    // Only Stampa.pdf remains, hidden files included. A failed write leaves no other file behind
    // in the folder.
    EXPECT_EQ(QDir(cartella.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Stampa.pdf"});
}

// The page draws the shared sides of neighbouring frames once, as one line per row and column: the
// pixels must be those of every box's own sides, also across gaps, partial frames and a slanted line.
TEST(ReportEngineTest, FramesJoinedIntoLinesPaintTheSamePixelsAsEachBoxsSides)
{
    PreparedReport p;
    p.pageSize = QSizeF(400, 300);
    p.fonts.push_back({});
    PreparedPage page;
    // Fractional widths and the 21.7 row height put the shared sides on non-integer coordinates.
    const double larghezze[] = {100, 80.3, 120.7};
    for (int riga = 0; riga < 6; ++riga) {
        double x = 20;
        for (int colonna = 0; colonna < 3; ++colonna) {
            // Row 4 has only left and right sides, which breaks the horizontal lines of the rows
            // above and below it.
            const FrameSides lati = riga == 4 ? FrameSides(FrameSide::Left | FrameSide::Right) : FrameSides(FrameSide::All);
            page.texts.push_back({QStringLiteral("Dato"), QStringLiteral("Dati"), QRectF(x, 30 + riga * 21.7, larghezze[colonna], 21.7),
                                  {}, 0, Qt::AlignLeft, lati, false});
            x += larghezze[colonna];
        }
    }
    // Apart from the grid by a gap of three units, and below it after one.
    page.texts.push_back({QStringLiteral("Solo"), QStringLiteral("Dati"), QRectF(324, 30, 50, 21.7), {}, 0, Qt::AlignLeft, FrameSide::All, false});
    page.texts.push_back({QStringLiteral("Sotto"), QStringLiteral("Dati"), QRectF(20, 161.2, 100, 20), {}, 0, Qt::AlignLeft, FrameSide::Top, false});
    // The first two lines overlap along y=200, and the third is slanted.
    page.lines = {QLineF(20, 200, 250, 200), QLineF(150, 200, 321, 200), QLineF(20, 210, 300, 280)};
    p.pages.push_back(page);

    const auto immagine = [] {
        QImage i(700, 520, QImage::Format_RGB32);
        i.setDotsPerMeterX(6890); // 175 dpi: the page's units fall between pixels
        i.setDotsPerMeterY(6890);
        i.fill(Qt::white);
        return i;
    };
    QImage disegnata = immagine();
    {
        QPainter painter(&disegnata);
        // paintPage must merge shared sides into longer lines and still produce exactly the pixels
        // of the reference below.
        p.paintPage(painter, 0);
    }
    QImage attesa = immagine();
    {
        QPainter painter(&attesa);
        // The reference maps page units to pixels by logicalDpiY/96. paintPage has to use the same
        // scale for the images to match.
        const double scala = attesa.logicalDpiY() / 96.0;
        painter.scale(scala, scala);
        painter.setPen(QPen(Qt::black, 1));
        for (const QLineF& l : page.lines)
            painter.drawLine(l);
        for (const PreparedText& t : page.texts) {
            const QRectF& r = t.rect;
            // Each box draws each of its own sides separately, so shared sides are painted twice.
            // With an opaque 1-unit pen the pixels are the same as painting once.
            if (t.frame & FrameSide::Left)
                painter.drawLine(r.topLeft(), r.bottomLeft());
            if (t.frame & FrameSide::Top)
                painter.drawLine(r.topLeft(), r.topRight());
            if (t.frame & FrameSide::Right)
                painter.drawLine(r.topRight(), r.bottomRight());
            if (t.frame & FrameSide::Bottom)
                painter.drawLine(r.bottomLeft(), r.bottomRight());
        }
    }
    int diverse = 0;
    for (int y = 0; y < attesa.height(); ++y)
        for (int x = 0; x < attesa.width(); ++x)
            diverse += attesa.pixel(x, y) != disegnata.pixel(x, y);
    // Every pixel must match, not just most of them.
    EXPECT_EQ(diverse, 0);
    // Without this check, two blank images would also pass.
    EXPECT_NE(disegnata, immagine()) << "nothing was drawn";
}
