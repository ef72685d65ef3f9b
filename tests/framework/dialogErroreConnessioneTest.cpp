/*
 * Tests the connection-error dialog: its fixed texts and widgets, its picture, and the checks it
 * runs when the user activates link "1". Those checks rewrite the rich-text label with the archive
 * server's kind, the computer kind and the archive's state. The fixture points Paths at a
 * temporary folder and uses a fake probe and a scripted UI, so the settings, files and processes
 * are whatever each test writes. Expected fragments are kept as constants and checked by
 * containment, since the label also holds the fixed explanation and the links.
 */
#include "FakeSystemProbe.h"
#include "core/Paths.h"
#include "core/ScriptedUi.h"
#include "dialogErroreConnessione.h"
#include "KxCapPnl.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QSet>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

class ErroreConnessioneTest : public ::testing::Test {
protected:
    void SetUp() override { Paths::setProgramDir(dir.path()); }
    void write(const QString& name, const QByteArray& bytes)
    {
        QFile out(dir.filePath(name));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    QString text() const { return dialog.JvLinkLabel1->text(); }
    // The user clicks "avviare".
    void avvia() { emit dialog.JvLinkLabel1->linkActivated(QStringLiteral("1")); }

    QTemporaryDir dir;
    FakeSystemProbe probe;
    ScriptedUi ui; // the checks ask nothing
    TdlgErroreConnessione dialog;
};

// Fragments the checks write into the label, shared by the cases below; each also makes an exact
// check of its HTML tags.
const QString NessunServer = QStringLiteral("<p>Gestore archivi: <b>Nessuno</b> presente e attivato");
const QString Locale =
    QStringLiteral("<p>Tipologia PC: <b>SCONOSCIUTO (verrà considerato come Installazione LOCALE)</b>");
const QString Esiste = QStringLiteral("<p>Verifica esistenza ARCHIVIO.GDB: <b>ESISTE</b>");
const QString AltraCopia = QStringLiteral("Potrebbe essere stata lanciata un'altra copia del programma.");
const QString Iniziale = QStringLiteral("Impossibile trovare l'archivio iniziale <b>files/NEW.GBK</b>");

// Before any link is used, the label holds the explanation and links 0, 1 and 2 but no check
// results.
TEST_F(ErroreConnessioneTest, ExplainsTheFailureWithThreeLinksAndNoResultsYet)
{
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Errore connessione"));
    EXPECT_EQ(dialog.btnEsci->text(), QStringLiteral("Esci"));
    EXPECT_EQ(dialog.btnEsci->toolTip(), QStringLiteral("Chiudi la schermata"));
    EXPECT_TRUE(text().startsWith(QStringLiteral("<b>Non è stato possibile connettersi all'archivio del programma.</b>")));
    for (const char* link : {"\"0\"", "\"1\"", "\"2\""})
        EXPECT_TRUE(text().contains(QLatin1String(link))) << link;
    EXPECT_FALSE(text().contains(QStringLiteral("Gestore archivi")));
    for (const char* name : {"pnlTop", "CaptionIcona", "btnEsci", "Icona", "pnlAvvisi", "JvLinkLabel1", "pnlControlli"})
        EXPECT_NE(dialog.findChild<QWidget*>(QLatin1String(name)), nullptr) << name;
}

// Beside the explanation, its box shows a picture of its own size, not a bar's icon.
TEST_F(ErroreConnessioneTest, ShowsAPictureBesideTheExplanation)
{
    // The dialog is shown so the picture box has its laid-out size. Every fourth pixel in both
    // directions is sampled, and more than 16 distinct visible colours counts as a drawing rather
    // than a blank.
    dialog.show();
    const QPixmap picture = dialog.Icona->pixmap();
    ASSERT_FALSE(picture.isNull()) << "an empty picture box";
    EXPECT_GE(picture.width(), 96);
    EXPECT_LE(picture.width(), dialog.Icona->width());
    EXPECT_LE(picture.height(), dialog.Icona->height());
    const QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4)
            if (qAlpha(image.pixel(x, y)) > 0)
                colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 16) << "a drawing, not a blank";
}

