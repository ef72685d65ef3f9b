// The invoices' amounts computed by the archive, to the cent, and the year's numbering.
#include "ArchiveTest.h"

#include <QDate>

namespace {

class Fatture : public ArchiveTest {
protected:
    void SetUp() override
    {
        ArchiveTest::SetUp();
        exec(QStringLiteral("INSERT INTO ANNI (ANNO) VALUES (2024)"));
        exec(QStringLiteral("INSERT INTO CODICI_IVA (CODICE, DESCRIZIONE, VALORE) VALUES (1, 'IVA 22', 22)"));
        exec(QStringLiteral("INSERT INTO CODICI_IVA (CODICE, DESCRIZIONE, VALORE) VALUES (2, 'IVA 10', 10)"));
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
