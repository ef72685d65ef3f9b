/*
 * Opens catalogue forms from the main window, mostly through the fixture's apri into QPointer
 * variables, and works them through their Query dataset or by typing into their edits. Results are
 * checked by reading the archive back through righe and by inspecting ui.messages(). A broken rule
 * can surface as a thrown DatasetError, as a shown message followed by SilentAbort, or as a
 * message alone, so tests catch both exception types and then look for a new message. Some tests
 * also cover the window side: one window for each menu command, grid height at the default size,
 * and a form whose rows fail to load being thrown away.
 */
#include "CataloghiFixture.h"

#include "ArchivioGenerico.h"
#include "Aziende.h"
#include "CodiciIVA.h"
#include "Comuni.h"
#include "CondizioniPagamento.h"
#include "Esami.h"
#include "Esercizi.h"
#include "Lavoratori.h"
#include "MansioniAzienda.h"
#include "Menu.h"
#include "Rischi.h"
#include "VincoliArchivio.h"

#include "db/DataSource.h"
#include "db/ui/DbGrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QtTest/QTest>

namespace {

using CataloghiTest = CataloghiFixture;

} // namespace

TEST_F(CataloghiTest, NewRowsTakeTheirDefaultsAndDescriptionsAreStoredUpperCaseOrNull)
{
    QPointer<TfrmComuni> comuni;
    QPointer<TfrmCondizioniPagamento> condizioni;
    QPointer<TfrmCodiciIVA> iva;
    QPointer<TfrmEsercizi> esercizi;
    struct Caso {
        const char* nome;
        std::function<TfrmBase*()> apri;
        const char* descrizione; // written into DESCRIZIONE; nullptr: none
        const char* sql;         // reads the stored row
        const char* riga;
    };
    // Expected rows are pipe-joined columns. For a new payment term, only the first instalment's
    // percentage defaults to 100, every other number is 0, and every FINEMESE column is N.
    const Caso casi[] = {
        {"payment term", [&] { return apri(condizioni); }, "a vista",
         "SELECT DESCRIZIONE, GG_RATA1, PERC_RATA1, FINEMESE_RATA1, GG_RATA2, PERC_RATA2, FINEMESE_RATA2, "
         "GG_RATA3, PERC_RATA3, FINEMESE_RATA3, GG_RATA4, PERC_RATA4, FINEMESE_RATA4 FROM CONDIZIONI_PAGAMENTO",
         "A VISTA|0|100|N|0|0|N|0|0|N|0|0|N"},
        {"VAT code", [&] { return apri(iva); }, "  ", "SELECT DESCRIZIONE, VALORE FROM CODICI_IVA ORDER BY CODICE DESC ROWS 1", "|0"},
        {"municipality", [&] { return apri(comuni); }, "san donà", "SELECT DESCRIZIONE FROM COMUNI ORDER BY CODICE DESC ROWS 1", "SAN DONÀ"},
        {"year",
         [&] {
             TfrmEsercizi* form = apri(esercizi);
             // Oggi is replaced so the proposed new year is 2031 whatever the real date is.
             form->Oggi = [] { return QDate(2031, 5, 1); };
             return form;
         },
         nullptr, "SELECT ANNO, INCREMENTALEFATTURE FROM ANNI WHERE ANNO = 2031", "2031|1"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        TfrmBase* form = c.apri();
        ASSERT_TRUE(form);
        // append starts an insert; the form fills its defaults and moves focus to its first
        // control.
        form->Query->append();
        // The first edit takes the focus on insert.
        EXPECT_EQ(form->window()->focusWidget(), form->PrimoControllo());
        // The year case passes nullptr, so nothing is written and only the form's defaults are
        // stored.
        if (c.descrizione)
            form->Query->fieldByName(QStringLiteral("DESCRIZIONE"))->setValue(QString::fromUtf8(c.descrizione));
        form->Query->post();
        EXPECT_EQ(righe(QString::fromLatin1(c.sql)), QStringList{QString::fromUtf8(c.riga)});
    }
}

// A rule of the archive broken in a form, on the data layer's side or the engine's, is refused in
// Italian, naming the field by its label, and nothing is stored.
TEST_F(CataloghiTest, ABrokenRuleOfTheArchiveIsRefusedNamingTheFieldByItsLabel)
{
    QPointer<TfrmCodiciIVA> iva;
    QPointer<TfrmEsercizi> esercizi;
    QPointer<TfrmMansioniAzienda> mansioni;
    struct Caso {
        const char* nome;
        std::function<TfrmArchivioCore*()> apri;
        const char* campo; // set to valore; nullptr: left empty
        int valore;
        const char* conta;
        const char* messaggio;
    };
    const Caso casi[] = {
        {"a VAT rate over 100", [&] { return apri(iva); }, "VALORE", 12345, "SELECT COUNT(*) FROM CODICI_IVA",
         "Il campo \"Valore (%)\" deve essere compreso tra 0 e 100."},
        {"a VAT rate below 0", [&] { return apri(iva); }, "VALORE", -1, "SELECT COUNT(*) FROM CODICI_IVA",
         "Il campo \"Valore (%)\" deve essere compreso tra 0 e 100."},
        {"a year's invoice counter of 0",
         [&] {
             TfrmEsercizi* form = apri(esercizi);
             form->Oggi = [] { return QDate(2031, 5, 1); };
             return form;
         },
         "INCREMENTALEFATTURE", 0, "SELECT COUNT(*) FROM ANNI WHERE ANNO = 2031",
         "Il campo \"Progressivo fatture\" deve essere almeno 1."},
        {"a company duty without its duty", [&] { return apri(mansioni); }, nullptr, 0,
         "SELECT COUNT(*) FROM AZIENDE_MANSIONI WHERE C_MANSIONE <> 30",
         "Il campo \"Mansione\" è obbligatorio: inserire un valore."},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        TfrmArchivioCore* form = c.apri();
        ASSERT_TRUE(form);
        const QStringList prima = righe(QString::fromLatin1(c.conta));
        form->Query->append();
        if (c.campo)
            form->Query->fieldByName(QLatin1String(c.campo))->setValue(c.valore);
        const qsizetype mostrati = ui.messages().size();
        QString messaggio;
        // The message is either a DatasetError's text or one shown through ui before a
        // SilentAbort. Both exceptions are caught, and a newly shown message takes precedence.
        try {
            form->Query->post();
        } catch (const DatasetError& e) {
            messaggio = e.message();
        } catch (const SilentAbort&) {
        }
        if (ui.messages().size() > mostrati)
            messaggio = ui.messages().last().text;
        EXPECT_EQ(messaggio, QString::fromUtf8(c.messaggio));
        // cancel drops the refused insert, so the count can be compared with the one taken before
        // it.
        form->Query->cancel();
        EXPECT_EQ(righe(QString::fromLatin1(c.conta)), prima);
    }
}

// A frequency of a periodicity typed negative is refused in Italian, naming the field; the row
// stays in edit and as it was stored.
TEST_F(CataloghiTest, ANegativeFrequencyIsRefusedNamingItsField)
{
    QPointer<TfrmAziende> aziende;
    QPointer<TfrmLavoratori> lavoratori;
    QPointer<TfrmEsami> esami;
    struct Caso {
        std::function<TfrmArchivioCore*()> apri;
        const char* campo;
        const char* leggi;
        const char* messaggio;
    };
    const Caso casi[] = {
        {[&] { return apri(aziende); }, "SOPRALLUOGO_FREQPERIOD", "SELECT SOPRALLUOGO_FREQPERIOD FROM AZIENDE WHERE SIGLA = 'A1'",
         "Il campo \"Frequenza sopralluogo\" non può essere negativo."},
        {[&] { return apri(lavoratori); }, "VISITA_FREQPERIOD", "SELECT VISITA_FREQPERIOD FROM AZIENDE_LAVORATORI WHERE CODICE = 50",
         "Il campo \"Frequenza visita medica\" non può essere negativo."},
        {[&] { return apri(esami); }, "FREQUENZAPERIODICITA", "SELECT FREQUENZAPERIODICITA FROM ESAMI WHERE CODICE = 20",
         "Il campo \"Frequenza\" non può essere negativo."},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.campo);
        TfrmArchivioCore* form = c.apri();
        ASSERT_TRUE(form);
        const QStringList prima = righe(QString::fromLatin1(c.leggi));
        // first and then edit put the form on an existing stored row, whose value was saved in
        // prima for the final comparison.
        form->Query->first();
        form->Query->edit();
        form->Query->fieldByName(QLatin1String(c.campo))->setValue(-5);
        const qsizetype mostrati = ui.messages().size();
        try {
            form->Query->post();
        } catch (const DatasetError&) {
        } catch (const SilentAbort&) {
        }
        // Without a new message, the last one belongs to an earlier step, so the test stops here.
        ASSERT_GT(ui.messages().size(), mostrati);
        EXPECT_EQ(ui.messages().last().text, QString::fromUtf8(c.messaggio));
        // The refused post leaves the dataset in Edit, so the value the user typed is not lost.
        EXPECT_EQ(form->Query->state(), DatasetState::Edit);
        form->Query->cancel();
        EXPECT_EQ(righe(QString::fromLatin1(c.leggi)), prima);
    }
}

