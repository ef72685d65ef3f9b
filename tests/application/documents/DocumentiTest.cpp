/*
 * Exercises the RTF document generator. Two fixture-free tests check rules that need no data: the
 * periodicity wording and an invoice's destination and copy folders. The Documenti tests render
 * against the fixture's practice. Some use small templates written by the test and compare the
 * saved bytes exactly; others use the shipped templates, converted to text by DocumentiPdf and
 * searched for expected strings. Each print call is preceded by its scripted save answers, and in
 * the templates the tags are escaped braces \{...\}.
 */
#include "DocumentiFixture.h"
#include "DocumentiPdf.h"

#include "Aziende.h"
#include "Fatture.h"
#include "Lavoratori.h"
#include "RelazioniSanitarie.h"
#include "Sopralluoghi.h"
#include "Sorveglianza.h"
#include "Visite.h"
#include "db/Dataset.h"
#include "db/MemDataset.h"

#include <QAction>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Finds the action by object name anywhere under the form; returns null when there is none.
QAction* voce(QWidget* form, const char* nome)
{
    return form->findChild<QAction*>(QString::fromLatin1(nome));
}

} // namespace

TEST(DocumentiRegole, PeriodicitaInParoleENellaTabella)
{
    // A periodicity code, its frequency, and the expected text in words (third argument false) and
    // in a table cell (true).
    struct Caso {
        const char* tipo;
        int frequenza;
        const char* tag;
        const char* cella;
    };
    // For example "MM" with 6 reads "Ogni 6 mesi" in words and "6 mesi" in a cell; "UT" and "AO"
    // ignore the frequency; an unknown code gives nothing in words but the code itself in a cell;
    // an empty code gives nothing either way.
    const Caso casi[] = {
        {"UT", 1, "Primo controllo e su richiesta", "Primo controllo e su richiesta"},
        {"AO", 3, "All'occorrenza", "All'occorrenza"},
        {"GG", 15, "Ogni 15 giorni", "15 giorni"},
        {"SS", 2, "Ogni 2 settimane", "2 settimane"},
        {"MM", 6, "Ogni 6 mesi", "6 mesi"},
        {"AA", 1, "Ogni 1 anni", "1 anni"},
        {"XX", 4, "", "XX"},
        {"", 4, "", ""},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.tipo);
        EXPECT_EQ(TfrmRTFReport::TestoPeriodicita(QLatin1String(c.tipo), c.frequenza, false), QString::fromUtf8(c.tag));
        EXPECT_EQ(TfrmRTFReport::TestoPeriodicita(QLatin1String(c.tipo), c.frequenza, true), QString::fromUtf8(c.cella));
    }
}

TEST(DocumentiRegole, DestinazioneECopiaDellaFattura)
{
    struct Caso {
        const char* cliente;
        const char* percorsoFatture;
        const char* cartella;
        const char* copia;
    };
    // The client's folder wins as target and the options' invoices folder is the copy; when one of
    // them is empty the program's Fatture folder takes its place; with both empty the invoice goes
    // to that folder with no copy.
    const Caso casi[] = {
        {"/aziende/acme/2024", "/fatture", "/aziende/acme/2024", "/fatture"},
        {"/aziende/acme/2024", "", "/aziende/acme/2024", "/prog/Fatture"},
        {"", "/fatture", "/fatture", "/prog/Fatture"},
        {"", "", "/prog/Fatture", ""},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.cliente) + " " + c.percorsoFatture);
        const TDestinazioneFattura d = TfrmRTFReport::DestinazioneFattura(
            QLatin1String(c.cliente), QLatin1String(c.percorsoFatture), QStringLiteral("/prog/Fatture"));
        EXPECT_EQ(d.Cartella, QLatin1String(c.cartella));
        EXPECT_EQ(d.CartellaCopia, QLatin1String(c.copia));
    }
}

class Documenti : public DocumentiFixture {};

