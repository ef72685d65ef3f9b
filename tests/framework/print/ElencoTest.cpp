/*
 * Tests the list print that TfrmFastReportBASE::CreaElenco builds. An in-memory dataset of
 * numbered rows and a TParametriElenco are laid out by prepareReport, then the pages are searched
 * for texts by name (DatoN, ColonnaN, TotaleN, Titolo) to check positions, frames, formats and
 * page counts. A column is given as a line of caption|field|alignment|width, with an optional
 * format letter. The last tests open a catalogue form on an archive and drive its tabular, detail
 * and card prints through the confirmation dialog and the preview, both answered by ScriptedUi.
 */
#include "../ArchivioFixture.h"

#include "FastReportBase.h"
#include "QtPrinters.h"
#include "StampaAnagraficaBase.h"
#include "db/MemDataset.h"
#include "print/ReportEngine.h"
#include "print/ReportPreview.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Row i holds code i, name "NOME i" and balance i + 0.5, so row 1 reads 1, NOME 1, 1.5 and row 2
// reads 2, NOME 2, 2.5.
std::unique_ptr<MemDataset> dati(int righe)
{
    auto d = std::make_unique<MemDataset>();
    d->setObjectName(QStringLiteral("Elenco"));
    d->defineField(QStringLiteral("CODICE"), FieldType::Integer);
    d->defineField(QStringLiteral("NOME"), FieldType::String, 60);
    d->defineField(QStringLiteral("SALDO"), FieldType::Float);
    d->open();
    for (int i = 1; i <= righe; ++i)
        d->appendRecord({i, QStringLiteral("NOME %1").arg(i), i + 0.5});
    return d;
}

TParametriElenco parametri(const QString& modo, const QString& colonne)
{
    TParametriElenco p;
    p.NomeProgramma = QStringLiteral("Quorvata");
    p.Intestazione = QStringLiteral("STUDIO MEDICO");
    p.Modo = modo;
    p.Titolo = QStringLiteral("Elenco");
    p.Colonne = colonne;
    return p;
}

// Builds and lays out in one step, so an error thrown while building reaches the test unchanged.
PreparedReport prepara(AbstractDataset& d, const TParametriElenco& p)
{
    Report r = TfrmFastReportBASE::CreaElenco(d, p);
    return prepareReport(r);
}

// Throws when no text has that name, so the test fails naming it instead of reading a missing
// element.
const PreparedText& testo(const PreparedPage& pagina, const QString& nome)
{
    const auto trovati = pagina.named(nome);
    if (trovati.empty())
        throw std::runtime_error(("no " + nome).toStdString());
    return *trovati.front();
}

// Widths 80, 150 and 100, right, left and right aligned; the balance column carries format M.
const QString TreColonne = QStringLiteral("N°|CODICE|R|80\nNome|NOME|L|150\nSaldo|SALDO|R|100|M");

} // namespace

// Vertical lines only without horizontal ones (the left one on the first column, the right one on
// the last, both between) and the final line under the list; with them every cell framed and no
// final line.
TEST(ElencoTest, TheFramesFollowTheHorizontalLinesFlag)
{
    auto d = dati(3);
    const struct {
        bool righe;
        const char* colonne;
        // The expected frame of each value cell, from the first column to the last.
        std::vector<FrameSides> cornici;
    } casi[] = {
        {true, "A|CODICE|L|50\nB|NOME|L|50\nC|SALDO|L|50", {FrameSide::All, FrameSide::All, FrameSide::All}},
        {false, "A|CODICE|L|50\nB|NOME|L|50\nC|SALDO|L|50",
         {FrameSide::Left, FrameSide::Left | FrameSide::Right, FrameSide::Right}},
        {false, "A|CODICE|L|50", {FrameSide::Left}},
    };
    for (const auto& caso : casi) {
        TParametriElenco p = parametri(QStringLiteral("T"), QString::fromUtf8(caso.colonne));
        // The horizontal-lines flag is the only thing that differs between the first two cases.
        p.RigheOrizzontali = caso.righe;
        const PreparedReport r = prepara(*d, p);
        const PreparedPage& pagina = r.pages.at(0);
        for (size_t i = 0; i < caso.cornici.size(); ++i) {
            const QString n = QString::number(i + 1);
            EXPECT_EQ(testo(pagina, "Dato" + n).frame, caso.cornici[i]) << caso.colonne << " " << i;
            // The caption cells stay fully framed whatever the flag.
            EXPECT_EQ(testo(pagina, "Colonna" + n).frame, FrameSides(FrameSide::All));
        }
        if (caso.righe) {
            // With horizontal lines every cell is closed, so no separate final line is drawn.
            EXPECT_TRUE(pagina.lines.empty());
        } else {
            ASSERT_EQ(pagina.lines.size(), 1u);
            EXPECT_EQ(pagina.lines[0].x1(), 40);
            // The line starts at the left margin 40 and spans the columns. Each width of 50
            // becomes trunc(50 × 1.2) = 60, so three columns give 180 and one gives 60.
            EXPECT_EQ(pagina.lines[0].length(), std::trunc(50 * 1.2) * double(caso.cornici.size()));
            // At or below the first row's bottom, with 0.01 allowed for rounding.
            EXPECT_GT(pagina.lines[0].y1(), testo(pagina, "Dato1").rect.bottom() - 0.01);
        }
    }
}