// Every CHECK constraint of the archive has its message, on a column of its table.
TEST_F(CataloghiTest, EveryCheckOfTheArchiveHasItsMessage)
{
    QStringList vincoli;
    // Entries without a Vincolo name are left out of this comparison, but the loop below still
    // checks their column.
    for (const TVincoloArchivio& v : VincoliArchivio())
        if (v.Vincolo)
            vincoli << QStringLiteral("%1|%2").arg(QLatin1String(v.Tabella), QLatin1String(v.Vincolo));
    // RDB$RELATION_CONSTRAINTS is Firebird's system table of table constraints. Its names are
    // stored padded, hence the TRIMs.
    QStringList archivio = righe(QStringLiteral("SELECT TRIM(RDB$RELATION_NAME), TRIM(RDB$CONSTRAINT_NAME) "
                                                "FROM RDB$RELATION_CONSTRAINTS WHERE RDB$CONSTRAINT_TYPE = 'CHECK'"));
    // Sorting makes the comparison ignore order while still requiring every constraint to appear
    // once on each side.
    vincoli.sort();
    archivio.sort();
    EXPECT_EQ(vincoli, archivio);
    // Every entry's column must exist in its table: exactly one matching RDB$RELATION_FIELDS row.
    for (const TVincoloArchivio& v : VincoliArchivio())
        EXPECT_EQ(righe(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = '%1' "
                                       "AND RDB$FIELD_NAME = '%2'")
                            .arg(QLatin1String(v.Tabella), QLatin1String(v.Colonna))),
                  QStringList{"1"})
            << v.Tabella << "." << v.Colonna;
}