// The invoice lands in the client's year folder and its copy in the options' invoices folder;
// saved by the user into the copy folder itself, the document is not lost to its own copy.
TEST_F(Documenti, FatturaNellaCartellaDelClienteCopiataNelleFatture)
{
    QTemporaryDir cartelle;
    const QString cliente = cartelle.filePath(QStringLiteral("acme"));
    const QString fatture = cartelle.filePath(QStringLiteral("fatture"));
    QDir().mkpath(fatture);
    archive->run(QStringList{QStringLiteral("UPDATE AZIENDE SET PERCORSODOCUMENTI = '%1' WHERE SIGLA = 'A1'").arg(cliente),
                             QStringLiteral("UPDATE VALORIDEFAULT SET PERCORSOFATTURE = '%1'").arg(fatture)});
    // The template prints the word Fattura and the invoice number, so invoice 7 gives "Fattura 7".
    const QString modelloFattura = modello(QStringLiteral("Fattura.rtf"), "{\\rtf1 Fattura \\{Fatture.NUMERO\\}}");

    const QString salvata = cliente + QStringLiteral("/2024/Fattura2024-7.rtf");
    ui.answerFile(salvata);
    ui.answer(UiButton::No);
    rtf().StampaFattura(2024, 7, modelloFattura, QStringLiteral("Fattura2024-7"));
    // The suggestion is the client's folder, the invoice's year, and the name with an upper-case
    // .RTF extension.
    EXPECT_EQ(suggerito(), cliente + QStringLiteral("/2024/Fattura2024-7.RTF"));
    EXPECT_TRUE(leggi(salvata).contains("Fattura 7"));
    // The copy in the invoices folder keeps the saved file's name and holds the same bytes.
    EXPECT_EQ(leggi(fatture + QStringLiteral("/Fattura2024-7.rtf")), leggi(salvata));

    const QString nellaCopia = fatture + QStringLiteral("/Mia.rtf");
    ui.answerFile(nellaCopia);
    ui.answer(UiButton::No);
    rtf().StampaFattura(2024, 7, modelloFattura, QStringLiteral("Fattura2024-7"));
    EXPECT_TRUE(leggi(nellaCopia).contains("Fattura 7"));

    // Cancelled: no document, no copy.
    QFile::remove(fatture + QStringLiteral("/Fattura2024-7.rtf"));
    // An empty path stands for a cancelled save dialog.
    ui.answerFile(QString());
    rtf().StampaFattura(2024, 7, modelloFattura, QStringLiteral("Fattura2024-7"));
    EXPECT_FALSE(QFileInfo::exists(fatture + QStringLiteral("/Fattura2024-7.rtf")));
    // Nothing was asked beyond what the script answered.
    EXPECT_TRUE(ui.unexpected().isEmpty()) << ui.unexpected().join(QLatin1Char('\n')).toStdString();
}

// The dated documents start in the document's own company's folder, with the year.
TEST_F(Documenti, CartellaInizialeDellAziendaDelDocumento)
{
    QTemporaryDir cartelle;
    // Only B2 gets a documents folder; A1 keeps none.
    archive->run(QStringList{
        QStringLiteral("UPDATE AZIENDE SET PERCORSODOCUMENTI = '%1' WHERE SIGLA = 'B2'").arg(cartelle.filePath(QStringLiteral("beta"))),
        "INSERT INTO AZIENDE_SOPRALLUOGHI (SIGLAAZIENDA, ANNO, CODICE, DATA) VALUES ('B2', 2024, 71, DATE '2024-05-06')"});
    // The current company is A1, so the suggested folder below comes from the inspection's
    // company, B2.
    ASSERT_EQ(master->GetAziendaCorrente(), QStringLiteral("A1"));
    const QString m = modello(QStringLiteral("Sopralluogo.rtf"), "{\\rtf1 \\{Aziende.RAGIONESOCIALE\\}}");
    ui.answerFile(QString());
    rtf().StampaSopralluogo(QStringLiteral("B2"), 2024, 71, m, QStringLiteral("Sopralluogo06_05_2024"));
    EXPECT_EQ(suggerito(), cartelle.filePath(QStringLiteral("beta/2024/Sopralluogo06_05_2024.RTF")));

    // ACME has no folder: the documents folder, without a year.
    ui.answerFile(QString());
    rtf().StampaSopralluogo(QStringLiteral("A1"), 2024, 70, m, QStringLiteral("Sopralluogo05_04_2024"));
    // Only the folder is compared, not the file name.
    EXPECT_EQ(QFileInfo(suggerito()).absolutePath(), QDir(master->GetCartellaDocumenti()).absolutePath());
}