TEST(ElencoTest, ColumnsAndTotalsTakeTheirPlaces)
{
    auto d = dati(2);
    TParametriElenco p = parametri(QStringLiteral("T"), TreColonne);
    // Each total line is column|text. "2|Tot." goes under column 2, "9|Fuori" names a column that
    // does not exist, and "Senza barra" has no bar.
    p.Totali = QStringLiteral("2|Tot.\n9|Fuori\nSenza barra\n3|[SUM(qryStampa.\"SALDO\", DatiMaster1)]\n1|Quinto");
    PreparedReport r = prepara(*d, p);
    const PreparedPage& pagina = r.pages.at(0);
    const PreparedText& numero = testo(pagina, "Dato1");
    // Width 80 becomes 96 (80 × 1.2) from x 40, so the second column begins at 136.
    EXPECT_EQ(numero.rect, QRectF(40, numero.rect.y(), 96, numero.rect.height()));
    EXPECT_EQ(numero.alignment & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(numero.text(), "1");
    EXPECT_EQ(testo(pagina, "Colonna1").text(), "N°");
    EXPECT_EQ(testo(pagina, "Dato2").rect.x(), 136);
    // Format M prints 1.5 with a decimal comma and two decimals.
    EXPECT_EQ(testo(pagina, "Dato3").text(), "1,50");
    EXPECT_EQ(testo(pagina, "Titolo").text(), "STUDIO MEDICO\nElenco");
    EXPECT_EQ(testo(pagina, "MemoProgramma").lines.value(0), "Quorvata");
    EXPECT_EQ(r.title, "Quorvata - Stampa");

    // The total of column 2 sits exactly under it; a column that does not exist keeps its place.
    const PreparedText& tot = testo(pagina, "Totale1");
    EXPECT_EQ(tot.text(), "Tot.");
    EXPECT_EQ(tot.rect.x(), testo(pagina, "Dato2").rect.x());
    EXPECT_EQ(tot.rect.width(), testo(pagina, "Dato2").rect.width());
    // Column 9 does not exist, yet Totale2 is still placed, at x 128.
    EXPECT_EQ(testo(pagina, "Totale2").rect.x(), 36 + 92);
    // The line without a bar gives an empty text. The SUM over rows 1 and 2 gives 1.5 + 2.5 = 4,
    // and no fifth total is produced.
    EXPECT_EQ(testo(pagina, "Totale3").text(), "");
    EXPECT_EQ(testo(pagina, "Totale4").text(), "4");
    EXPECT_TRUE(pagina.named("Totale5").empty());

    // 16 columns print 15.
    QStringList sedici;
    // Sixteen 10-wide columns all on CODICE.
    for (int i = 1; i <= 16; ++i)
        sedici << QStringLiteral("C%1|CODICE|L|10").arg(i);
    p.Colonne = sedici.join('\n');
    r = prepara(*d, p);
    // Two rows, so the fifteenth column prints twice and the sixteenth not at all.
    EXPECT_EQ(r.pages[0].named("Dato15").size(), 2u);
    EXPECT_TRUE(r.pages[0].named("Dato16").empty());
}

// Margins are read as left|top|right|bottom, each times 4. A missing or non-integer part counts as
// 10 (40), spaces are trimmed, and parts after the fourth are ignored. So "5|x|7|8" gives 20, 40,
// 28, 32.
TEST(ElencoTest, MarginsMissingOrNotIntegerCountAsTen)
{
    const struct {
        const char* specifica;
        QMarginsF margini;
    } casi[] = {
        {"", {40, 40, 40, 40}},
        {"5|x|7|8", {20, 40, 28, 32}},
        {"5|6", {20, 24, 40, 40}},
        {" 1 | 2 | 3 | 4 ", {4, 8, 12, 16}},
        {"0|0|0|0|9", {0, 0, 0, 0}},
        {"5|5|555555510|20", {20, 20, 2222222040.0, 80}}, // a fuzzer's find: four times it overflowed an int
    };
    for (const auto& caso : casi)
        EXPECT_EQ(TfrmFastReportBASE::Margini(QString::fromUtf8(caso.specifica)), caso.margini) << caso.specifica;

    auto d = dati(1);
    TParametriElenco p = parametri(QStringLiteral("T"), TreColonne);
    p.Margini = QStringLiteral("5|x|7|8");
    const PreparedReport r = prepara(*d, p);
    EXPECT_EQ(testo(r.pages[0], "Dato1").rect.x(), 20);
    // The parsed margins reach the page: the first value starts at the left margin of 20, and the
    // program memo sits 5 below the top margin of 40.
    EXPECT_EQ(testo(r.pages[0], "MemoProgramma").rect.y(), 40 + 5);
}

// Margins that leave a page no room for its bands are refused: laid out, they would start new
// pages without end. The last two cases are inputs a fuzzer found hanging the layout and
// overflowing the margins.
TEST(ElencoTest, MarginsThatLeaveNoRoomAreRefused)
{
    auto d = dati(2);
    const struct {
        const char* modo;
        const char* margini;
        bool rifiutati;
    } casi[] = {
        {"T", "10|10|10|10", false},
        {"T", "10|100|10|100", false}, // 322 units of the page's 1122 left for 204 of bands
        {"T", "10|100|10|130", true},  // 202 left
        {"G", "10|200|10|40", false},
        {"G", "10|200|10|50", true},
        {"S", "0|0|0|300", true},
        {"T", "0{nome|COGNOME|C|300|P", true},
        {"T", "5|5|555555510|20", true},
    };
    // Top and bottom count four times over: "10|100|10|100" takes 400 + 400 of the page's 1122,
    // leaving 322 for 204 of bands. "10|100|10|130" leaves 1122 − 400 − 520 = 202, which is too
    // little.
    for (const auto& caso : casi) {
        // The same two columns in every case, so only the mode and the margins decide.
        TParametriElenco p = parametri(QString::fromLatin1(caso.modo), QStringLiteral("/oga|CODICE|}|81\nNome|NOME|L|150"));
        p.Margini = QString::fromUtf8(caso.margini);
        if (!caso.rifiutati) {
            // Accepted margins must yield at least one page.
            EXPECT_FALSE(prepara(*d, p).pages.empty()) << caso.margini;
            continue;
        }
        try {
            prepara(*d, p);
            ADD_FAILURE() << caso.modo << " " << caso.margini << " laid out";
        } catch (const ErroreSpecificaStampa& e) {
            // The message quotes the margin string exactly as given.
            EXPECT_EQ(e.messaggio(), QStringLiteral("I margini di stampa \"%1\" non lasciano spazio per l'elenco sulla pagina.")
                                         .arg(p.Margini));
        }
    }
}

// A card: each record an empty line, then one caption/value line per field, the captions as wide
// as the longest, the values to the right margin.
TEST(ElencoTest, ACardPutsEachFieldOnItsOwnLine)
{
    auto d = dati(2);
    const PreparedReport r = prepara(*d, parametri(QStringLiteral("S"), TreColonne));
    ASSERT_EQ(r.name, "frStampaGiustificata");
    // Card mode S gives the report frStampaGiustificata and its own title.
    EXPECT_EQ(r.title, "Quorvata - Stampa giustificata");
    const PreparedPage& pagina = r.pages.at(0);
    const auto titoli = pagina.named("Colonna2");
    ASSERT_EQ(titoli.size(), 2u);
    // Lines are 18 apart, so the first caption of a record sits 18 above the second.
    const double inizio = titoli[0]->rect.y() - 18; // the record's band starts one line above its second field
    // A caption is as wide as characters × 8 × 1.2, truncated: "Saldo" has 5 characters, giving
    // 48.
    const double larghezza = std::trunc(5 * 8 * 1.2); // "Saldo", the longest caption
    for (int campo = 1; campo <= 3; ++campo) {
        const PreparedText& titolo = *pagina.named("Colonna" + QString::number(campo)).at(0);
        const PreparedText& valore = *pagina.named("Dato" + QString::number(campo)).at(0);
        EXPECT_EQ(titolo.rect.y(), inizio + 18.0 * (campo - 1)) << campo;
        EXPECT_EQ(titolo.rect.x(), 40);
        EXPECT_EQ(titolo.rect.width(), larghezza);
        EXPECT_EQ(valore.rect.x(), 40 + larghezza);
        // Values end at the right margin, 40 in from the page's edge.
        EXPECT_EQ(valore.rect.right(), r.pageSize.width() - 40);
    }
    // The first caption sits 80 below the title.
    EXPECT_EQ(pagina.named("Colonna1").at(0)->rect.y() - testo(pagina, "Titolo").rect.y(), 98 - 36 + 18);
    // The next record begins after an empty line and 5 units.
    EXPECT_EQ(pagina.named("Colonna1").at(1)->rect.y() - pagina.named("Colonna1").at(0)->rect.y(), 4 * 18 + 5);
    // In a card, format M prints 1,5, not the 1,50 of the tabular list.
    EXPECT_EQ(pagina.named("Dato3").at(0)->text(), "1,5");
}

// A detail list flows the pairs along the line; "P" prints two decimals, the caption unchanged.
TEST(ElencoTest, ADetailListFlowsItsPairsAndFormatsP)
{
    auto d = dati(1);
    const PreparedReport r = prepara(*d, parametri(QStringLiteral("G"), "N°|CODICE|R|80\nNome|NOME|L|150\nSaldo|SALDO|R|100|P\nAltro|NOME|L|400"));
    const PreparedPage& pagina = r.pages.at(0);
    const PreparedText& codice = testo(pagina, "Colonna1");
    // The caption "N°" has 2 characters, so trunc(2 × 8 × 1.2) = 19; the value keeps its column
    // width, 80 × 1.2 = 96.
    EXPECT_EQ(codice.rect.width(), std::trunc(2 * 8 * 1.2));
    EXPECT_EQ(testo(pagina, "Dato1").rect.width(), 96);
    EXPECT_EQ(testo(pagina, "Colonna2").rect.y(), codice.rect.y());
    // The next caption starts where the previous value ends, on the same line.
    EXPECT_EQ(testo(pagina, "Colonna2").rect.x(), testo(pagina, "Dato1").rect.right());
    EXPECT_EQ(testo(pagina, "Colonna3").text(), "Saldo");
    EXPECT_EQ(testo(pagina, "Dato3").text(), "1,50");
    // The fourth pair does not fit: the third value reaches the right margin, the fourth a new line.
    EXPECT_EQ(testo(pagina, "Dato3").rect.right(), r.pageSize.width() - 40);
    EXPECT_EQ(testo(pagina, "Colonna4").rect.y(), codice.rect.y() + 18);
    EXPECT_EQ(testo(pagina, "Colonna4").rect.x(), 40);
    EXPECT_EQ(testo(pagina, "Dato4").rect.right(), r.pageSize.width() - 40);
}

TEST(ElencoTest, AThousandRowsTellTheRealPageCount)
{
    auto d = dati(1000);
    TParametriElenco p = parametri(QStringLiteral("T"), TreColonne);
    // Landscape, so the width exceeds the height.
    p.Orizzontale = true;
    const PreparedReport r = prepara(*d, p);
    EXPECT_GT(r.pageSize.width(), r.pageSize.height());
    EXPECT_GT(r.pageCount(), 30);
    // The first page already names the final page count.
    EXPECT_EQ(testo(r.pages[0], "NumeroPagina").text(), QStringLiteral("Pagina 1 di %1").arg(r.pageCount()));
    int righe = 0;
    for (const PreparedPage& pagina : r.pages)
        righe += int(pagina.named("Dato2").size());
    // Across all pages every one of the 1000 rows appears exactly once.
    EXPECT_EQ(righe, 1000);
}

// A width that is not an integer stops the print with a message that names the line; an unknown
// mode prints nothing.
TEST(ElencoTest, AWrongWidthIsToldAndAnUnknownModePrintsNothing)
{
    ScriptedUi ui;
    auto d = dati(2);
    TfrmFastReportBASE stampa;
    // "1x0" is not an integer, so the message quotes the whole line.
    stampa.StampaElenco(*d, parametri(QStringLiteral("T"), QStringLiteral("N°|CODICE|R|80\nNome|NOME|L|1x0")));
    EXPECT_EQ(ui.messageTexts(), QStringList{"La larghezza della colonna di stampa \"Nome|NOME|L|1x0\" non è un numero intero."});
    stampa.StampaElenco(*d, parametri(QStringLiteral("X"), TreColonne));
    // An unknown mode shows neither a message nor a preview.
    EXPECT_TRUE(ui.requests().isEmpty());

    QString anteprima;
    ui.onPreview([&](QDialog& dialogo) {
        anteprima = dialogo.windowTitle();
        auto& p = dynamic_cast<ReportPreview&>(dialogo);
        // The preview holds the single page of the two rows.
        EXPECT_EQ(p.report().pageCount(), 1);
        EXPECT_EQ(p.lblPagina->text(), "Pagina 1 di 1");
    });
    stampa.StampaElenco(*d, parametri(QStringLiteral("G"), TreColonne));
    EXPECT_EQ(anteprima, "Quorvata - Stampa giustificata");
}

TEST(ElencoTest, TheConfirmationTellsFilterAndRecords)
{
    TfrmStampaAnagraficaBASE dialogo;
    EXPECT_EQ(dialogo.windowTitle(), "Stampa");
    // Filtered, with 120 records.
    dialogo.ImpostaInfo(nullptr, true, 120);
    EXPECT_EQ(dialogo.lblFiltro->text(), "Archivio filtrato : SI");
    EXPECT_EQ(dialogo.lblRec->text(), "Record interessati all'operazione richiesta : 120");
    TfrmStampaAnagraficaBASE altro;
    altro.ImpostaInfo(nullptr, false, 0);
    EXPECT_EQ(altro.lblFiltro->text(), "Archivio filtrato : NO");
    // The buttons' tooltips speak of printing.
    EXPECT_EQ(altro.btnProcedi->toolTip(), "Procedi alla stampa dei record selezionati");
    EXPECT_EQ(altro.btnAnnulla->toolTip(), "Annulla la stampa");
}

namespace {

using StampaArchivioTest = ArchivioFixture;

// The catalogue's list/detail form printing its code and description.
class TfrmCatalogoStampa : public TfrmBasePageC {
public:
    explicit TfrmCatalogoStampa(QWidget* owner) : TfrmBasePageC(owner)
    {
        setObjectName(QStringLiteral("frmCatalogoStampa"));
        // Ordered by CODICE. Each ordering item pairs a name with its ascending and descending
        // order.
        Query->setSql(QStringLiteral("SELECT CODICE, DESCRIZIONE, GRUPPO FROM CATALOGO ORDER BY CODICE FOR UPDATE"));
        Query->setOrderingItems({QStringLiteral("CODICE=CODICE;CODICE DESC"), QStringLiteral("DESCRIZIONE=DESCRIZIONE;DESCRIZIONE DESC")});
    }
    QString NomeTabella() override { return QStringLiteral("CATALOGO"); }
    QString CampiStampaTabellare() override
    {
        const QString campi = TfrmBasePageC::CampiStampaTabellare();
        // The form's own columns are used when they are not empty; otherwise code and description
        // are printed.
        return campi.isEmpty() ? QStringLiteral("N°|CODICE|R|80\nDescrizione|DESCRIZIONE|L|300") : campi;
    }
};

} // namespace

// The print of an archive: the confirmation with the filter and the count, then the list of the
// rows as the form shows them (criteria, ordering), on "Procedi" only.
TEST_F(StampaArchivioTest, TheArchivePrintConfirmsAndListsTheRowsAsShown)
{
    ScriptedUi ui;
    QPointer<TfrmCatalogoStampa> form;
    apri(form);
    ASSERT_TRUE(form);
    form->Query->setOrderingItemNo(-2);
    // A search on GRUPPO 2 narrows the rows before printing; the queued events are then run.
    form->Query->enterSearch();
    form->Query->fieldByName("GRUPPO")->setValue(QStringLiteral("2"));
    form->Query->post();
    QCoreApplication::processEvents();

    QStringList etichette;
    // The confirmation's two labels are read before it is accepted.
    ui.answerDialog([&](QDialog& d) {
        auto& conferma = dynamic_cast<TfrmStampaAnagraficaBASE&>(d);
        etichette << conferma.lblFiltro->text() << conferma.lblRec->text();
        return int(QDialog::Accepted);
    });
    QStringList stampati;
    QString titolo;
    QString colonna;
    ui.onPreview([&](QDialog& d) {
        const auto& p = dynamic_cast<ReportPreview&>(d).report();
        // Cleared on each preview, so it holds the rows of the last print only.
        stampati.clear();
        for (const PreparedText* t : p.pages[0].named("Dato2"))
            stampati << t->text();
        titolo = p.pages[0].named("Titolo").at(0)->text();
        colonna = p.pages[0].named("Colonna1").at(0)->text();
    });
    form->StampaTabellare();
    // The list follows the form's filter (3 rows) and its chosen ordering.
    EXPECT_EQ(etichette, (QStringList{"Archivio filtrato : SI", "Record interessati all'operazione richiesta : 3"}));
    EXPECT_EQ(stampati, (QStringList{"GAMMA", "DELTA", "BETA"}));
    // The title's first line is the heading DATIAZIENDA, with the layout's title, if any, on the
    // next.
    EXPECT_EQ(titolo, "DATIAZIENDA");
    EXPECT_EQ(colonna, "N°");

    // Annulla: no list.
    stampati.clear();
    // Rejected, so the preview handler never runs and stampati stays empty.
    ui.answerDialog(int(QDialog::Rejected));
    form->StampaTabellare();
    EXPECT_TRUE(stampati.isEmpty());

    // The .stm layout's columns and title replace the form's own; an empty [TAB_CAMPI] leaves the
    // form's own columns.
    QDir().mkpath(master->GetCartellaStampe());
    // Writes the .stm layout at the path the form reads it from.
    const auto scrivi = [&](const QByteArray& testo) {
        QFile stm(form->FileImpostazioniStampa());
        ASSERT_TRUE(stm.open(QIODevice::WriteOnly));
        stm.write(testo);
    };
    scrivi("[GENERALI]\r\nTITOLO=Catalogo\r\n[TAB_CAMPI]\r\nA=Gruppo|GRUPPO|R|50\r\nB=Voce|DESCRIZIONE|L|200\r\n");
    ui.answerDialog(int(QDialog::Accepted));
    form->StampaTabellare();
    // The rows stay the same; only the columns and the title change.
    EXPECT_EQ(stampati, (QStringList{"GAMMA", "DELTA", "BETA"}));
    EXPECT_EQ(titolo, "DATIAZIENDA\nCatalogo");
    EXPECT_EQ(colonna, "Gruppo");
    // TAB_CAMPI is empty, so the form's own columns come back while the title still comes from the
    // file.
    scrivi("[GENERALI]\r\nTITOLO=Voci\r\n[TAB_CAMPI]\r\n[TAB_TOTALI]\r\nT=1|Tot.\r\n");
    ui.answerDialog(int(QDialog::Accepted));
    form->StampaTabellare();
    EXPECT_EQ(colonna, "N°");
    EXPECT_EQ(titolo, "DATIAZIENDA\nVoci");
}

// Tabular and detail prints of an empty list do nothing; the card print asks anyway.
TEST_F(StampaArchivioTest, AnEmptyListPrintsOnlyACardAfterAsking)
{
    ScriptedUi ui;
    QPointer<TfrmCatalogoStampa> form;
    apri(form);
    ASSERT_TRUE(form);
    form->Query->enterSearch();
    form->Query->fieldByName("GRUPPO")->setValue(QStringLiteral("77"));
    form->Query->post();
    // GRUPPO 77 matches no row.
    ASSERT_TRUE(form->Query->isEmpty());
    form->StampaTabellare();
    form->StampaDettagli();
    // Tabular and detail prints of an empty list open neither the dialog nor a preview.
    EXPECT_TRUE(ui.requests().isEmpty());
    QString rec;
    ui.answerDialog([&](QDialog& d) {
        rec = dynamic_cast<TfrmStampaAnagraficaBASE&>(d).lblRec->text();
        return int(QDialog::Rejected);
    });
    // The card print opens the confirmation anyway, reporting 0 records, and is rejected there.
    form->StampaScheda();
    EXPECT_EQ(rec, "Record interessati all'operazione richiesta : 0");
}