TEST_F(CataloghiTest, TheYearsFormStartsOnTheCurrentYearAndANewYearIsSelectableAtOnce)
{
    QPointer<TfrmEsercizi> form;
    ASSERT_TRUE(apri(form));
    // GetAnnoCorrente gives the main window's selected year, and the form opens positioned on it.
    const int corrente = master->GetAnnoCorrente();
    ASSERT_GT(corrente, 0);
    EXPECT_EQ(form->Query->fieldByName(QStringLiteral("ANNO"))->asInteger(), corrente);

    // With Oggi returning 2040, the new row is year 2040.
    form->Oggi = [] { return QDate(2040, 1, 2); };
    form->Query->append();
    form->Query->post();
    // The main window's selection offers it and stays on the year it was on.
    EXPECT_EQ(master->Anni->fieldByName(QStringLiteral("ANNO"))->asInteger(), corrente);
    EXPECT_EQ(master->GetAnnoCorrente(), corrente);
    EXPECT_TRUE(master->Anni->locate(QStringLiteral("ANNO"), {2040}));
}

// A new year: the year proposed in "Anno" is replaced by what is typed (letters are not taken), and a
// counter that is no number refuses the post, naming it, with the typed year kept.
TEST_F(CataloghiTest, ANewYearTypedOverTheProposedOneIsStoredAndACounterThatIsNoNumberIsRefused)
{
    QPointer<TfrmEsercizi> form;
    ASSERT_TRUE(apri(form));
    // QApplication::focusWidget reports focus only inside the active window, so the main window is
    // made active first.
    QApplication::setActiveWindow(master.get());
    form->Oggi = [] { return QDate(2040, 1, 2); };
    form->Query->insert();
    ASSERT_EQ(QApplication::focusWidget(), form->eAnno);
    EXPECT_EQ(form->eAnno->text(), "2040");
    // The proposed text 2040 is replaced rather than appended to, and the letters are dropped, so
    // typing 20ab41 leaves 2041.
    QTest::keyClicks(form->eAnno, "20ab41");
    EXPECT_EQ(form->eAnno->text(), "2041");
    form->eIncrementaleFatture->selectAll();
    // "1-" is text the counter's edit accepts but the field cannot convert, so post throws
    // DatasetError with the field's label.
    QTest::keyClicks(form->eIncrementaleFatture, "1-");
    try {
        form->Query->post();
        ADD_FAILURE() << "the year was stored with a counter that is no number";
    } catch (const DatasetError& e) {
        EXPECT_EQ(e.message(), "\"1-\" non è un valore valido per il campo \"Progressivo fatture\".");
    }
    // After the refusal the row is still being inserted and both edits keep their text.
    EXPECT_EQ(form->Query->state(), DatasetState::Insert);
    EXPECT_EQ(form->eAnno->text(), "2041");
    EXPECT_EQ(form->eIncrementaleFatture->text(), "1-");
    // Backspace removes the minus, leaving 1, which then posts.
    QTest::keyClick(form->eIncrementaleFatture, Qt::Key_Backspace);
    form->Query->post();
    // ANNO > 2040 finds only the typed year, showing that the proposed 2040 was not stored.
    EXPECT_EQ(righe("SELECT ANNO, INCREMENTALEFATTURE FROM ANNI WHERE ANNO > 2040"), QStringList{"2041|1"});
}