// Each visit of the selection is a block of the fitness document, repositioned by TrovaVisita, in
// the selection's order; a line without "_" stops the document before the save dialog.
TEST_F(Documenti, IdoneitaDiPiuVisiteUnBloccoPerVisita)
{
    // One block per selected visit: surname, judgement, P when it has prescriptions, L when it has
    // limitations, and one asterisk per exam.
    const QString m = modello(QStringLiteral("Idoneita.rtf"),
                              "{\\rtf1 \\{for VisiteSelezionate\\}\\{TrovaVisita\\}[\\{Aziende_Lavoratori.COGNOME\\} "
                              "\\{Aziende_Lavoratori_Visite.DES_GIUDIZIO\\}\\{if Prescrizioni\\} P\\{endif\\}"
                              "\\{if Limitazioni\\} L\\{endif\\} \\{for Aziende_Lavoratori_Visite_Esami\\}*\\{end\\}]"
                              "\\{end\\}}");
    const QString file = salvaCome(QStringLiteral("idoneita.rtf"));
    // The selection is one worker_visit pair per line, CR LF separated; -1 for worker and visit
    // means no single visit is given.
    rtf().StampaIdoneita(QStringLiteral("A1"), -1, -1, QStringLiteral("51_61\r\n50_60"), m, QStringLiteral("Idoneita"));
    // The blocks follow the selection's order, 61 before 60; visit 61 has no prescriptions,
    // limitations or exams, so it prints surname and judgement alone.
    EXPECT_EQ(leggi(file).toStdString(), std::string("{\\rtf1 [BIANCHI IDONEO ][ROSSI IDONEO CON PRESCRIZIONI E LIMITAZIONI P L **]}"));

    ui.answerFile(QString());
    // A single visit and an empty selection: VisiteSelezionate holds just that visit, and the save
    // is cancelled.
    rtf().StampaIdoneita(QStringLiteral("A1"), 50, 60, QString(), m, QStringLiteral("Idoneita"));
    EXPECT_EQ(rtf().VisiteSelezionate->recordCount(), 1);

    const int richieste = int(ui.requests().size());
    // "5060" has no underscore: no save dialog is asked, and the error message quotes the bad
    // line.
    rtf().StampaIdoneita(QStringLiteral("A1"), -1, -1, QStringLiteral("51_61\r\n5060"), m, QStringLiteral("Idoneita"));
    EXPECT_EQ(ui.requests().size(), richieste);
    ASSERT_FALSE(ui.messages().isEmpty());
    EXPECT_TRUE(ui.messages().last().text.startsWith(QStringLiteral("ERRORE durante la creazione del documento.")));
    EXPECT_TRUE(ui.messages().last().text.contains(QStringLiteral("5060")));
}

// The visit's conditions: Psicotropa for a drug test (type "A", reason "D"), NotPsicotropa for a
// visit neither of type "A" nor for that reason; a visit with one of the two, or no visit, is
// neither.
TEST_F(Documenti, PsicotropaENotPsicotropaSiEscludono)
{
    const QString m = modello(QStringLiteral("Congedo.rtf"),
                              "{\\rtf1 \\{if Psicotropa\\}SI\\{endif\\}\\{if NotPsicotropa\\}NO\\{endif\\}}");
    struct Caso {
        const char* tipo;
        const char* motivo;
        const char* atteso;
        // Visit 60 unless a case says otherwise; 999 does not exist.
        int visita = 60;
    };
    for (const Caso& c : {Caso{"A", "D", "SI"}, Caso{"A", "S", ""}, Caso{"E", "D", ""}, Caso{"P", "S", "NO"},
                          Caso{"E", "I", "NO"}, Caso{"E", "I", "", 999}}) {
        SCOPED_TRACE(std::string(c.tipo) + c.motivo + " visit " + std::to_string(c.visita));
        // Each case overwrites visit 60's flags before printing.
        archive->run(QStringLiteral("UPDATE AZIENDE_LAVORATORI_VISITE SET FLAG_PREVENTIVA = '%1', FLAG_MOTIVAZIONE = '%2' "
                                    "WHERE SIGLAAZIENDA = 'A1' AND CODICE = 60")
                         .arg(QLatin1String(c.tipo), QLatin1String(c.motivo)));
        const QString file = salvaCome(QStringLiteral("congedo.rtf"));
        rtf().StampaVisita(QStringLiteral("A1"), 50, c.visita, m, QStringLiteral("CongedoParentale"));
        EXPECT_EQ(leggi(file).toStdString(), std::string("{\\rtf1 ") + c.atteso + "}");
    }
}

// An invoice's VAT lines walked by the template: AliquotaNulla, asked in the middle of the walk,
// leaves the walk where it was.
TEST_F(Documenti, AliquotaNullaNonSpostaIlRiepilogoIVA)
{
    // Per VAT line: the rate, "esente" when AliquotaNulla holds, "zero" when ImpostaNulla holds.
    const QString m = modello(QStringLiteral("Fattura.rtf"),
                              "{\\rtf1 \\{for FattureIVA\\}[\\{FattureIVA.ALIQUOTA\\}\\{if AliquotaNulla\\} esente\\{endif\\}"
                              "\\{if ImpostaNulla\\} zero\\{endif\\}]\\{end\\}}");
    const QString file = salvaCome(QStringLiteral("fattura.rtf"));
    rtf().StampaFattura(2024, 7, m, QStringLiteral("Fattura2024-7"));
    // "esente" shows on both lines but "zero" only on the 0,00 one; the 22,00 line still prints,
    // so the check for AliquotaNulla left the walk on its line.
    EXPECT_EQ(leggi(file).toStdString(), std::string("{\\rtf1 [0,00 esente zero][22,00 esente]}"));
}

