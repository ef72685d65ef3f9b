// The activity summary's procedure over the visits, the exams done at them and the vaccinations.
#include "SeededArchiveTest.h"

#include <QDate>

namespace {

// The seeded practice, ROSSI's two visits (March and May 2026) with AUDIOMETRIA at both and
// SPIROMETRIA at the second, and TETANO given in March; BIANCHI's preventive visit in April and a
// TETANO of 2025; VERDI LUCA (52) of BETA with another kind of visit in March.
class Statistiche : public SeededArchiveTest {
protected:
    // Adds to the seeded archive the rows the cases below count: a vaccine, a worker of B2, two
    // more visits, three exam records and two vaccinations.
    void SetUp() override
    {
        SeededArchiveTest::SetUp();
        // If the seeded archive could not be built, the inserts are skipped so they do not run
        // against an archive that is not there.
        if (HasFatalFailure())
            return;
        // Codes tie to the seed: 50 is ROSSI and 51 BIANCHI of A1, 60 and 61 are ROSSI's March and
        // May visits, and 20 and 21 are the exams. FLAG_PREVENTIVA 'P' counts as VISITE PREVENTIVE
        // and 'A' as ALTRE VISITE.
        archive->run(QStringList{
            "INSERT INTO VACCINI (CODICE, DESCRIZIONE) VALUES (70, 'TETANO')",
            "INSERT INTO AZIENDE_LAVORATORI (SIGLAAZIENDA, CODICE, COGNOME, NOME) VALUES ('B2', 52, 'VERDI', 'LUCA')",
            "INSERT INTO AZIENDE_LAVORATORI_VISITE (SIGLAAZIENDA, CODICE, C_LAVORATORE, DATA, FLAG_PREVENTIVA) "
            "VALUES ('A1', 62, 51, DATE '2026-04-01', 'P')",
            "INSERT INTO AZIENDE_LAVORATORI_VISITE (SIGLAAZIENDA, CODICE, C_LAVORATORE, DATA, FLAG_PREVENTIVA) "
            "VALUES ('B2', 63, 52, DATE '2026-03-05', 'A')",
            "INSERT INTO AZIENDE_LAVOR_VISITE_ESAMI (SIGLAAZIENDA, C_LAVORATORE, C_VISITA, C_ESAME) VALUES ('A1', 50, 60, 20)",
            "INSERT INTO AZIENDE_LAVOR_VISITE_ESAMI (SIGLAAZIENDA, C_LAVORATORE, C_VISITA, C_ESAME) VALUES ('A1', 50, 61, 20)",
            "INSERT INTO AZIENDE_LAVOR_VISITE_ESAMI (SIGLAAZIENDA, C_LAVORATORE, C_VISITA, C_ESAME) VALUES ('A1', 50, 61, 21)",
            "INSERT INTO AZIENDE_LAVOR_VACCINAZIONI (SIGLAAZIENDA, C_LAVORATORE, DATA, C_VACCINO) "
            "VALUES ('A1', 50, DATE '2026-03-10', 70)",
            "INSERT INTO AZIENDE_LAVOR_VACCINAZIONI (SIGLAAZIENDA, C_LAVORATORE, DATA, C_VACCINO) "
            "VALUES ('A1', 51, DATE '2025-12-01', 70)",
        });
    }
};

TEST_F(Statistiche, TheActivityCountsVisitsExamsAndVaccinesOfThePeriodNarrowedByEachFilter)
{
    const QDate anno(2026, 1, 1), fineAnno(2026, 12, 31), marzo(2026, 3, 1), fineMarzo(2026, 3, 31);
    // A null QVariant binds SQL NULL, which leaves that filter off; a null start date instead
    // yields no rows at all, as the last case shows.
    const QVariant nessuno;
    struct Caso {
        const char* nome;
        QVariantList parametri; // company, worker, exam, vaccine, from, to
        // Rows are expected sorted by company, worker and description, and compared as an ordered
        // list.
        QStringList righe;      // company|worker|description|count
    };
    // For example, worker 50 in March keeps only visit 60: one AUDIOMETRIA, one periodic visit and
    // the TETANO of 10 March, while visit 61 and its SPIROMETRIA fall in May. An exam or vaccine
    // filter drops the visit rows and the other kind, unless both are given.
    const Caso casi[] = {
        {"everything of the year",
         {nessuno, nessuno, nessuno, nessuno, anno, fineAnno},
         {"A1|BIANCHI ANNA|VISITE PREVENTIVE|1", "A1|ROSSI MARIO|ESAME AUDIOMETRIA|2", "A1|ROSSI MARIO|ESAME SPIROMETRIA|1",
          "A1|ROSSI MARIO|VACCINO TETANO|1", "A1|ROSSI MARIO|VISITE PERIODICHE|2", "B2|VERDI LUCA|ALTRE VISITE|1"}},
        {"one company", {QStringLiteral("B2"), nessuno, nessuno, nessuno, anno, fineAnno}, {"B2|VERDI LUCA|ALTRE VISITE|1"}},
        {"one worker in March",
         {nessuno, 50, nessuno, nessuno, marzo, fineMarzo},
         {"A1|ROSSI MARIO|ESAME AUDIOMETRIA|1", "A1|ROSSI MARIO|VACCINO TETANO|1", "A1|ROSSI MARIO|VISITE PERIODICHE|1"}},
        {"an exam", {nessuno, nessuno, 20, nessuno, anno, fineAnno}, {"A1|ROSSI MARIO|ESAME AUDIOMETRIA|2"}},
        {"a vaccine (BIANCHI's is of another year)", {nessuno, nessuno, nessuno, 70, anno, fineAnno},
         {"A1|ROSSI MARIO|VACCINO TETANO|1"}},
        {"an exam and a vaccine", {nessuno, nessuno, 21, 70, anno, fineAnno},
         {"A1|ROSSI MARIO|ESAME SPIROMETRIA|1", "A1|ROSSI MARIO|VACCINO TETANO|1"}},
        {"an exam nobody did", {nessuno, nessuno, 21, nessuno, marzo, fineMarzo}, {}},
        {"no period", {nessuno, nessuno, nessuno, nessuno, nessuno, fineAnno}, {}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // The six values bind by position to the procedure's inputs, in the order listed in
        // parametri.
        EXPECT_EQ(texts(QStringLiteral("SELECT SIGLAAZIENDA_OUT, DES_LAVORATORE, DESCRIZIONE, VALORE "
                                       "FROM VIS_STATISTICHE_LAVORATORI (?, ?, ?, ?, ?, ?)"),
                        c.parametri),
                  c.righe);
    }
}

} // namespace
