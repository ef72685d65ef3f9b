// The invoices' amounts computed by the archive, to the cent, and the year's numbering.
#include "ArchiveTest.h"
#include "VersioniPrecedenti.h"

#include <QDate>

#include <vector>

namespace {

class Fatture : public ArchiveTest {
protected:
    void SetUp() override
    {
        ArchiveTest::SetUp();
        exec(QStringLiteral("INSERT INTO ANNI (ANNO) VALUES (2024)"));
        // The practice's own rates in place of the initial archive's.
        exec(QStringLiteral("DELETE FROM CODICI_IVA"));
        exec(QStringLiteral("INSERT INTO CODICI_IVA (CODICE, DESCRIZIONE, VALORE) VALUES (1, 'IVA 22', 22)"));
        exec(QStringLiteral("INSERT INTO CODICI_IVA (CODICE, DESCRIZIONE, VALORE) VALUES (2, 'IVA 10', 10)"));
        exec(QStringLiteral("INSERT INTO CODICI_IVA (CODICE, DESCRIZIONE, VALORE) VALUES (3, 'ESENTE ART. 10', 0)"));
        exec(QStringLiteral("INSERT INTO CODICI_IVA (CODICE, DESCRIZIONE, VALORE) VALUES (4, 'IVA 0', 0)"));
    }
    // The invoice 2024/n's amounts, as the archive writes them: "NAME=value".
    QStringList importi(int numero, const QStringList& colonne)
    {
        QStringList r;
        for (const QString& c : colonne)
            r << c + QLatin1Char('=')
                     + value(QStringLiteral("SELECT '' || %1 FROM FATTURE WHERE ANNO = 2024 AND NUMERO = ?").arg(c), {numero}).toString();
        return r;
    }
};

// Three lines at two rates, a discount, expenses, a contribution, stamp duty, withholding and a
// payment, worked out by hand:
//   3 x 33.33 - 10% = 99.99 - 10.00 = 89.99 at 22% -> 19.80 (19.7978)
//   1 x 150.00 at 22% -> 33.00;  2 x 45.55 = 91.10 at 10% -> 9.11
//   lines 331.09 + expenses 10.00 = 341.09; contribution 4% = 13.64 (13.6436); 354.73
//   at 22%: 239.99 + 23.64 (expenses and contribution) = 263.63, tax 52.80 + 5.20 = 58.00
//   tax 67.11; with VAT 421.84; + stamp 2.00 = 423.84; withholding 20% of 341.09 = 68.22
//   balance 355.62; paid 100.00, remainder 255.62.
TEST_F(Fatture, AmountsOfLinesAndHeaderAreComputedToTheCent)
{
    exec(QStringLiteral("INSERT INTO FATTURE (ANNO, NUMERO, DATA, C_CODICE_IVA, SPESE, PERC_CONTRIBUTO, BOLLO, PERC_RITENUTA, "
                        "PAGAMENTI) VALUES (2024, 1, DATE '2024-03-01', 1, 10, 4, 2, 20, 100)"));
    exec(QStringLiteral("INSERT INTO FATTURE_DETT (ANNO, NUMERO, QUANTITA, IMPORTO, PERC_SCONTO, C_CODICE_IVA) "
                        "VALUES (2024, 1, 3, 33.33, 10, 1)"));
    exec(QStringLiteral("INSERT INTO FATTURE_DETT (ANNO, NUMERO, QUANTITA, IMPORTO, C_CODICE_IVA) VALUES (2024, 1, 1, 150, 1)"));
    exec(QStringLiteral("INSERT INTO FATTURE_DETT (ANNO, NUMERO, QUANTITA, IMPORTO, C_CODICE_IVA) VALUES (2024, 1, 2, 45.55, 2)"));

    EXPECT_EQ(column(QStringLiteral("SELECT IMPONIBILELORDO || '|' || SCONTO || '|' || IMPONIBILE || '|' || PREZZOSCONTATO || '|' "
                                    "|| ALIQUOTAIVA || '|' || IMPOSTA || '|' || TOTALE || '|' || DES_CODICE_IVA "
                                    "FROM FATTURE_DETT ORDER BY CODICE")), (QStringList{"99.99|10.00|89.99|30.00|22.00|19.80|109.79|IVA 22", "150.00|0.00|150.00|150.00|22.00|33.00|183.00|IVA 22",
                                  "91.10|0.00|91.10|45.55|10.00|9.11|100.21|IVA 10"}));
    EXPECT_EQ(importi(1, {"IMPONIBILELORDO", "SCONTO", "IMPONIBILERIGHE", "IMPONIBILE", "CONTRIBUTO", "IMPONIBILETOTALE", "IMPOSTA",
                          "TOTALEIVATO", "TOTALE", "RITENUTA", "SALDO", "RIMANENZA", "ALIQUOTAIVA"}),
              (QStringList{"IMPONIBILELORDO=341.09", "SCONTO=10.00", "IMPONIBILERIGHE=331.09", "IMPONIBILE=341.09", "CONTRIBUTO=13.64",
                           "IMPONIBILETOTALE=354.73", "IMPOSTA=67.11", "TOTALEIVATO=421.84", "TOTALE=423.84", "RITENUTA=68.22",
                           "SALDO=355.62", "RIMANENZA=255.62", "ALIQUOTAIVA=22.00"}));
    EXPECT_EQ(column(QStringLiteral("SELECT ALIQUOTA || '|' || IMPONIBILE || '|' || IMPOSTA FROM FATTURE_IVA ORDER BY ALIQUOTA")),
              (QStringList{"10.00|91.10|9.11", "22.00|263.63|58.00"}));

    // A line removed, and the invoice renumbered: its lines follow it and nothing is lost.
    exec(QStringLiteral("DELETE FROM FATTURE_DETT WHERE IMPORTO = 150"));
    exec(QStringLiteral("UPDATE FATTURE SET NUMERO = 7 WHERE NUMERO = 1"));
    EXPECT_EQ(importi(7, {"IMPONIBILERIGHE", "IMPOSTA", "TOTALE"}),
              (QStringList{"IMPONIBILERIGHE=181.09", "IMPOSTA=32.79", "TOTALE=233.52"}));
    EXPECT_EQ(column(QStringLiteral("SELECT DISTINCT NUMERO FROM FATTURE_DETT")), QStringList{"7"});
    EXPECT_EQ(column(QStringLiteral("SELECT NUMERO || '|' || ALIQUOTA FROM FATTURE_IVA ORDER BY ALIQUOTA")),
              (QStringList{"7|10.00", "7|22.00"}));

    // The invoice goes with its lines and rates.
    exec(QStringLiteral("DELETE FROM FATTURE"));
    EXPECT_EQ(count(QStringLiteral("FATTURE_DETT")), 0);
    EXPECT_EQ(count(QStringLiteral("FATTURE_IVA")), 0);
}

// The tax of a rate is the rate applied to the rate's whole taxable (lines, and at the header's rate
// the expenses and the contribution), rounded once; a line keeps its own rounded tax.
struct Riga {
    double quantita, importo, sconto;
    int codiceIva;
};
struct CasoIva {
    const char* nome;
    int codiceIva; // the header's, the rate of the expenses and contribution
    double spese, contributo, bollo, ritenuta;
    std::vector<Riga> righe;
    QStringList aliquote; // FATTURE_IVA: ALIQUOTA|IMPONIBILE|IMPOSTA
    QStringList importi;  // IMPONIBILE|CONTRIBUTO|IMPOSTA|TOTALEIVATO|TOTALE|RITENUTA|SALDO
};

const CasoIva CasiIva[] = {
    // 3 x 1.02 = 3.06 at 22% -> 0.67 (0.6732); the lines' own 0.22 each would give 0.66.
    {"ThreeLinesOfOneRate", 1, 0, 0, 0, 0, {{1, 1.02, 0, 1}, {1, 1.02, 0, 1}, {1, 1.02, 0, 1}},
     {"22.00|3.06|0.67"}, {"3.06|0.00|0.67|3.73|3.73|0.00|3.73"}},
    // 33.33 - 15% (5.00) = 28.33, + 2 x 12.25 + expenses 7.50 = 60.33 at 22% -> 13.27 (13.2726),
    // not 6.23 + 2.70 + 2.70 + 1.65 = 13.28; stamp 2.00; withholding 20% of 60.33 = 12.07.
    {"DiscountAndExpenses", 1, 7.5, 0, 2, 20, {{1, 33.33, 15, 1}, {1, 12.25, 0, 1}, {1, 12.25, 0, 1}},
     {"22.00|60.33|13.27"}, {"60.33|0.00|13.27|73.60|75.60|12.07|63.53"}},
    // 3 x 0.15 at 10% -> 0.05 (0.045; the lines' 0.02 each would be 0.06); 100 - 10% at 22%;
    // 50.00 exempt and 2 x 12.50 at zero, one rate 0; lines 165.45 + expenses 10 = 175.45,
    // contribution 4% = 7.02 (7.018); at 22%: 90 + 10 + 7.02 = 107.02 -> 23.54 (23.5444);
    // tax 23.59; 182.47 + 23.59 = 206.06; stamp 2 = 208.06; withholding 20% of 175.45 = 35.09.
    {"MixedRatesContributionWithholding", 1, 10, 4, 2, 20,
     {{1, 0.15, 0, 2}, {1, 0.15, 0, 2}, {1, 0.15, 0, 2}, {1, 100, 10, 1}, {1, 50, 0, 3}, {2, 12.5, 0, 4}},
     {"0.00|75.00|0.00", "10.00|0.45|0.05", "22.00|107.02|23.54"}, {"175.45|7.02|23.59|206.06|208.06|35.09|172.97"}},
    // The expenses at the header's 10%, a rate no line has: 5.55 -> 0.56 (0.555).
    {"ExpensesAtTheirOwnRate", 2, 5.55, 0, 0, 0, {{2, 1.02, 0, 1}},
     {"10.00|5.55|0.56", "22.00|2.04|0.45"}, {"7.59|0.00|1.01|8.60|8.60|0.00|8.60"}},
    {"ExemptWithStampAndWithholding", 3, 0, 0, 2, 20, {{1, 77.47, 0, 3}},
     {"0.00|77.47|0.00"}, {"77.47|0.00|0.00|77.47|79.47|15.49|63.98"}},
    {"NoLinesOnlyExpenses", 1, 10, 0, 0, 0, {}, {"22.00|10.00|2.20"}, {"10.00|0.00|2.20|12.20|12.20|0.00|12.20"}},
};

class FattureIva : public Fatture, public ::testing::WithParamInterface<CasoIva> {
protected:
    // As typed: the archive reads the decimal text exactly.
    static QString testo(double v) { return QString::number(v, 'f', 3); }
};

TEST_P(FattureIva, TheTaxOfARateIsRoundedOnceOnItsWholeTaxable)
{
    const CasoIva& c = GetParam();
    exec(QStringLiteral("INSERT INTO FATTURE (ANNO, NUMERO, DATA, C_CODICE_IVA, SPESE, PERC_CONTRIBUTO, BOLLO, PERC_RITENUTA) "
                        "VALUES (2024, 1, DATE '2024-03-01', ?, ?, ?, ?, ?)"),
         {c.codiceIva, testo(c.spese), testo(c.contributo), testo(c.bollo), testo(c.ritenuta)});
    for (const Riga& r : c.righe)
        exec(QStringLiteral("INSERT INTO FATTURE_DETT (ANNO, NUMERO, QUANTITA, IMPORTO, PERC_SCONTO, C_CODICE_IVA) "
                            "VALUES (2024, 1, ?, ?, ?, ?)"),
             {testo(r.quantita), testo(r.importo), testo(r.sconto), r.codiceIva});
    EXPECT_EQ(column(QStringLiteral("SELECT ALIQUOTA || '|' || IMPONIBILE || '|' || IMPOSTA FROM FATTURE_IVA ORDER BY ALIQUOTA")),
              c.aliquote);
    EXPECT_EQ(column(QStringLiteral("SELECT IMPONIBILE || '|' || CONTRIBUTO || '|' || IMPOSTA || '|' || TOTALEIVATO || '|' || "
                                    "TOTALE || '|' || RITENUTA || '|' || SALDO FROM FATTURE")),
              c.importi);
    // The invoice's tax is its rates' and each line keeps the tax of its own row.
    EXPECT_EQ(value(QStringLiteral("SELECT SUM(IMPOSTA) FROM FATTURE_IVA")).toString(),
              value(QStringLiteral("SELECT IMPOSTA FROM FATTURE")).toString());
    EXPECT_EQ(count(QStringLiteral("FATTURE_DETT WHERE IMPOSTA <> ROUND(IMPONIBILE * ALIQUOTAIVA / 100, 2)")), 0);
}

INSTANTIATE_TEST_SUITE_P(Fatture, FattureIva, ::testing::ValuesIn(CasiIva),
                         [](const auto& info) { return std::string(info.param.nome); });

// An archive of an earlier build summed its lines' rounded taxes: the update changes the rule and
// computes every stored invoice again, once.
TEST_F(Fatture, AnOlderArchiveComputesItsStoredInvoicesAgain)
{
    archive->run({QString::fromLatin1(IvaSommaDelleRighe)});
    exec(QStringLiteral("INSERT INTO FATTURE (ANNO, NUMERO, DATA, C_CODICE_IVA, PERC_RITENUTA) VALUES (2024, 1, DATE '2024-03-01', 1, 0)"));
    for (int i = 0; i < 3; ++i)
        exec(QStringLiteral("INSERT INTO FATTURE_DETT (ANNO, NUMERO, QUANTITA, IMPORTO, C_CODICE_IVA) VALUES (2024, 1, 1, 1.02, 1)"));
    ASSERT_EQ(importi(1, {"IMPOSTA"}), QStringList{"IMPOSTA=0.66"}) << "the older rule";
    exec(QStringLiteral("DELETE FROM AGGIORNAMENTI WHERE NOMEFILE = '0002-FATTURE-IVA-PER-ALIQUOTA'"));

    EXPECT_EQ(column(QStringLiteral("SELECT NOMEFILE FROM AGGIORNA_DB")), QStringList{"0002-FATTURE-IVA-PER-ALIQUOTA"});
    archive->transaction().commit();
    EXPECT_EQ(importi(1, {"IMPOSTA", "TOTALEIVATO", "SALDO"}), (QStringList{"IMPOSTA=0.67", "TOTALEIVATO=3.73", "SALDO=3.73"}));
    EXPECT_EQ(column(QStringLiteral("SELECT ALIQUOTA || '|' || IMPONIBILE || '|' || IMPOSTA FROM FATTURE_IVA")),
              QStringList{"22.00|3.06|0.67"});
    EXPECT_TRUE(column(QStringLiteral("SELECT NOMEFILE FROM AGGIORNA_DB")).isEmpty());
    // New lines follow the new rule too.
    exec(QStringLiteral("INSERT INTO FATTURE_DETT (ANNO, NUMERO, QUANTITA, IMPORTO, C_CODICE_IVA) VALUES (2024, 1, 1, 1.02, 1)"));
    EXPECT_EQ(importi(1, {"IMPOSTA"}), QStringList{"IMPOSTA=0.90"}) << "4.08 at 22% (0.8976)";
}

TEST_F(Fatture, TheNextNumberIsTheCounterOrPastTheHighest)
{
    const QString prossimo = QStringLiteral("SELECT NUMERO FROM FATTURE_TROVA_NUMERO (2024)");
    EXPECT_EQ(value(prossimo).toInt(), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT NUMERO FROM FATTURE_TROVA_NUMERO (2031)")).toInt(), 1) << "a year without its row";
    exec(QStringLiteral("INSERT INTO FATTURE (ANNO, NUMERO, DATA) VALUES (2024, 1, DATE '2024-01-10')"));
    exec(QStringLiteral("INSERT INTO FATTURE (ANNO, NUMERO, DATA) VALUES (2024, 2, DATE '2024-01-11')"));
    EXPECT_EQ(value(prossimo).toInt(), 3);
    EXPECT_EQ(value(QStringLiteral("SELECT INCREMENTALEFATTURE FROM ANNI WHERE ANNO = 2024")).toInt(), 3);

    // The counter set back below the highest number still proposes past it; set forward, it wins.
    exec(QStringLiteral("EXECUTE PROCEDURE SETTA_GENERATORI (2024, 1, 1)"));
    EXPECT_EQ(value(prossimo).toInt(), 3);
    exec(QStringLiteral("EXECUTE PROCEDURE SETTA_GENERATORI (2024, 1, 10)"));
    EXPECT_EQ(value(prossimo).toInt(), 10);
    // An invoice typed with a lower number leaves the counter alone.
    exec(QStringLiteral("INSERT INTO FATTURE (ANNO, NUMERO, DATA) VALUES (2024, 5, DATE '2024-02-01')"));
    EXPECT_EQ(value(prossimo).toInt(), 10);

    // The same year and number twice is refused by the key.
    EXPECT_THROW(exec(QStringLiteral("INSERT INTO FATTURE (ANNO, NUMERO, DATA) VALUES (2024, 5, DATE '2024-02-02')")), fb::Error);
}

// A number changed away from the one the counter follows leaves no gap behind: the counter goes
// back to past the year's highest; a counter set forward by hand is the user's and stays.
TEST_F(Fatture, RenumberingAnInvoiceLeavesTheCounterPastTheHighest)
{
    auto fattura = [&](int numero) {
        exec(QStringLiteral("INSERT INTO FATTURE (ANNO, NUMERO, DATA) VALUES (2024, ?, DATE '2024-01-10')"), {numero});
    };
    auto rinumera = [&](int da, int a) {
        exec(QStringLiteral("UPDATE FATTURE SET NUMERO = ? WHERE ANNO = 2024 AND NUMERO = ?"), {a, da});
    };
    const QString prossimo = QStringLiteral("SELECT NUMERO FROM FATTURE_TROVA_NUMERO (2024)");
    const QString contatore = QStringLiteral("SELECT INCREMENTALEFATTURE FROM ANNI WHERE ANNO = 2024");
    fattura(1);
    fattura(2);
    fattura(4);
    ASSERT_EQ(value(prossimo).toInt(), 5);
    rinumera(4, 3);
    EXPECT_EQ(value(prossimo).toInt(), 4);
    EXPECT_EQ(value(contatore).toInt(), 4);

    // A middle one moved past the highest and back.
    rinumera(2, 6);
    EXPECT_EQ(value(prossimo).toInt(), 7);
    rinumera(6, 2);
    EXPECT_EQ(value(prossimo).toInt(), 4);

    exec(QStringLiteral("EXECUTE PROCEDURE SETTA_GENERATORI (2024, 1, 10)"));
    rinumera(3, 5);
    EXPECT_EQ(value(prossimo).toInt(), 10);
    // Deleting leaves the counter as it was: the form offers to correct it.
    exec(QStringLiteral("DELETE FROM FATTURE WHERE NUMERO = 5"));
    EXPECT_EQ(value(contatore).toInt(), 10);
}

TEST_F(Fatture, TheSummaryListsTheYearsInvoicesOfThePeriodClientAndPaymentState)
{
    exec(QStringLiteral("INSERT INTO AZIENDE (SIGLA, SIGLAUTENTE, RAGIONESOCIALE) VALUES ('A1', 'ACME', 'ACME SPA')"));
    exec(QStringLiteral("INSERT INTO AZIENDE (SIGLA, SIGLAUTENTE, RAGIONESOCIALE) VALUES ('B2', 'BETA', 'BETA SRL')"));
    exec(QStringLiteral("INSERT INTO FATTURE (ANNO, NUMERO, DATA, C_CLIENTE, SPESE, PERC_RITENUTA, FLAG_PAGATO) "
                        "VALUES (2024, 1, DATE '2024-01-10', 'A1', 100, 0, 'S')"));
    exec(QStringLiteral("INSERT INTO FATTURE (ANNO, NUMERO, DATA, C_CLIENTE, SPESE, PERC_RITENUTA) "
                        "VALUES (2024, 2, DATE '2024-02-10', 'B2', 50, 0)"));
    exec(QStringLiteral("INSERT INTO FATTURE (ANNO, NUMERO, DATA, C_CLIENTE) VALUES (2024, 3, DATE '2024-06-10', 'A1')"));
    const QString sql = QStringLiteral("SELECT NUMERO || '|' || DES_CLIENTE || '|' || TOTALE || '|' || FLAG_PAGATO "
                                       "FROM VIS_TOTALI_FATTURE (?, ?, ?, ?, ?)");
    const QDate dal(2024, 1, 1), al(2024, 3, 31);
    EXPECT_EQ(column(sql, {2024, QVariant(), QVariant(), dal, al}), (QStringList{"1|ACME SPA|100.00|S", "2|BETA SRL|50.00|N"}));
    EXPECT_EQ(column(sql, {2024, QStringLiteral("A1"), QVariant(), dal, al}), QStringList{"1|ACME SPA|100.00|S"});
    EXPECT_EQ(column(sql, {2024, QVariant(), QStringLiteral("N"), dal, al}), QStringList{"2|BETA SRL|50.00|N"});
    EXPECT_TRUE(column(sql, {2023, QVariant(), QVariant(), dal, al}).isEmpty());
}

} // namespace