// The shipped invoice as a reader sees it: a discount stands between the gross and the taxable it
// was taken from, and a contribution shows only when there is one.
TEST_F(Documenti, LaFatturaMostraLoScontoPrimaDellImponibileEIlContributoSoloSeCe)
{
    // Invoice 8: one line of 100 with a 10% discount, and a 4% contribution on the invoice.
    archive->run(QStringList{
        "INSERT INTO FATTURE (ANNO, NUMERO, DATA, C_CLIENTE, C_CODICE_IVA, PERC_CONTRIBUTO, PERC_RITENUTA) "
        "VALUES (2024, 8, DATE '2024-06-20', 'A1', 1, 4, 0)",
        "INSERT INTO FATTURE_DETT (ANNO, NUMERO, CODICE, DES_DESCRIZIONE, IMPORTO, PERC_SCONTO, C_CODICE_IVA) "
        "VALUES (2024, 8, 3, 'SOPRALLUOGO', 100, 10, 1)",
    });
    DocumentiPdf pdf;
    QStringList documenti;
    // Both invoices are saved first and converted together in one call.
    for (int numero : {7, 8}) {
        documenti << pdf.percorso(QStringLiteral("Fattura%1.rtf").arg(numero));
        ui.answerFile(documenti.last());
        ui.answer(UiButton::No);
        rtf().StampaFattura(2024, numero, QDir(DocumentiPdf::modelliBase()).filePath(QStringLiteral("Fattura.rtf")),
                            QStringLiteral("Fattura2024-%1").arg(numero));
    }
    // One text per document, in the order given.
    const QStringList testi = pdf.converti(documenti);
    ASSERT_EQ(testi.size(), 2) << pdf.errore().toStdString();
    // The reader's text has the labels of the totals, then their amounts.
    const QString senza = testi[0].simplified(), con = testi[1].simplified();
    ASSERT_FALSE(senza.isEmpty()) << pdf.errore().toStdString();
    EXPECT_TRUE(senza.contains(QStringLiteral("Totali Imponibile prestazioni Spese IVA Bollo"))) << senza.toStdString();
    // Invoice 7 has no discount or contribution: taxable 150,50 + 80,00 = 230,50, expenses 0,00,
    // VAT 33,11, stamp 0,00, total 263,61.
    EXPECT_TRUE(senza.contains(QStringLiteral("230,50 0,00 33,11 0,00 263,61"))) << senza.toStdString();
    EXPECT_FALSE(senza.contains(QStringLiteral("Sconto"))) << senza.toStdString();

    // 100,00 less 10% = 90,00; contribution 4% = 3,60; VAT 22% of 93,60 = 20,59.
    EXPECT_TRUE(con.contains(QStringLiteral("Totali Prestazioni Sconto Imponibile prestazioni Spese Contributo (4,00%) IVA")))
        << con.toStdString();
    // The amounts follow the labels' order: Prestazioni 100,00, Sconto -10,00, Imponibile 90,00,
    // Spese 0,00, Contributo 3,60, IVA 20,59.
    EXPECT_TRUE(con.contains(QStringLiteral("100,00 -10,00 90,00 0,00 3,60 20,59"))) << con.toStdString();
}

