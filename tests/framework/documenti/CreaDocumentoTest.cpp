/*
 * Exercises the document generator of TfrmRTFReportBASE from end to end. Each test writes a
 * template into a temporary folder, then calls CreaDocumento or StampaElencoRTF, which fill it
 * from in-memory data sets and from the overrides of a test subclass. The scripted UI supplies the
 * save path and the answer to the closing question. The checks cover the written bytes, the
 * dialogs and messages the UI recorded, the files left in the target folder and whether the data
 * set was left open. The fixture's folder, data set and form are rebuilt for each test, so nothing
 * carries over.
 */
#include "RTFReportBase.h"

#include "core/ScriptedUi.h"
#include "db/MemDataset.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Expected prefix of the error messages checked below; each failure case appends its cause to it,
// CRLF included.
const QString Errore = QStringLiteral("ERRORE durante la creazione del documento.\r\n");
// The question asked after a successful write. Answering No leaves the document unopened and Yes
// opens it.
const QString Successo = QStringLiteral("Creazione documento completata con successo. Vuoi aprirlo?");

// The product's answers, recorded.
class TfrmDocumentiProva : public TfrmRTFReportBASE {
public:
    // Only the tag Medico is answered here, with braces in its text so the output shows that
    // values are escaped; any other tag goes to the base class.
    bool ValoreTag(const QString& Tag, TagValue& Valore) override
    {
        if (Tag == QLatin1String("Medico")) {
            Valore.text = QStringLiteral("Dott. {Verdi}");
            return true;
        }
        return TfrmRTFReportBASE::ValoreTag(Tag, Valore);
    }
    bool ValutaCondizione(const QString& Condizione, bool& Risultato) override
    {
        // Any condition other than the literal Vero is false, so {if Vero} keeps its text and {if
        // Falso} drops it.
        Risultato = Condizione == QLatin1String("Vero");
        return true;
    }
    bool EseguiFunzione(const QString& Nome, const QString& Argomenti, TagValue& Valore) override
    {
        // Echoes the call as Nome(Argomenti), so {func Somma 1,2} renders as Somma(1,2) without
        // any arithmetic.
        Valore.text = Nome + QLatin1Char('(') + Argomenti + QLatin1Char(')');
        return true;
    }
};

class CreaDocumentoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Templates refer to the data set by this object name, as in {for Lavoratori} and
        // {Lavoratori.NOMINATIVO}; an unknown name fails with Can't find dataset.
        lavoratori.setObjectName(QStringLiteral("Lavoratori"));
        lavoratori.defineField(QStringLiteral("CODICE"), FieldType::Integer);
        lavoratori.defineField(QStringLiteral("NOMINATIVO"), FieldType::String, 60);
        lavoratori.open();
        lavoratori.appendRecord({1, QStringLiteral("ROSSI MARIO")});
        lavoratori.appendRecord({2, QStringLiteral("CITTÀ {ZETA} \\ A")});
        // Closed after filling, so that the tests can show the generator opens the data set for
        // the document and closes it again.
        lavoratori.close();
        // This folder does not exist yet; the cancel test shows it is created before the save
        // dialog appears.
        documenti.SetCartellaIniziale(cartella.filePath(QStringLiteral("Documenti")));
    }

    // Wraps testo in a minimal RTF header and closing brace and returns the file's path. Calls
    // with the same nome overwrite one file, so a test needing two templates at once passes a
    // second name.
    QString modello(const QByteArray& testo, const QString& nome = QStringLiteral("Modello.rtf"))
    {
        QFile f(cartella.filePath(nome));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("{\\rtf1\\ansi " + testo + "}");
        return f.fileName();
    }
    static QByteArray leggi(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QStringList fileIn(const QString& sottocartella) const
    {
        // Hidden files are listed too, so dot-named temporaries left by a write show up in the
        // comparisons.
        return QDir(cartella.filePath(sottocartella)).entryList(QDir::Files | QDir::Hidden);
    }

    // Holds the scripted answers to the save dialog and questions, and records the requests,
    // messages and opened URLs of the code under test.
    ScriptedUi ui;
    QTemporaryDir cartella;
    MemDataset lavoratori;
    TfrmDocumentiProva documenti;
};

} // namespace