TEST_F(CataloghiTest, EachCatalogueCommandOpensItsFormAndTheGenericArchiveWithItsNumber)
{
    struct Caso {
        const char* voce;
        const char* titolo;
        int archivio; // the generic archive's number; 0: a form of its own
    };
    const Caso casi[] = {
        {"Comuni", "Archivio Comuni", 0},
        {"Esercizi", "Archivio Esercizi", 0},
        {"Esami", "Archivio Esami", 0},
        {"Rischi", "Archivio Rischi", 0},
        {"Codici IVA", "Archivio Codici IVA", 0},
        {"Condizioni pagamento", "Archivio Condizioni Pagamento", 0},
        {"Attività", "Archivio Attività", 7},
        {"Descrizioni", "Archivio Descrizioni", 4},
        {"Esami specialistici", "Archivio Esami Specialistici", 16},
        {"DPI", "Archivio DPI", 8},
        {"Limitazioni", "Archivio Limitazioni Visite", 15},
        {"Malattie", "Archivio Malattie", 5},
        {"Prescrizioni", "Archivio Prescrizioni Visite", 14},
        {"Reparti", "Archivio Reparti", 2},
        {"Sostanze Chimiche", "Archivio Sostanze Chimiche", 17},
    };
    // Only visible forms count, so a hidden archive form that still exists is ignored.
    auto aperte = [this] {
        QList<TfrmArchivioCore*> forms;
        for (auto* f : master->findChildren<TfrmArchivioCore*>())
            if (!f->isHidden())
                forms << f;
        return forms;
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.voce);
        // Each command is triggered twice, and the second trigger must not add another window.
        for (int volta = 0; volta < 2; ++volta) {
            master->TrovaVoceMenu(QString::fromUtf8(c.voce))->trigger();
            QCoreApplication::processEvents();
        }
        const QList<TfrmArchivioCore*> forms = aperte();
        ASSERT_EQ(forms.size(), 1) << "one window per command";
        EXPECT_EQ(forms[0]->windowTitle(), QString::fromUtf8(c.titolo));
        auto* generico = qobject_cast<TfrmArchivioGenerico*>(forms[0]);
        // The generic archive form reports the number it was opened with; forms of their own count
        // as 0.
        EXPECT_EQ(generico ? generico->Archivio() : 0, c.archivio);
        EXPECT_TRUE(forms[0]->Ds->dataset() && forms[0]->Ds->dataset()->isOpen());
        // Deleting the form leaves no window behind for the next command's count.
        delete forms[0];
    }
}

