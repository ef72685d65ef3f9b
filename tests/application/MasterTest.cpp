/*
 * Checks the table-number map (NumeroTabella, TTabella and the TipiDatabase array) and the main
 * window TfrmMaster started on the fixture's archive. The TipiDatabaseTest cases need no window:
 * they check that names, enum values and the array agree in both directions. The MasterTest cases
 * seed rows and write an options text with scriviOpzioni before calling avvia. After that they
 * query the running window for its title, panels and invoice counters.
 */
#include "Master.h"
#include "TipiDatabase.h"
#include "../framework/MasterFixture.h"

#include "db/DbConnection.h"
#include "db/DbTransaction.h"
#include "db/fb/Statement.h"
#include "db/fb/Transaction.h"

#include <QDate>

#include <set>
#include <stdexcept>
#include <tuple>

using MasterTest = MasterFixture<TfrmMaster>;

TEST(TipiDatabaseTest, NamesMapToTheirNumbersWithoutRegardToCase)
{
    // The numbers travel in change messages and are kept in clipboard items: they never move.
    const std::tuple<const char*, TTabella::Numero, int> casi[] = {
        {"fatture", TTabella::Fatture, 27},
        {"CONDIZIONI_PAGAMENTO", TTabella::CondizioniPagamento, 26},
        {"Aziende", TTabella::Aziende, 29},
        {"mansioni", TTabella::Mansioni, 1},
        {"AZIENDE_MANSIONI_RISCHI_ESAMI", TTabella::AziendeMansioniRischiEsami, 25},
        {"codici_iva", TTabella::CodiciIVA, 28},
        {"Aziende_Lavoratori", TTabella::AziendeLavoratori, 10}};
    // Each name, in whatever case, maps to its number, the enum value equals that number, and Nome
    // gives back the upper-case name.
    for (const auto& [nome, tabella, numero] : casi) {
        EXPECT_EQ(NumeroTabella(QString::fromLatin1(nome)), numero) << nome;
        EXPECT_EQ(int(tabella), numero) << nome;
        EXPECT_EQ(TTabella::Nome(tabella), QString::fromLatin1(nome).toUpper());
    }

    for (const char* mancante : {"AZIENDE_PIANISORVEGLIANZA", ""}) {
        // A name the map lacks must throw std::logic_error with the name followed by " non
        // definito"; reaching ADD_FAILURE means the call returned instead.
        try {
            NumeroTabella(QString::fromLatin1(mancante));
            ADD_FAILURE() << "no error for " << mancante;
        } catch (const std::logic_error& e) {
            EXPECT_EQ(std::string(e.what()), std::string(mancante) + " non definito");
        }
    }
}

TEST(TipiDatabaseTest, TheMapHoldsEveryTableNumberOnceWithItsOwnName)
{
    std::set<int> numeri;
    std::set<QString> nomi;
    // Every entry must round-trip: its name gives its number and its number gives its name.
    for (const TTipoDatabase& tipo : TipiDatabase) {
        numeri.insert(tipo.Numero);
        nomi.insert(QString::fromLatin1(tipo.Nome));
        EXPECT_EQ(NumeroTabella(QString::fromLatin1(tipo.Nome)), tipo.Numero) << tipo.Nome;
        EXPECT_EQ(TTabella::Nome(tipo.Numero), tipo.Nome);
    }
    // The enumeration runs from MANSIONI to AZIENDE without gaps.
    EXPECT_EQ(numeri.size(), TipiDatabase.size());
    EXPECT_EQ(nomi.size(), TipiDatabase.size());
    EXPECT_EQ(*numeri.begin(), TTabella::Mansioni);
    EXPECT_EQ(*numeri.rbegin(), TTabella::Aziende);
    EXPECT_EQ(int(numeri.size()), TTabella::Aziende);
}

TEST_F(MasterTest, TheProductsWindowShowsItsTitleAndTheCompanyByItsUserCode)
{
    archive->run(QStringList{QStringLiteral("INSERT INTO AZIENDE (SIGLAUTENTE) VALUES ('ZETA')"),
                             QStringLiteral("INSERT INTO AZIENDE (SIGLAUTENTE) VALUES ('ALFA')")});
    // A company the archive does not have: the first by user code stays current.
    scriviOpzioni(QStringLiteral("[GENERALI]\nAZIENDA=NESSUNA\n"));
    avvia();
    EXPECT_EQ(master->windowTitle(), "Quorvata - Gestione medico del lavoro v1.14");
    EXPECT_EQ(pannello("pnlAziendaBar"), "ALFA");
    EXPECT_FALSE(master->AziendaAnnoMancanti());
    EXPECT_EQ(master->GetNumeroTabella(QStringLiteral("anni")), 19);
    EXPECT_EQ(master->GetTabelleNuovoArchivio().size(), 34);
}

TEST_F(MasterTest, TheInvoiceNumberingReadsAndSetsTheYearsCounter)
{
    const int oggi = QDate::currentDate().year();
    // The stored invoices raise their year's counter past their numbers (to 10 and 32).
    archive->run(QStringList{
        QStringLiteral("UPDATE OR INSERT INTO ANNI (ANNO) VALUES (%1) MATCHING (ANNO)").arg(oggi),
        QStringLiteral("INSERT INTO ANNI (ANNO) VALUES (2010)"),
        QStringLiteral("INSERT INTO FATTURE (ANNO, NUMERO) VALUES (%1, 4)").arg(oggi),
        QStringLiteral("INSERT INTO FATTURE (ANNO, NUMERO) VALUES (%1, 9)").arg(oggi),
        QStringLiteral("INSERT INTO FATTURE (ANNO, NUMERO) VALUES (2010, 31)")});
    scriviOpzioni(QStringLiteral("[GENERALI]\nANNO=%1\n").arg(oggi));
    avvia();
    // Year 2010 gives 31, the year of the options gives 9, the higher of 4 and 9, and 2011, with
    // no ANNI row, gives 0.
    EXPECT_EQ(master->UltimoNumeroDocumento(2010, 1), 31);
    // No year given: the current one.
    EXPECT_EQ(master->UltimoNumeroDocumento(-1, 1), 9);
    EXPECT_EQ(master->UltimoNumeroDocumento(2011, 1), 0);

    // On the main window's transaction the counter is kept (committed).
    master->SettaGeneratori(nullptr, 2010, 1, 40);
    // On a form's own transaction it waits for that transaction.
    DbTransaction propria(master->Conn->database());
    propria.startTransaction();
    master->SettaGeneratori(&propria, oggi, 1, 12);
    // Commits the archive's transaction first so its next read sees what the other transactions
    // committed, then reads a year's counter, or -1 when the year has no row.
    auto contatore = [&](int anno) {
        archive->transaction().commit();
        fb::Statement st(archive->transaction(), QStringLiteral("SELECT INCREMENTALEFATTURE FROM ANNI WHERE ANNO = ?"));
        st.setParam(0, anno);
        st.execute();
        return st.fetch() ? st.value(0).toInt() : -1;
    };
    EXPECT_EQ(contatore(2010), 40);
    // Until the form's transaction commits, the current year still shows 10, the value the stored
    // invoices gave it; afterwards it shows 12.
    EXPECT_EQ(contatore(oggi), 10);
    propria.commit();
    EXPECT_EQ(contatore(oggi), 12);
    propria.handle().commit();
}