TEST_F(CreaDocumentoTest, RendersTheDataSetsAndTheProductsAnswersIntoTheChosenFile)
{
    const QString destinazione = cartella.filePath("Documenti/Scelto.rtf");
    // Answers are given in the order the code asks for them: first the save dialog's path, then No
    // to the open question.
    ui.answerFile(destinazione);
    ui.answer(UiButton::No);
    // In the template, \{ and \} delimit tags. The for block repeats once per record, with a
    // semicolon after each name. Medico comes from the override, and the if and func tags come
    // from the other two overrides.
    const QString m = modello("\\{for Lavoratori\\}\\{Lavoratori.NOMINATIVO\\};\\{end\\} \\{Medico\\} "
                              "\\{if Vero\\}si\\{endif\\}\\{if Falso\\}no\\{endif\\} \\{func Somma 1,2\\}");

    EXPECT_TRUE(documenti.CreaDocumento({&lavoratori}, m, "Suggerito"));

    // Both records are rendered and escaped, the Falso block is gone and the func tag is echoed.
    // The RTF header and the final brace come from the template unchanged.
    EXPECT_EQ(leggi(destinazione).toStdString(),
              "{\\rtf1\\ansi ROSSI MARIO;CITT\\'C0 \\{ZETA\\} \\\\ A; Dott. \\{Verdi\\} si Somma(1,2)}");
    ASSERT_EQ(ui.requests().size(), 1);
    EXPECT_EQ(ui.requests().at(0).kind, ScriptedUi::Request::SaveFile);
    // The dialog is offered the starting folder plus the suggested name with .RTF appended.
    EXPECT_EQ(ui.requests().at(0).detail, cartella.filePath("Documenti/Suggerito.RTF"));
    EXPECT_EQ(ui.messageTexts(), QStringList{Successo});
    EXPECT_TRUE(ui.openedUrls().isEmpty());
    // Opened for the document and closed after it.
    EXPECT_FALSE(lavoratori.isOpen());
    // The chosen file is the only one in the folder, so no temporary copy was left behind.
    EXPECT_EQ(fileIn("Documenti"), QStringList{"Scelto.rtf"});
}

TEST_F(CreaDocumentoTest, CancelIsSilentAndYesOpensTheDocument)
{
    const QString m = modello("testo");
    // An empty answer to the save dialog cancels: the call returns false and shows no message.
    ui.answerFile(QString());
    EXPECT_FALSE(documenti.CreaDocumento({&lavoratori}, m, "Doc"));
    EXPECT_TRUE(ui.messages().isEmpty());
    EXPECT_FALSE(lavoratori.isOpen());
    EXPECT_TRUE(QDir(cartella.filePath("Documenti")).exists()); // the starting folder is made beforehand

    // No extension: the dialog's default one. A folder that does not exist yet is made.
    ui.answerFile(cartella.filePath("Nuova/Sotto/Doc"));
    ui.answer(UiButton::Yes);
    EXPECT_TRUE(documenti.CreaDocumento({&lavoratori}, m, "Doc"));
    // The missing extension becomes .RTF, in upper case as the dialog's default. Both missing
    // folders, Nuova and Sotto, are created.
    const QString creato = cartella.filePath("Nuova/Sotto/Doc.RTF");
    EXPECT_TRUE(QFile::exists(creato));
    // Yes to the closing question opens the document through its local file URL.
    EXPECT_EQ(ui.openedUrls(), QList<QUrl>{QUrl::fromLocalFile(creato)});
}

// The save dialog is given the document's whole name, extension included, so it asks before it
// replaces a document of that name.
TEST_F(CreaDocumentoTest, TheSuggestedNameIsAWholeFileNameAndNeverAPath)
{
    // Each pair maps a suggested name to the file name the dialog is offered. Slashes and
    // backslashes become underscores, so ROSSI/BIANCHI\.. turns into ROSSI_BIANCHI_.. before .RTF
    // is added. A name with dots but no rtf extension still gets .RTF, while Fattura.rtf keeps its
    // own.
    const struct {
        const char* suggerito;
        const char* proposto;
    } casi[] = {
        {"Idoneità_ROSSI/BIANCHI\\..", "Idoneità_ROSSI_BIANCHI_...RTF"},
        {"S.R.L. ROSSI", "S.R.L. ROSSI.RTF"},
        {"Fattura.rtf", "Fattura.rtf"},
    };
    const QString m = modello("x");
    for (const auto& caso : casi) {
        ui.answerFile(QString());
        // No data sets are passed and the dialog is cancelled each round, so only the offered path
        // is checked.
        documenti.CreaDocumento({}, m, QString::fromUtf8(caso.suggerito));
        ASSERT_FALSE(ui.requests().isEmpty());
        EXPECT_EQ(ui.requests().last().detail, cartella.filePath("Documenti/" + QString::fromUtf8(caso.proposto)));
    }
}

