/*
 * Drives the user options dialog and the tools dialog against files in a temporary program folder,
 * checking what each one shows on opening and what it writes when OK is pressed. The
 * CartellaProgramma fixture makes that folder the program directory in SetUp and restores the
 * previous one in TearDown, so the dialogs read and write their files there. Its ScriptedUi member
 * records the messages, opened URLs and started programs for the tests to inspect. Both test
 * groups use this fixture under two names, and every options dialog gets the same printer list.
 */
#include "EditExt.h"
#include "EditPercorso.h"
#include "OpzioniUtente.h"
#include "Strumenti.h"

#include "core/IniFile.h"
#include "core/Paths.h"
#include "core/ScriptedUi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class CartellaProgramma : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The current directory is kept so TearDown can restore it for the tests that follow.
        precedente = Paths::programDir();
        Paths::setProgramDir(cartella.path());
    }
    void TearDown() override { Paths::setProgramDir(precedente); }

    QString percorso(const char* nome) const { return cartella.filePath(QString::fromLatin1(nome)); }
    void scrivi(const char* nome, const QByteArray& testo)
    {
        QFile file(percorso(nome));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(testo);
    }
    // Raw bytes of a file in the temporary folder, or a null array when it cannot be opened.
    QByteArray leggi(const char* nome) const
    {
        QFile file(percorso(nome));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    ScriptedUi ui;
    QTemporaryDir cartella;
    QString precedente;
};

// Laser and PDF are installed, with PDF as the default.
const ElencoStampanti Stampanti{{QStringLiteral("Laser"), QStringLiteral("PDF")}, QStringLiteral("PDF")};

using OpzioniUtente = CartellaProgramma;
using Strumenti = CartellaProgramma;

} // namespace

TEST_F(OpzioniUtente, RoundTripKeepsEveryOtherLineByteForByte)
{
    // The heights under CARTAINTESTATA are absent, so the dialog shows 150 and 100 and OK adds
    // them. The trailing space in IGNOTA, the BAK path with doubled leading backslashes and the
    // unknown ALTRO section check that untouched lines survive.
    const QByteArray prima = "; commento\r\n[DATABASE]\r\nSERVER=srv\r\nPATH=C:\\Dati\\Archivio.GDB\r\nSYSDBA=SYSDBA\r\n"
                             "[GENERALI]\r\nFINESTRE=2\r\nTOOLBARS=1\r\nAZIENDA=7\r\nIGNOTA=xyz \r\n"
                             "[STAMPANTE]\r\nNOME=Laser\r\n[INIZIALE]\r\nSFONDO=C:\\sfondo.jpg\r\nBAK=\\\\nas\\copie\r\n"
                             "[ALTRO]\r\nCHIAVE=valore\r\n";
    scrivi("Opzioni.INI", prima);
    TfrmOpzioniUtente dialogo(nullptr, Stampanti);
    EXPECT_EQ(dialogo.eServer->text(), "srv");
    EXPECT_EQ(dialogo.ePath->text(), "C:\\Dati\\Archivio.GDB");
    EXPECT_EQ(dialogo.cboStampante->currentText(), "Laser");
    EXPECT_EQ(dialogo.eTopCartaIntestata->text(), "150");
    EXPECT_EQ(dialogo.eBottomCartaIntestata->text(), "100");
    EXPECT_EQ(dialogo.ePercorsoSfondo->Text(), "C:\\sfondo.jpg");
    EXPECT_EQ(dialogo.ePercorsoBAK->Text(), "\\\\nas\\copie");
    // FINESTRE=2 selects the third entry of the window-mode combo.
    EXPECT_EQ(dialogo.cboModalitaFinestre->currentIndex(), 2);
    EXPECT_TRUE(dialogo.chkToolbars->isChecked());

    // Nothing changed but the heights, which were missing: every other line stays as it was.
    ASSERT_TRUE(dialogo.btnOKClick());
    // Server and path were left as read, so the connection does not count as changed.
    EXPECT_FALSE(dialogo.ConnessioneCambiata());
    const QByteArray dopo = leggi("Opzioni.INI");
    // Splitting on LF leaves each CR at the end of its piece, so every check also requires the
    // original line ending to survive.
    for (const QByteArray& riga : prima.split('\n'))
        EXPECT_TRUE(dopo.contains(riga)) << riga.constData();
    const IniFile ini(percorso("Opzioni.INI"));
    EXPECT_EQ(ini.readString(QStringLiteral("CARTAINTESTATA"), QStringLiteral("ALTEZZATOP")), "150");
    // GBAK was absent but is now present and empty, so the fallback text is not returned.
    EXPECT_EQ(ini.readString(QStringLiteral("SERVER"), QStringLiteral("GBAK"), QStringLiteral("assente")), "");
}