// The shipped invoice's client block holds a name of the field's full length beside the invoice's
// number and date: no word of it wraps under them to the left margin.
TEST_F(Documenti, LaFatturaTieneIlNomeDelClienteNelSuoRiquadro)
{
    const QString nome = QStringLiteral("OFFICINE MECCANICHE SANT'AMBROGIO S.R.L. REPARTO TORNERIA FRESATURA E "
                                        "MONTAGGIO STAMPI LAMIERE PAVIA");
    ASSERT_EQ(nome.size(), 100);
    // Single quotes are doubled for the SQL literal; the name has one.
    archive->run(QStringLiteral("UPDATE FATTURE SET DES_RAGIONESOCIALE = '%1' WHERE ANNO = 2024 AND NUMERO = 7")
                     .arg(QString(nome).replace(QLatin1Char('\''), QStringLiteral("''"))));
    DocumentiPdf pdf;
    const QString documento = pdf.percorso(QStringLiteral("Fattura7.rtf"));
    ui.answerFile(documento);
    ui.answer(UiButton::No);
    rtf().StampaFattura(2024, 7, QDir(DocumentiPdf::modelliBase()).filePath(QStringLiteral("Fattura.rtf")),
                        QStringLiteral("Fattura2024-7"));
    // The second argument asks for per-page text with each word's box, parsed below by its xMin.
    const QStringList pagine = pdf.converti({documento}, true);
    ASSERT_EQ(pagine.size(), 1);
    ASSERT_FALSE(pagine[0].isEmpty()) << pdf.errore().toStdString();

    // Each word's left edge, in reading order.
    static const QRegularExpression parola(QStringLiteral("<word xMin=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
    QList<QPair<QString, double>> parole;
    for (auto m = parola.globalMatch(pagine[0]); m.hasNext();) {
        const QRegularExpressionMatch p = m.next();
        QString testo = p.captured(2);
        // The converter writes the apostrophe as an entity in either of two forms; both are put
        // back so words compare with the name's words.
        testo.replace(QStringLiteral("&apos;"), QStringLiteral("'")).replace(QStringLiteral("&#39;"), QStringLiteral("'"));
        parole.append({testo, p.captured(1).toDouble()});
    }
    // The left edge of "Spett.le" is the block's margin, the bound every word of the name is held
    // to.
    const auto spettabile = std::find_if(parole.begin(), parole.end(), [](const auto& p) { return p.first == "Spett.le"; });
    ASSERT_NE(spettabile, parole.end()) << pagine[0].toStdString();
    const QStringList delNome = nome.split(QLatin1Char(' '));
    int trovate = 0;
    // Every word of the name between Spett.le and Prestazioni must start at most 1 unit left of
    // it; a word wrapped back to the page's left margin fails.
    for (auto p = spettabile; p != parole.end() && p->first != "Prestazioni"; ++p)
        if (delNome.contains(p->first)) {
            ++trovate;
            EXPECT_GE(p->second, spettabile->second - 1) << p->first.toStdString();
        }
    // At least one match per word of the name, so no word went missing from the block.
    EXPECT_GE(trovate, delNome.size());
}

// The health report's kind-per-department conditions, sick leave named either way; a visit of
// type "Altro" is of its reason's kind alone, an unfit worker on request among them.
TEST_F(Documenti, RiepiloghiPerRepartoETipo)
{
    // First, per department: E, P, A, D for each kind of summary it has. Then, after "|", per
    // visit kind with a summary: kind=count, and per department in brackets the judgement
    // descriptions.
    const QString m = modello(
        QStringLiteral("Relazione.rtf"),
        "{\\rtf1 \\{for Aziende_Reparti\\}\\{if RiepilogoPeriodicheReparto\\}E\\{endif\\}\\{if RiepilogoPreventiveReparto\\}P"
        "\\{endif\\}\\{if RiepilogoAssenzeReparto\\}A\\{endif\\}\\{if RiepilogoPsicotropeReparto\\}D\\{endif\\}\\{end\\}|"
        "\\{for TipiVisite\\}\\{func SETRIEPILOGO x\\}\\{if Riepilogo\\}\\{TipiVisite.TIPO\\}=\\{Riepilogo.VALORE\\}"
        "\\{for Aziende_Reparti\\}\\{if RiepilogoReparto\\}\\{func SETREPARTO x\\}(\\{for RiepilogoEsiti\\}"
        "\\{RiepilogoEsiti.DESCRIZIONE\\}\\{end\\})\\{endif\\}\\{end\\} \\{endif\\}\\{end\\}}");
    const struct {
        const char* tipo;
        const char* motivo;
        const char* idoneita;
        const char* atteso;
    } casi[] = {
        {"P", "A", "I", "EP|PREVENTIVE=1(Idonei) PERIODICHE=1(Idonei con limitazioni e prescrizioni) "},
        {"A", "A", "I", "EA|PERIODICHE=1(Idonei con limitazioni e prescrizioni) ASSENZA=1(Idonei) "},
        {"A", "S", "T", "E|PERIODICHE=1(Idonei con limitazioni e prescrizioni) RICHIESTA=1(Non idonei temporaneamente) "},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(c.tipo) + c.motivo);
        archive->run(QStringLiteral("UPDATE AZIENDE_LAVORATORI_VISITE SET FLAG_PREVENTIVA = '%1', FLAG_MOTIVAZIONE = '%2', "
                                    "FLAG_IDONEITA = '%3' WHERE CODICE = 61")
                         .arg(QLatin1String(c.tipo), QLatin1String(c.motivo), QLatin1String(c.idoneita)));
        const QString file = salvaCome(QStringLiteral("relazione.rtf"));
        rtf().StampaRelazioneSanitaria(QStringLiteral("A1"), 2024, 90, m, QStringLiteral("RelazioneSanitariaAnnuale2024"));
        EXPECT_EQ(leggi(file).toStdString(), std::string("{\\rtf1 ") + c.atteso + "}");
    }
}

// The shipped health report, on visits of every kind in OFFICINA (each kind a count of its own,
// some kinds without judgements), prints in the department's section every kind
// with its count, and no heading without something under it: MAGAZZINO, without visits or exams,
// shows its name alone.
TEST_F(Documenti, TheHealthReportPrintsEveryKindOfVisitOfEachDepartment)
{
    const struct {
        const char* tipo;
        const char* motivo;
        const char* idoneita; // nullptr: no judgement
        const char* descrizione;
        int conta; // with the fixture's periodic and preventive visits
    } tipi[] = {
        {"P", "S", nullptr, "Visite preventive", 2},
        {"E", "S", nullptr, "Visite periodiche", 3},
        {"A", "C", "I", "Visite per cambio mansione", 3},
        {"A", "A", nullptr, "Visite dopo assenza per malattia superiore a 60 giorni", 4},
        {"A", "D", "T", "Visite per sostanze stupefacenti e psicotrope", 5},
        {"A", "V", nullptr, "Visite preassuntive", 6},
        {"A", "S", "S", "Visite su richiesta del lavoratore", 7},
        {"A", "F", nullptr, "Visite alla cessazione del rapporto di lavoro", 8},
        {"A", "I", "L", "Visite per idoneità a mansione specifica", 9},
    };
    int codice = 100;
    int giudicati = 0;
    for (const auto& t : tipi) {
        // Kinds P and E already have one fixture visit each: preventive adds 1 to reach 2,
        // periodic 2 to reach 3; each kind A adds its full count.
        const int nuove = t.conta - (QByteArray(t.tipo) == "A" ? 0 : 1);
        for (int i = 0; i < nuove; ++i)
            archive->run(QStringLiteral("INSERT INTO AZIENDE_LAVORATORI_VISITE (SIGLAAZIENDA, CODICE, C_LAVORATORE, DATA, "
                                        "C_REPARTO, FLAG_PREVENTIVA, FLAG_MOTIVAZIONE, FLAG_IDONEITA, ANNORELAZIONE, "
                                        "C_RELAZIONE) VALUES ('A1', %1, 51, DATE '2024-05-02', 40, '%2', '%3', %4, 2024, 90)")
                             .arg(codice++)
                             .arg(QLatin1String(t.tipo), QLatin1String(t.motivo),
                                  t.idoneita ? QStringLiteral("'%1'").arg(QLatin1String(t.idoneita)) : QStringLiteral("NULL")));
        // The fixture's preventive and periodic visits are judged.
        giudicati += t.idoneita || QByteArray(t.tipo) != "A" ? 1 : 0;
    }
    // Department 41 gets no visits or exams.
    archive->run(QStringLiteral("INSERT INTO AZIENDE_REPARTI (SIGLAAZIENDA, C_REPARTO) VALUES ('A1', 41)"));
    const QString file = salvaCome(QStringLiteral("relazione.rtf"));
    rtf().StampaRelazioneSanitaria(QStringLiteral("A1"), 2024, 90,
                                   QDir(DocumentiPdf::modelliBase()).filePath(QStringLiteral("RelazioneSanitariaAnnuale.rtf")),
                                   QStringLiteral("RelazioneSanitariaAnnuale2024"));
    // The document's text: paragraphs as lines, tabs kept, control words and groups gone.
    QString testo = QString::fromLatin1(leggi(file));
    for (const auto& [codiceRtf, lettera] : {std::pair{"\\'e0", "à"}, {"\\'e8", "è"}, {"\\'f9", "ù"}})
        testo.replace(QLatin1String(codiceRtf), QString::fromUtf8(lettera), Qt::CaseInsensitive);
    // \par followed by a letter, such as \pard, is a different control word and stays.
    testo.replace(QRegularExpression(QStringLiteral("\\\\par(?![a-z])")), QStringLiteral("\n"));
    testo.replace(QStringLiteral("\\tab "), QStringLiteral("\t"));
    // Removes every remaining control word with its optional signed number and trailing space,
    // then the braces.
    testo.remove(QRegularExpression(QStringLiteral("\\\\[a-z]+-?[0-9]* ?|[{}]")));
    const qsizetype inizio = testo.indexOf(QStringLiteral("Visite per reparto"));
    const qsizetype fine = testo.indexOf(QStringLiteral("Controlli su alcol"));
    ASSERT_GE(inizio, 0) << testo.toStdString();
    // If the closing heading is missing, fine is -1 and mid takes the rest of the text.
    const QString reparti = testo.mid(inizio, fine - inizio);
    const qsizetype magazzino = reparti.indexOf(QStringLiteral("Reparto MAGAZZINO"));
    const qsizetype officina = reparti.indexOf(QStringLiteral("Reparto OFFICINA"));
    ASSERT_GE(magazzino, 0) << reparti.toStdString();
    ASSERT_GT(officina, magazzino) << reparti.toStdString();
    // MAGAZZINO's part holds only its heading.
    EXPECT_EQ(reparti.mid(magazzino, officina - magazzino).trimmed(), QStringLiteral("Reparto MAGAZZINO"));
    const QString diOfficina = reparti.mid(officina);
    for (const auto& t : tipi)
        EXPECT_TRUE(diOfficina.contains(QStringLiteral("%1\t%2\n").arg(QString::fromUtf8(t.descrizione)).arg(t.conta)))
            << t.descrizione << "\n" << diOfficina.toStdString();
    EXPECT_EQ(diOfficina.count(QString::fromUtf8("Giudizi di idoneità:")), giudicati) << diOfficina.toStdString();
    // Only one department has exams, so the risks heading appears once.
    EXPECT_EQ(diOfficina.count(QStringLiteral("Accertamenti previsti dai rischi")), 1);
}

// The name each document suggests, from its form's command.
TEST_F(Documenti, NomiSuggeritiDaiComandi)
{
    const QString vuoto = modello(QStringLiteral("vuoto.rtf"), "{\\rtf1 }");
    // An empty template is placed under each shipped name in the models folder, so each command
    // finds a template to print.
    QDir().mkpath(master->GetCartellaModelli());
    for (const char* nome : {"Fattura.rtf", "CongedoParentale.rtf", "IdoneitàAzienda.rtf", "IdoneitàLavoratore.rtf",
                             "NominaMC.rtf", "Sert.rtf", "Sopralluogo.rtf", "PianoSorveglianza.rtf",
                             "RelazioneSanitariaAnnuale.rtf"})
        QFile::copy(vuoto, QDir(master->GetCartellaModelli()).filePath(QString::fromUtf8(nome)));

    struct Caso {
        std::function<QWidget*()> apri;
        const char* voce;
        const char* nome;
    };
    QPointer<TfrmAziende> aziende;
    QPointer<TfrmLavoratori> lavoratori;
    QPointer<TfrmVisite> visite;
    QPointer<TfrmFatture> fatture;
    QPointer<TfrmSopralluoghi> sopralluoghi;
    QPointer<TfrmSorveglianza> sorveglianza;
    QPointer<TfrmRelazioniSanitarie> relazioni;
    // Worker documents add the worker's name, the fitness ones after "_"; dated ones add the
    // document's date as dd_MM_yyyy, so the inspection of 5 April 2024 gives
    // Sopralluogo05_04_2024.
    const Caso casi[] = {
        {[&] { return apri(aziende); }, "mnuStampaNominaMC", "NominaMC.RTF"},
        {[&] { return apri(lavoratori); }, "mnuStampaSERT", "SertBIANCHI ANNA.RTF"},
        {[&] { return apri(visite); }, "mnuStampaCongedoParentale", "CongedoParentaleROSSI MARIO.RTF"},
        {[&] { return apri(visite); }, "mnuStampaIdoneitaAzienda", "IdoneitàAzienda_ROSSI MARIO.RTF"},
        {[&] { return apri(visite); }, "mnuStampaIdoneitaLavoratore", "IdoneitàLavoratore_ROSSI MARIO.RTF"},
        {[&] { return apri(fatture); }, "mnuStampaModello", "Fattura2024-7.RTF"},
        {[&] { return apri(sopralluoghi); }, "mnuStampaModello", "Sopralluogo05_04_2024.RTF"},
        {[&] { return apri(sorveglianza); }, "mnuStampaModello", "PianoSorveglianza01_02_2024.RTF"},
        {[&] { return apri(relazioni); }, "mnuStampaModello", "RelazioneSanitariaAnnuale2024.RTF"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.voce);
        QWidget* form = c.apri();
        ASSERT_TRUE(form);
        // The save is cancelled; only the suggested name is checked.
        ui.answerFile(QString());
        voce(form, c.voce)->trigger();
        EXPECT_EQ(QFileInfo(suggerito()).fileName().toStdString(), c.nome);
    }
    // 5 June 2024 gives 05_06_2024 after the name.
    EXPECT_EQ(TfrmRTFReport::NomeConData(QString::fromUtf8("IdoneitàAzienda"), QDate(2024, 6, 5)),
              QString::fromUtf8("IdoneitàAzienda05_06_2024"));
}

// Every shipped template rendered on the practice by its document and read back from its PDF: the
// practice, the company, the worker and the figures it names are there, and no tag is left.
TEST_F(Documenti, ModelliDistribuitiLettiDalPdf)
{
    TfrmRTFReport& r = rtf();
    const QString a1 = QStringLiteral("A1");
    using Stampa = std::function<void(const QString&, const QString&)>;
    struct Caso {
        const char* modello;
        Stampa stampa;
        QStringList attesi;
    };
    const QString rossi = QStringLiteral("ROSSI MARIO");
    std::vector<Caso> casi = {
        {"Sopralluogo.rtf", [&](const QString& m, const QString& n) { r.StampaSopralluogo(a1, 2024, 70, m, n); },
         {QStringLiteral("05/04/2024"), QStringLiteral("SCALA SENZA CORRIMANO"), QStringLiteral("INSTALLARE IL CORRIMANO")}},
        {"PianoSorveglianza.rtf", [&](const QString& m, const QString& n) { r.StampaPianoSorveglianza(a1, 2024, 80, m, n); },
         {QStringLiteral("AUDIOMETRIA SEMESTRALE"), QStringLiteral("SALDATORE"), QStringLiteral("6 mesi"),
          QStringLiteral("Ogni 6 mesi")}},
        {"CongedoParentale.rtf", [&](const QString& m, const QString& n) { r.StampaVisita(a1, 50, 60, m, n); },
         {rossi, QStringLiteral("RSSMRA80B03F205X"), QStringLiteral("10/03/2024")}},
        {"IdoneitàAzienda.rtf",
         [&](const QString& m, const QString& n) { r.StampaIdoneita(a1, -1, -1, QStringLiteral("50_60\n51_61"), m, n); },
         {rossi, QStringLiteral("BIANCHI ANNA"), QStringLiteral("OCCHIALI"), QStringLiteral("NO CARICHI"),
          QStringLiteral("10/03/2025")}},
        {"IdoneitàLavoratore.rtf", [&](const QString& m, const QString& n) { r.StampaIdoneita(a1, 50, 60, QString(), m, n); },
         {rossi, QStringLiteral("RUMORE"), QStringLiteral("SPIROMETRIA"), QStringLiteral("Alterato"),
          QStringLiteral("IDONEO CON PRESCRIZIONI E LIMITAZIONI")}},
        {"RelazioneSanitariaAnnuale.rtf",
         [&](const QString& m, const QString& n) { r.StampaRelazioneSanitaria(a1, 2024, 90, m, n); },
         {QStringLiteral("2024"), QStringLiteral("OFFICINA"), QStringLiteral("Idonei con limitazioni e prescrizioni"),
          QStringLiteral("OCCHIALI"), QStringLiteral("NO CARICHI"), QStringLiteral("AUDIOMETRIA"),
          QStringLiteral("Audiometrie classificate: 1")}},
        {"Fattura.rtf", [&](const QString& m, const QString& n) { r.StampaFattura(2024, 7, m, n); },
         {QStringLiteral("7/2024"), QStringLiteral("SOPRALLUOGO"), QStringLiteral("150,50"), QStringLiteral("33,11"),
          QStringLiteral("263,61"), QStringLiteral("esente")}},
    };
    // Company documents are expected to name the company's employer.
    for (const char* m : {"DelegaInfermiere.rtf", "InvitoVaccinazioneTetano.rtf", "NominaMC.rtf", "NominaMC1.rtf",
                          "NominaMC1Integrazione.rtf", "NominaMCTemporanea.rtf"})
        casi.push_back({m, [&](const QString& mod, const QString& n) { r.StampaDocumentoAzienda(a1, mod, n); },
                        {QStringLiteral("GIALLI PAOLO")}});
    for (const char* m : {"NonIdoneitàToxoAzienda.rtf", "RichiestaEsameIntegrativo.rtf", "NonIdoneitàToxo.rtf",
                          "RicevutaConsegnaDocumentazione.rtf", "VerbalePrelievo.rtf", "RifiutoDipendente.rtf",
                          "SchedaSanitariaToxo.rtf", "Sert.rtf", "AuditCQuestionario.rtf"})
        casi.push_back({m, [&](const QString& mod, const QString& n) { r.StampaDocumentoLavoratore(a1, 50, mod, n); },
                        {rossi}});

    DocumentiPdf pdf;
    QStringList documenti;
    for (const Caso& c : casi) {
        // Each document is saved under its template's base name in the converter's folder.
        const QString nome = QFileInfo(QString::fromUtf8(c.modello)).completeBaseName();
        documenti << pdf.percorso(nome + QStringLiteral(".rtf"));
        ui.answerFile(documenti.last());
        ui.answer(UiButton::No);
        c.stampa(QDir(DocumentiPdf::modelliBase()).filePath(QString::fromUtf8(c.modello)), nome);
    }
    // No error message was raised by any render.
    EXPECT_TRUE(ui.messageTexts().filter(QStringLiteral("ERRORE")).isEmpty()) << ui.messageTexts().join('\n').toStdString();
    const QStringList testi = pdf.converti(documenti);
    ASSERT_EQ(testi.size(), documenti.size()) << pdf.errore().toStdString();
    for (size_t i = 0; i < casi.size(); ++i) {
        SCOPED_TRACE(casi[i].modello);
        // A name may wrap onto the next line of the page.
        const QString testo = testi[int(i)].simplified();
        ASSERT_FALSE(testo.isEmpty()) << pdf.errore().toStdString();
        // A '{' left in the text means a tag was not replaced.
        EXPECT_FALSE(testo.contains(QLatin1Char('{'))) << testo.toStdString();
        QStringList attesi = casi[i].attesi;
        // Every document must also name the practice and the company.
        attesi << QStringLiteral("STUDIO VERDI") << QStringLiteral("ACME SPA");
        for (const QString& atteso : attesi)
            EXPECT_TRUE(testo.contains(atteso)) << atteso.toStdString() << "\n" << testo.toStdString();
    }
}