TEST_F(ErroreConnessioneTest, ChecksOnALocalInstallation)
{
    struct Case {
        const char* what;
        bool archive;
        bool embedded;
        bool initial; // files/NEW.GBK, from which the program makes the archive
        QStringList expected;
        QStringList absent;
    };
    const Case cases[] = {
        {"no server, archive present", true, false, true, {NessunServer, Locale, Esiste}, {AltraCopia}},
        {"archive missing", false, false, true,
         {NessunServer, QStringLiteral("<p>Verifica esistenza ARCHIVIO.GDB: <b>NON ESISTE<p>Impossibile trovare il file "
                                       "ARCHIVIO.GDB nella cartella del programma.<br>Potrebbe essere stato eliminato "
                                       "inavvertitamente. Procedere col ripristino di una copia di sicurezza "
                                       "precedentemente creata.</b>")},
         {AltraCopia, Iniziale}},
        {"archive and initial archive missing", false, false, false, {Iniziale}, {AltraCopia}},
        {"embedded engine and archive present", true, true, true,
         {QStringLiteral("<p>Gestore archivi: <b>Firebird Portable</b> presente e attivato"), Esiste,
          QStringLiteral("<p>") + AltraCopia + QStringLiteral(" Verificare e chiudere eventualmente la copia già lanciata.")},
         {}},
    };
    write(QStringLiteral("Opzioni.INI"), "[DATABASE]\nSERVER=127.0.0.1\n");
    dialog.show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case rebuilds the archive and the files folder from its flags, so nothing is left
        // from the case before.
        QFile::remove(dir.filePath(QStringLiteral("ARCHIVIO.GDB")));
        if (c.archive)
            write(QStringLiteral("ARCHIVIO.GDB"), "archive");
        QDir(dir.filePath(QStringLiteral("files"))).removeRecursively();
        if (c.initial) {
            QDir(dir.path()).mkpath(QStringLiteral("files"));
            write(QStringLiteral("files/NEW.GBK"), "backup");
        }
        probe.embedded = c.embedded;
        avvia();
        for (const QString& part : c.expected)
            EXPECT_TRUE(text().contains(part)) << part.toStdString() << "\nin\n" << text().toStdString();
        for (const QString& part : c.absent)
            EXPECT_FALSE(text().contains(part)) << part.toStdString();
        // Each run replaces the places' texts.
        EXPECT_EQ(text().count(QStringLiteral("Gestore archivi")), 1);
        EXPECT_TRUE(dialog.JvLinkLabel1->isVisibleTo(&dialog));
        // The whole text shows, its last line included, inside its panel.
        const QLabel* avvisi = dialog.JvLinkLabel1;
        // heightForWidth gives the height that the wrapped text needs at this width, so a shorter
        // label would cut off the last line.
        EXPECT_GE(avvisi->height(), avvisi->heightForWidth(avvisi->width()));
        EXPECT_LE(avvisi->geometry().bottom(), dialog.pnlAvvisi->height());
    }
}

// On a client with a firebird process, the label shows the server kind, CLIENT and an empty
// server-access result, and no line about ARCHIVIO.GDB.
TEST_F(ErroreConnessioneTest, OnAClientOnlyTheServerAccessLabelShows)
{
    write(QStringLiteral("Opzioni.INI"), "[DATABASE]\nSERVER=segreteria\n");
    write(QStringLiteral("ARCHIVIO.GDB"), "archive");
    probe.addProcess(QStringLiteral("firebird"));
    avvia();
    EXPECT_TRUE(text().contains(QStringLiteral("<p>Gestore archivi: <b>Firebird Application</b> presente e attivato")));
    EXPECT_TRUE(text().contains(QStringLiteral("<p>Tipologia PC: <b>CLIENT</b>")));
    EXPECT_TRUE(text().contains(QStringLiteral("<p>Verifica accesso al server: <b></b>")));
    EXPECT_FALSE(text().contains(QStringLiteral("ARCHIVIO.GDB:")));
}

TEST_F(ErroreConnessioneTest, StaysOpenAfterTheLinksUntilEsci)
{
    // The scripted UI calls this in place of running the dialog. The three links leave it open,
    // and only Esci closes it, with the result Rejected.
    ui.answerDialog([&](QDialog& shown) {
        EXPECT_EQ(&shown, &dialog);
        dialog.show();
        for (const char* link : {"0", "1", "2"})
            emit dialog.JvLinkLabel1->linkActivated(QLatin1String(link));
        EXPECT_TRUE(dialog.isVisible());
        dialog.btnEsci->click();
        EXPECT_FALSE(dialog.isVisible());
        return dialog.result();
    });
    EXPECT_EQ(ui.execDialog(dialog), QDialog::Rejected);
    EXPECT_TRUE(ui.messages().isEmpty());
}

} // namespace