// Every failure ends in the one message with its cause (a missing template named); no half document
// is left and an earlier document of the same name stays as it was.
TEST_F(CreaDocumentoTest, FailuresAreReportedAndLeaveNoHalfDocument)
{
    // An earlier document of the same name is written first, so each failure can be shown to leave
    // it untouched.
    QDir().mkpath(cartella.filePath("Documenti"));
    const QString destinazione = cartella.filePath("Documenti/Doc.rtf");
    QFile vecchio(destinazione);
    ASSERT_TRUE(vecchio.open(QIODevice::WriteOnly));
    vecchio.write("documento precedente");
    vecchio.close();

    struct Caso {
        const char* nome;
        QString modello;
        QString messaggio;
    };
    // All three templates are written while the array is built, before the loop runs. The third is
    // named Dati.rtf so that it does not overwrite the first, which uses the default name.
    const Caso casi[] = {
        {"unclosed tag", modello("inizio \\{Lavoratori.NOMINATIVO"),
         Errore + "Can't find a closing bracket \"}\". Check template!"},
        {"missing template", cartella.filePath("Manca.rtf"),
         Errore + "Il file del modello \"" + cartella.filePath("Manca.rtf") + "\" non esiste."},
        {"unknown data set", modello("inizio \\{Nessuno.CAMPO\\} fine", "Dati.rtf"),
         Errore + "Can't find dataset \"Nessuno\".\rCheck template!"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // A fresh ScriptedUi for each case, so the single expected message is counted from zero
        // for that case.
        ScriptedUi u;
        u.answerFile(destinazione);
        EXPECT_FALSE(documenti.CreaDocumento({&lavoratori}, c.modello, "Doc"));
        ASSERT_EQ(u.messages().size(), 1);
        EXPECT_EQ(u.messages().at(0).kind, MessageKind::Error);
        EXPECT_EQ(u.messages().at(0).text, c.messaggio);
        EXPECT_EQ(leggi(destinazione), "documento precedente");
        // The earlier document is the only file present: the failed write left no temporary beside
        // it.
        EXPECT_EQ(fileIn("Documenti"), QStringList{"Doc.rtf"});
        EXPECT_FALSE(lavoratori.isOpen());
        EXPECT_TRUE(u.openedUrls().isEmpty());
    }
}

TEST_F(CreaDocumentoTest, AWriteClearsTheTemporariesAKilledWriteOfTheSameDocumentLeft)
{
    QDir().mkpath(cartella.filePath("Documenti"));
    // These three survive: one belongs to another document, one carries an extra suffix, and one
    // has a middle part that is not six characters. The two files named .Doc.rtf-XXXXXX.tmp, added
    // below, match the document being written and must be removed.
    const QStringList restano{".Altro.rtf-a1B2c3.tmp", ".Doc.rtf-a1B2c3.tmp.txt", ".Doc.rtf-troppo-lungo.tmp"};
    for (const QString& nome : restano + QStringList{".Doc.rtf-a1B2c3.tmp", ".Doc.rtf-Zz9yY8.tmp"}) {
        QFile file(cartella.filePath("Documenti/" + nome));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ui.answerFile(cartella.filePath("Documenti/Doc.rtf"));
    ui.answer(UiButton::No);
    ASSERT_TRUE(documenti.CreaDocumento({&lavoratori}, modello("testo"), "Doc"));
    QStringList attesi = restano + QStringList{"Doc.rtf"};
    // Both lists are sorted, so the comparison does not depend on the order entryList returns.
    attesi.sort();
    QStringList trovati = fileIn("Documenti");
    trovati.sort();
    EXPECT_EQ(trovati, attesi);
}

TEST_F(CreaDocumentoTest, AnUnwritableDestinationIsReported)
{
    // A file where the folder should be: nothing can be created below it.
    QFile bloccante(cartella.filePath("Bloccante"));
    ASSERT_TRUE(bloccante.open(QIODevice::WriteOnly));
    bloccante.close();
    // The path runs through a regular file, so the folder cannot be created.
    ui.answerFile(cartella.filePath("Bloccante/Doc.rtf"));
    EXPECT_FALSE(documenti.CreaDocumento({&lavoratori}, modello("x"), "Doc"));
    // The message joins the error prefix, a hint about the template and an already open document,
    // and the failing path with its cause.
    EXPECT_EQ(ui.messageTexts(),
              QStringList{Errore + "Verificare che esista il modello e che il \r\ndocumento da creare non sia già aperto.\r\n"
                          + "Impossibile creare il file \"" + cartella.filePath("Bloccante/Doc.rtf")
                          + "\": il file o la cartella non esiste."});
}

TEST_F(CreaDocumentoTest, AListingTableIsScaledToThePageWhateverTheLocale)
{
    // The default locale is saved and restored, because setDefault changes it for the whole
    // process. The Italian locale writes decimals with a comma, yet the listing must come out in
    // the same twips.
    const QLocale prima;
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    ui.answerFile(cartella.filePath("Elenco.rtf"));
    ui.answer(UiButton::No);
    lavoratori.open();
    // The data set is opened and moved forward before the call, to show that the listing leaves it
    // open at that position.
    lavoratori.next();
    // Column specs are caption|field|alignment|width, one per line. The widths 30 and 55 add up to
    // 85 and are scaled to the 170 mm page, so they double to 60 and 110 mm. That gives the
    // boundaries 3396 and 3396+6226=9622 twips.
    const bool creato = documenti.StampaElencoRTF("Prova", "Studio", lavoratori, false,
                                                  "N°|CODICE|R|30\nNominativo|NOMINATIVO|L|55|M",
                                                  "Titolo", "2|Totale", modello("\\{ElencoDati\\}"), "Elenco");
    QLocale::setDefault(prima);
    ASSERT_TRUE(creato);
    const QString testo = QString::fromLatin1(leggi(cartella.filePath("Elenco.rtf")));
    // Three rows carry each boundary: the header and the two records.
    EXPECT_EQ(testo.count("\\cellx3396\r\n"), 3);
    EXPECT_EQ(testo.count("\\cellx9622\r\n"), 3);
    EXPECT_TRUE(testo.contains("{\\fs20\\n 1}\\cell \\pard \\ql \\intbl {\\fs20\\n ROSSI MARIO}\\cell \r\n"));
    EXPECT_TRUE(testo.contains("{\\fs20\\n CITT\\'C0 \\{ZETA\\} \\\\ A}\\cell \r\n"));
    // The closing text of the table comes right before the template's final brace.
    EXPECT_TRUE(testo.endsWith("\\pard \\widctlpar\\intbl \\row\r\n\\pard \\widctlpar\r\n}"));
    // The archive form's data set is registered but stays open where it was.
    EXPECT_TRUE(lavoratori.isOpen());
    EXPECT_EQ(lavoratori.recNo(), 1);
}

TEST_F(CreaDocumentoTest, ListingTagsAndAnEmptyDataSet)
{
    ui.answerFile(cartella.filePath("Vuoto.rtf"));
    ui.answer(UiButton::No);
    MemDataset vuoto;
    vuoto.defineField(QStringLiteral("CODICE"), FieldType::Integer);
    // Prova fills NomeProgramma, the title is escaped and the totals text is copied as given. The
    // data tag gets a table that has only a header.
    ASSERT_TRUE(documenti.StampaElencoRTF("Prova", "Studio", vuoto, false, "N°|CODICE|R|30", "Titolo {1}",
                                          "1|Totale", modello("\\{NomeProgramma\\}|\\{ElencoTitolo\\}|\\{ElencoTotali\\}|\\{ElencoDati\\}"),
                                          "Vuoto"));
    const QString testo = QString::fromLatin1(leggi(cartella.filePath("Vuoto.rtf")));
    // A single column of width 30 is scaled to the whole 170 mm page. With no records, the header
    // row is followed at once by the closing text.
    const QString tabella = TfrmRTFReportBASE::IntestazioneTabellaRTF("N°|170.00", 1, 0, 1) + TfrmRTFReportBASE::FineTabellaRTF();
    EXPECT_EQ(testo.toStdString(), ("{\\rtf1\\ansi Prova|Titolo \\{1\\}|1|Totale|" + tabella + "}").toStdString());
    // The empty data set was passed closed and is left closed.
    EXPECT_FALSE(vuoto.isOpen());
}

TEST_F(CreaDocumentoTest, AColumnWithoutAReadableWidthStopsBeforeTheSaveDialog)
{
    lavoratori.open();
    // One spec lacks the width and the other has a word where the number goes. Each one fails with
    // a message before any save dialog is requested.
    for (const char* colonne : {"N°|CODICE|R", "N°|CODICE|R|trenta"}) {
        EXPECT_FALSE(documenti.StampaElencoRTF("Prova", "Studio", lavoratori, false, colonne, "T", "", modello("x"), "E"));
        EXPECT_TRUE(ui.requests().isEmpty());
    }
    EXPECT_EQ(ui.messages().size(), 2);
}