// At their default size on a 1400 x 1000 screen, in each window mode, the single-page catalogues
// whose details hold a memo still list several rows.
TEST_F(CataloghiTest, TheCataloguesWithAMemoListSeveralRowsAtTheirDefaultSize)
{
    master->setGeometry(0, 0, 1400, 1000);
    for (int modalita : {3, 4, 5}) {
        SCOPED_TRACE(modalita);
        ImpostaModalita(modalita);
        for (const char* voce : {"Condizioni pagamento", "Esercizi", "Attività", "Descrizioni", "Esami specialistici", "DPI",
                                 "Limitazioni", "Malattie", "Prescrizioni", "Sostanze Chimiche", "Esami", "Vaccini"}) {
            SCOPED_TRACE(voce);
            master->TrovaVoceMenu(QString::fromUtf8(voce))->trigger();
            // The second processEvents also handles events posted while the first batch ran, after
            // the form is shown.
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            const QList<TfrmBase*> forms = master->findChildren<TfrmBase*>();
            ASSERT_EQ(forms.size(), 1);
            const DbGrid* griglia = forms[0]->Griglia;
            // Viewport height divided by the default row height gives how many rows fit; for
            // example, 200 pixels at 30 per row gives 6, which passes.
            EXPECT_GE(griglia->viewport()->height() / griglia->verticalHeader()->defaultSectionSize(), 5);
            delete forms[0];
        }
    }
}

// A catalogue whose rows cannot be read (a column the server fails to compute) shows the server's
// message once; the half-opened form is not kept, so the next command opens the catalogue again.
TEST_F(CataloghiTest, AFormThatCannotReadItsRowsIsNotKeptAndTheNextCommandOpensItAgain)
{
    // The computed column divides by CODICE - CODICE, which is zero on every row, so reading any
    // row makes the server raise an arithmetic exception.
    archive->run(QStringList{"INSERT INTO COMUNI (CODICE, DESCRIZIONE) VALUES (900, 'MILANO')",
                             "ALTER TABLE COMUNI ADD GUASTO COMPUTED BY (1 / (CODICE - CODICE))"});
    const qsizetype prima = ui.messages().size();
    QPointer<TfrmComuni> comuni;
    // The failure reaches the caller as SilentAbort, after the server's text has been shown once.
    EXPECT_THROW(apri(comuni), SilentAbort);
    EXPECT_TRUE(comuni.isNull());
    // The half-opened form is gone: the QPointer is null and no TfrmComuni is left under the main
    // window.
    EXPECT_TRUE(master->findChildren<TfrmComuni*>().isEmpty());
    ASSERT_EQ(ui.messages().size(), prima + 1);
    EXPECT_TRUE(ui.messages().constLast().text.startsWith(QLatin1String("arithmetic exception")))
        << ui.messages().constLast().text.toStdString();

    archive->run(QStringLiteral("ALTER TABLE COMUNI DROP GUASTO"));
    // With the column dropped, the same command opens the form and its query.
    ASSERT_TRUE(apri(comuni));
    EXPECT_TRUE(comuni->Query->isOpen());
    // The message count has not grown since the failure, so opening the form again shows nothing
    // new.
    EXPECT_EQ(ui.messages().size(), prima + 1);
}