TEST_F(OpzioniUtente, WhatTheDialogWritesOnOk)
{
    // Each case has a starting file, an edit to make before OK, the key to check afterwards with
    // its expected value, and whether the connection should count as changed.
    struct Caso {
        const char* nome;
        QByteArray file;
        std::function<void(TfrmOpzioniUtente&)> modifica;
        const char* sezione;
        const char* chiave;
        const char* atteso; // nullptr: the key is deleted
        bool connessioneCambiata;
    };
    // LF-only line endings, unlike the CR LF file above.
    const QByteArray base = "[DATABASE]\nSERVER=srv\nPATH=/dati/a.gdb\n[GENERALI]\nFINESTRE=1\n";
    // Letters in a height save that height's default, 150 for the top or 100 for the bottom.
    // FINESTRE=7 lies outside the combo and is saved back as -1. A saved printer not in the list
    // becomes PDF. Only the server and path cases count as a connection change.
    const Caso casi[] = {
        {"server cleared", base, [](auto& d) { d.eServer->clear(); }, "DATABASE", "SERVER", nullptr, true},
        {"path changed", base, [](auto& d) { d.ePath->setText(QStringLiteral("/dati/b.gdb")); }, "DATABASE", "PATH", "/dati/b.gdb", true},
        {"letters in the top height", base, [](auto& d) { d.eTopCartaIntestata->setText(QStringLiteral("abc")); },
         "CARTAINTESTATA", "ALTEZZATOP", "150", false},
        {"letters in the bottom height", base, [](auto& d) { d.eBottomCartaIntestata->setText(QStringLiteral("x1")); },
         "CARTAINTESTATA", "ALTEZZABOTTOM", "100", false},
        {"printer only", base, [](auto& d) { d.cboStampante->setCurrentIndex(0); }, "STAMPANTE", "NOME", "Laser", false},
        {"window mode only", base, [](auto& d) { d.cboModalitaFinestre->setCurrentIndex(0); }, "GENERALI", "FINESTRE", "0", false},
        {"window mode out of range", "[GENERALI]\nFINESTRE=7\n", [](auto&) {}, "GENERALI", "FINESTRE", "-1", false},
        {"printer not installed", "[STAMPANTE]\nNOME=Vecchia\n", [](auto&) {}, "STAMPANTE", "NOME", "PDF", false},
        {"garbled file", QByteArray("\x00\xff\xfe[[=\n\x01", 7), [](auto&) {}, "GENERALI", "FINESTRE", "1", false},
    };
    for (const Caso& c : casi) {
        // Attaches the case name to every failure reported inside this loop pass.
        SCOPED_TRACE(c.nome);
        scrivi("Opzioni.INI", c.file);
        TfrmOpzioniUtente dialogo(nullptr, Stampanti);
        c.modifica(dialogo);
        ASSERT_TRUE(dialogo.btnOKClick());
        EXPECT_EQ(dialogo.ConnessioneCambiata(), c.connessioneCambiata);
        const IniFile ini(percorso("Opzioni.INI"));
        if (c.atteso)
            EXPECT_EQ(ini.readString(QString::fromLatin1(c.sezione), QString::fromLatin1(c.chiave)), c.atteso);
        else
            EXPECT_FALSE(ini.valueExists(QString::fromLatin1(c.sezione), QString::fromLatin1(c.chiave)));
    }
}

