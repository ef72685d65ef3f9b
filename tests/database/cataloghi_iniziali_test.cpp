// The catalogues a new archive starts with: the Italian municipalities and the VAT rates.
#include "ArchiveTest.h"

namespace {

class CataloghiIniziali : public ArchiveTest {
protected:
    // Each row's values joined by "|".
    QStringList righe(const QString& sql, const QVariantList& params = {})
    {
        QStringList result;
        for (const QVariantList& row : rows(sql, params)) {
            QStringList valori;
            for (const QVariant& v : row)
                valori << v.toString().trimmed();
            result << valori.join(QLatin1Char('|'));
        }
        return result;
    }
};

TEST_F(CataloghiIniziali, TheMunicipalitiesCarryTheirPostCodeProvinceAndItsCode)
{
    const struct {
        const char* comune;
        const char* atteso; // ISTAT code, postal code, province's code and name, country
    } casi[] = {
        {"MILANO", "15146|20121|MI|MILANO|ITALIA"},
        {"ROMA", "58091|00118|RM|ROMA|ITALIA"},
        {"AGLIÈ", "1001|10011|TO|TORINO|ITALIA"},
        {"SAN DONÀ DI PIAVE", "27033|30027|VE|VENEZIA|ITALIA"},
        {"REGGIO NELL'EMILIA", "35033|42121|RE|REGGIO NELL'EMILIA|ITALIA"},
        {"BOLZANO", "21008|39100|BZ|BOLZANO/BOZEN|ITALIA"},
        {"VILLASIMIUS", "111105|09049|SU|SUD SARDEGNA|ITALIA"},
    };
    for (const auto& caso : casi)
        EXPECT_EQ(righe(QStringLiteral("SELECT CODICE, CAP, SIGLAPROVINCIA, PROVINCIA, STATO FROM COMUNI WHERE DESCRIZIONE = ?"),
                        {QString::fromUtf8(caso.comune)}),
                  QStringList{QString::fromUtf8(caso.atteso)})
            << caso.comune;

    // The whole list, each town with all of them; towns of one name told apart by their province.
    EXPECT_GT(count(QStringLiteral("COMUNI")), 7800);
    EXPECT_EQ(count(QStringLiteral("COMUNI WHERE CHAR_LENGTH(CAP) <> 5 OR CHAR_LENGTH(SIGLAPROVINCIA) <> 2 "
                                   "OR COALESCE(PROVINCIA, '') = '' OR DESCRIZIONE <> UPPER(DESCRIZIONE)")),
              0);
    EXPECT_EQ(righe(QStringLiteral("SELECT SIGLAPROVINCIA FROM COMUNI WHERE DESCRIZIONE = 'CASTRO' ORDER BY 1")),
              (QStringList{"BG", "LE"}));
}

TEST_F(CataloghiIniziali, TheVatRatesInForceWithTheExemptionOfHealthServices)
{
    EXPECT_EQ(righe(QStringLiteral("SELECT CODICE, DESCRIZIONE, VALORE FROM CODICI_IVA ORDER BY CODICE")),
              (QStringList{"1|ESENTE ART. 10 N. 18 DPR 633/72|0", "2|IVA 22%|22", "3|IVA 10%|10",
                           "4|IVA 5%|5", "5|IVA 4%|4"}));
}

// The rows a practice adds take codes past the initial ones.
TEST_F(CataloghiIniziali, ANewRowTakesACodePastTheInitialOnes)
{
    for (const char* tabella : {"COMUNI", "CODICI_IVA"}) {
        const QString nome = QString::fromLatin1(tabella);
        const int ultimo = value(QStringLiteral("SELECT MAX(CODICE) FROM %1").arg(nome)).toInt();
        exec(QStringLiteral("INSERT INTO %1 (DESCRIZIONE) VALUES ('AGGIUNTO')").arg(nome));
        EXPECT_GT(value(QStringLiteral("SELECT CODICE FROM %1 WHERE DESCRIZIONE = 'AGGIUNTO'").arg(nome)).toInt(), ultimo)
            << tabella;
    }
}

} // namespace
