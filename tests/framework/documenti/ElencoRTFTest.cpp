/*
 * Prints the listing of the USI archive form to RTF through the form's StampaRTF. SetUp prepares
 * the print settings file and copies in the shipped listing templates. The document is then read
 * back both as RTF text and as text converted by DocumentiPdf. The settings choose the
 * orientation, which decides the template and the page width.
 */
#include "../ArchivioFixture.h"

#include "DocumentiPdf.h"
#include "RTFReportBase.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

class ElencoRTFTest : public ArchivioFixture {
protected:
    void SetUp() override
    {
        ArchivioFixture::SetUp();
        // A row with an accented capital, braces and a backslash, so the converted text shows the
        // escaping undone exactly once.
        archive->run(QStringLiteral("INSERT INTO USI VALUES (12, 4, 'CITTÀ {ZETA} \\ FINE')"));
        const QString modelli = master->GetCartellaModelliBase();
        QDir().mkpath(modelli);
        // Both orientation templates are copied from the shipped folder into the base template
        // folder the program reads.
        for (const char* nome : {"ElencoVerticale.RTF", "ElencoOrizzontale.RTF"})
            ASSERT_TRUE(QFile::copy(DocumentiPdf::modelliBase() + "/" + nome, modelli + nome));
    }
    void impostaStampa(bool orizzontale)
    {
        QDir().mkpath(master->GetCartellaStampe());
        QFile f(master->GetCartellaStampe() + "frmUsi.stm");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The settings give the title, the orientation, two columns of widths 80 and 300, and one
        // totals line whose text is printed as written.
        f.write(QByteArray("[GENERALI]\r\nTITOLO=Elenco degli usi\r\n[TAB]\r\nORIZZONTALE=") + (orizzontale ? "1" : "0")
                + "\r\n[TAB_CAMPI]\r\nC1=N°|CODICE|R|80\r\nC2=Descrizione|DESCRIZIONE|L|300\r\n"
                  "[TAB_TOTALI]\r\nT1=2|Totale usi: 3\r\n");
    }
    static QString leggi(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }
};

} // namespace

// The archive form's listing goes through the confirmation and the listing template of its
// orientation; both templates come out as documents a word processor reads.
TEST_F(ElencoRTFTest, AnArchiveFormsListingUsesTheTemplateOfItsOrientation)
{
    QPointer<TfrmUsi> form;
    apri(form);
    ASSERT_TRUE(form);
    DocumentiPdf pdf;
    struct Caso {
        bool orizzontale;
        QString documento;
        const char* modello;
        const char* ultimoBordo;
    };
    // The two widths, 380 in all, are scaled to the page: the last boundary is 14150 twips in
    // landscape and 9622 in portrait.
    const Caso casi[] = {
        {true, pdf.percorso("Orizzontale.rtf"), "\\landscape", "\\cellx14150\r\n"},
        {false, pdf.percorso("Verticale.rtf"), "\\paperw11906\\paperh16838\\margl", "\\cellx9622\r\n"},
    };
    for (const Caso& c : casi) {
        impostaStampa(c.orizzontale);
        // The answers for one print: the confirmation dialog is accepted, the document path is
        // given, and No is given to opening it.
        ui.answerDialog(QDialog::Accepted);
        ui.answerFile(c.documento);
        ui.answer(UiButton::No);
        form->StampaRTF(QString(), "ElencoUsi");
        const QString testo = leggi(c.documento);
        EXPECT_TRUE(testo.contains(c.modello)) << c.documento.toStdString();
        EXPECT_EQ(testo.count(c.ultimoBordo), 4) << "header and three rows";
    }
    EXPECT_EQ(ui.requests().at(1).detail, master->GetCartellaDocumenti() + "ElencoUsi.RTF");

    const QStringList testi = pdf.converti({casi[0].documento, casi[1].documento});
    ASSERT_EQ(testi.size(), 2);
    for (const QString& testo : testi) {
        EXPECT_TRUE(testo.contains("Prova")) << pdf.errore().toStdString();
        EXPECT_TRUE(testo.contains("Elenco degli usi"));
        EXPECT_TRUE(testo.contains("Descrizione"));
        EXPECT_TRUE(testo.contains("USO DI GAMMA"));
        EXPECT_TRUE(testo.contains("CITTÀ {ZETA} \\ FINE"));
        EXPECT_TRUE(testo.contains("2|Totale usi: 3"));
        EXPECT_TRUE(testo.contains("Pagina 1 di 1"));
        // The only brace left is the one in the inserted row, so no RTF markup showed through in
        // either orientation.
        EXPECT_EQ(testo.count("{"), 1) << testo.toStdString();
    }
}

TEST_F(ElencoRTFTest, AnEmptyListPrintsNothing)
{
    archive->run(QStringLiteral("DELETE FROM USI"));
    QPointer<TfrmUsi> form;
    apri(form);
    ASSERT_TRUE(form);
    impostaStampa(false);
    form->StampaRTF(QString(), "ElencoUsi");
    // With no rows, no dialog is requested and no message is shown.
    EXPECT_TRUE(ui.requests().isEmpty());
    EXPECT_TRUE(ui.messages().isEmpty());
}
