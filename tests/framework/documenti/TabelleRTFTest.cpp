/*
 * Checks the static RTF table builders of TfrmRTFReportBASE against exact text.
 * IntestazioneTabellaRTF writes the shaded header row and RigaTabellaRTF writes each data row. A
 * true last-row flag or FineTabellaRTF closes the table. Column specs are lines of
 * text|width|alignment, and each width in millimetres is turned into a cumulative boundary in
 * twips.
 */
#include "RTFReportBase.h"

#include <gtest/gtest.h>

namespace {

// Row border words, repeated after each \trowd.
const QString Bordi = QStringLiteral("\\trbrdrt\\brdrs\\brdrw15\r\n\\trbrdrl\\brdrs\\brdrw15\r\n"
                                     "\\trbrdrb\\brdrs\\brdrw15\r\n\\trbrdrr\\brdrs\\brdrw15\r\n"
                                     "\\trbrdrh\\brdrs\\brdrw15\r\n\\trbrdrv\\brdrs\\brdrw15\r\n");
// Cell border words, repeated before each \cellx.
const QString BordiCella = QStringLiteral("\\clbrdrt\\brdrs\\brdrw15\r\n\\clbrdrl\\brdrs\\brdrw15\r\n"
                                          "\\clbrdrb\\brdrs\\brdrw15\r\n\\clbrdrr\\brdrs\\brdrw15\r\n");

} // namespace

// A header and two rows of two columns, 60 and 110 mm wide, closed by the closing text.
TEST(TabelleRTF, HeaderRowsAndClosingAreTheExactRtfOfATable)
{
    // The count 2 limits the columns, so the third spec line is ignored. The size flag 0 gives
    // \fs20, and the last argument of the header is its colour index.
    const QString tabella =
        TfrmRTFReportBASE::IntestazioneTabellaRTF(QStringLiteral("Codice|60.00\r\nNome|110.00\r\nIgnorata|10"), 2, 0, 1)
        + TfrmRTFReportBASE::RigaTabellaRTF(QStringLiteral("1|60.00|R\r\nROSSI|110.00|L"), 2, 0, false)
        + TfrmRTFReportBASE::RigaTabellaRTF(QStringLiteral("2|60.00|R\r\nBIANCHI|110.00|J"), 2, 0, true);

    // Each boundary adds the width times 56.6 twips: 60 mm gives 3396, and 110 mm more gives
    // 3396+6226=9622. Only header cells get the \clshdng500 shading.
    const QString cellaTitolo1 = BordiCella + "\\clshdng500\\cltxlrtb\r\n\\cellx3396\r\n";
    const QString cellaTitolo2 = BordiCella + "\\clshdng500\\cltxlrtb\r\n\\cellx9622\r\n";
    const QString celle = BordiCella + "\\cellx3396\r\n" + BordiCella + "\\cellx9622\r\n";
    const QString atteso =
        "\\par \\trowd \\trgaph70\\trleft0\r\n\r\n" + Bordi + "\r\n" + cellaTitolo1 + cellaTitolo2
        + "\\pard \\intbl {\\qc\\b\\fs20\\cf1\r\nCodice\\cell \r\nNome\\cell \r\n}\r\n"
        + "\\pard \\intbl \\row \\trowd \\trgaph70\\trleft0\r\n\r\n" + Bordi + "\r\n" + celle
        + "\\pard \\qr \\intbl {\\fs20\\n 1}\\cell \\pard \\ql \\intbl {\\fs20\\n ROSSI}\\cell \r\n"
        + "\\pard \\intbl \\row \\trowd \\trgaph70\\trleft0\r\n\r\n" + Bordi + "\r\n" + celle
        + "\\pard \\qr \\intbl {\\fs20\\n 2}\\cell \\pard \\qj \\intbl {\\fs20\\n BIANCHI}\\cell \r\n"
        + "\\pard \\widctlpar\\intbl \\row\r\n\\pard \\widctlpar\r\n";
    // Comparing as std::string makes a mismatch print both texts in full.
    EXPECT_EQ(tabella.toStdString(), atteso.toStdString());
}

TEST(TabelleRTF, CellTextsAndCaptionsAreEscaped)
{
    struct Caso {
        QString valore;
        QString scritto;
    };
    const Caso casi[] = {
        {"{", "\\{"}, {"}", "\\}"}, {"\\", "\\\\"}, {"à", "\\'E0"}, {"città {1}\\b", "citt\\'E0 \\{1\\}\\\\b"},
        {"due\nrighe", "due\\line righe"},
    };
    for (const Caso& c : casi) {
        // This overload takes the cells as a list of text, width and alignment, with no column
        // count.
        const QString riga = TfrmRTFReportBASE::RigaTabellaRTF({{c.valore, 10, "L"}}, 0, false);
        EXPECT_TRUE(riga.contains("{\\fs20\\n " + c.scritto + "}\\cell ")) << riga.toStdString();
        const QString intestazione = TfrmRTFReportBASE::IntestazioneTabellaRTF({{c.valore, 10, "L"}}, 0, 1);
        EXPECT_TRUE(intestazione.contains("\r\n" + c.scritto + "\\cell \r\n")) << intestazione.toStdString();
    }
}

TEST(TabelleRTF, AlignmentLettersSizeFlagAndColumnCount)
{
    struct Caso {
        QString lettera;
        QString parola;
    };
    // A lower-case letter maps like its upper-case form. An unknown or empty letter gives left
    // alignment.
    for (const Caso& c : {Caso{"L", "\\ql "}, Caso{"R", "\\qr "}, Caso{"C", "\\qc "}, Caso{"J", "\\qj "},
                          Caso{"r", "\\qr "}, Caso{"X", "\\ql "}, Caso{"", "\\ql "}})
        EXPECT_TRUE(TfrmRTFReportBASE::RigaTabellaRTF("v|10|" + c.lettera, 1, 0, false).contains("\\pard " + c.parola + "\\intbl"))
            << c.lettera.toStdString();

    // No size: \fs without a number.
    EXPECT_TRUE(TfrmRTFReportBASE::RigaTabellaRTF("v|10|L", 1, 1, false).contains("{\\fs\\n v}"));
    EXPECT_TRUE(TfrmRTFReportBASE::IntestazioneTabellaRTF("v|10", 1, 1, 3).contains("{\\qc\\b\\fs\\cf3\r\n"));
    // Only the first N lines; the boundaries add up the rounded twips of each column.
    const QString riga = TfrmRTFReportBASE::RigaTabellaRTF("a|0.25|L\nb|0.75|L\nc|5|L", 2, 0, false);
    EXPECT_TRUE(riga.contains("\\cellx14\r\n")) << riga.toStdString();   // 14.15
    EXPECT_TRUE(riga.contains("\\cellx56\r\n")) << riga.toStdString();   // 14 + 42.45
    // The third line is past the count of two, so c is never written.
    EXPECT_FALSE(riga.contains(" c}"));
}