TEST_F(OpzioniUtente, AFileThatCannotBeWrittenIsReportedAndTheDialogStaysOpen)
{
    // A folder with the settings file's name means the file can be neither read nor replaced.
    ASSERT_TRUE(QDir(cartella.path()).mkdir(QStringLiteral("Opzioni.INI")));
    TfrmOpzioniUtente dialogo(nullptr, Stampanti);
    // Index 1 is the window mode shown when nothing can be read.
    EXPECT_EQ(dialogo.cboModalitaFinestre->currentIndex(), 1) << "an unreadable file gives the defaults";
    dialogo.eServer->setText(QStringLiteral("altro"));
    // OK returns false and reports a single error, and the dialog keeps what was typed so it can
    // be tried again.
    EXPECT_FALSE(dialogo.btnOKClick());
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(ui.messages()[0].kind, MessageKind::Error);
    EXPECT_TRUE(ui.messages()[0].text.startsWith("Impossibile salvare le opzioni"));
    EXPECT_EQ(dialogo.eServer->text(), "altro") << "what was typed is kept";
}

TEST_F(Strumenti, AMissingFileShowsEmptySlotsAndOkWritesAllTenKeys)
{
    TfrmStrumenti dialogo;
    // With no Strumenti.INI, every slot shows the placeholder as its name and an empty path.
    for (int i = 0; i < StrumentiUtente::Numero; ++i) {
        EXPECT_EQ(dialogo.eNome[i]->text(), "< vuoto >");
        EXPECT_TRUE(dialogo.FilenameEdit[i]->Text().isEmpty());
    }
    // A caption is at most 20 characters as typed.
    dialogo.eNome[1]->clear();
    // keyClicks types one key at a time, so the edit's limit stops the text at 20 characters, as
    // "Calcolatrice scienti" shows.
    QTest::keyClicks(dialogo.eNome[1], QStringLiteral("Calcolatrice scientifica"));
    EXPECT_EQ(dialogo.eNome[1]->text(), "Calcolatrice scienti");
    ASSERT_TRUE(dialogo.btnOKClick());
    const IniFile ini(percorso("Strumenti.INI"));
    // Ten keys after OK. Key numbers start at 1, so slot index 1 is saved as eNome2_Text.
    EXPECT_EQ(ini.keys(QStringLiteral("Strumenti")).size(), 10);
    EXPECT_EQ(ini.readString(QStringLiteral("Strumenti"), QStringLiteral("eNome1_Text")), "< vuoto >");
    EXPECT_EQ(ini.readString(QStringLiteral("Strumenti"), QStringLiteral("eNome2_Text")), "Calcolatrice scienti");
    EXPECT_TRUE(ini.valueExists(QStringLiteral("Strumenti"), QStringLiteral("FileNameEdit5_Text")));

    // A second dialog reads back the file the first one wrote.
    TfrmStrumenti riaperto;
    EXPECT_EQ(riaperto.eNome[1]->text(), "Calcolatrice scienti");
}

TEST_F(Strumenti, AToolOpensItsFolderStartsItsProgramWithoutAShellOrSaysItIsMissing)
{
    // The five slots are a folder, an executable script, a plain file, a path that does not exist
    // and the empty placeholder.
    QDir(cartella.path()).mkdir(QStringLiteral("Documenti"));
    const QString programma = percorso("avvia.sh");
    scrivi("avvia.sh", "#!/bin/sh\n");
    // With execute permission the script is started, while the folder and the text file are opened
    // as URLs.
    QFile(programma).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    scrivi("nota.txt", "x");
    scrivi("Strumenti.INI", "[Strumenti]\nFileNameEdit1_Text=" + percorso("Documenti").toUtf8() +
                                "\nFileNameEdit2_Text=" + programma.toUtf8() + "\nFileNameEdit3_Text=" +
                                percorso("nota.txt").toUtf8() + "\nFileNameEdit4_Text=" + percorso("manca.exe").toUtf8() +
                                "\nFileNameEdit5_Text=< vuoto >\n");
    for (int n = 1; n <= 5; ++n)
        StrumentiUtente::Avvia(n);
    // The placeholder slot does nothing, and the missing path gives exactly one message naming it.
    ASSERT_EQ(ui.openedUrls().size(), 2);
    EXPECT_EQ(ui.openedUrls()[0].toLocalFile(), percorso("Documenti"));
    EXPECT_EQ(ui.openedUrls()[1].toLocalFile(), percorso("nota.txt"));
    // The started command is the script's path alone, with no shell or arguments before it.
    EXPECT_EQ(ui.startedPrograms(), (QList<QStringList>{{programma}}));
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(ui.messages()[0].text, "Impossibile trovare il programma indicato:\r\n\r\n" + percorso("manca.exe"));
}
