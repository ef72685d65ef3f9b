/*
 * Checks that the preview's "Salva PDF" button opens a file request proposing Stampa.pdf under the
 * program folder's Documenti subfolder, rather than under the working directory. It also checks
 * that the proposed file is written. The program folder and the current folder are both swapped
 * for temporary ones, and ScriptedUi answers the file request and records it.
 */
#include "core/Paths.h"
#include "core/ScriptedUi.h"
#include "print/PreparedReport.h"
#include "print/ReportEngine.h"
#include "print/ReportPreview.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

// "Salva PDF" proposes "Stampa.pdf" in the program's documents folder, made when missing, not in the
// folder the program was started from, and writes the chosen file.
TEST(ReportPreviewTest, SalvaPdfProposesTheProgramsDocumentsFolder)
{
    QTemporaryDir programma;
    QTemporaryDir avvio;
    ASSERT_TRUE(programma.isValid() && avvio.isValid());
    Paths::setProgramDir(programma.path());
    const QString prima = QDir::currentPath();
    // The current directory differs from the program folder, so a path based on it would show up
    // as a wrong proposal.
    QDir::setCurrent(avvio.path());

    Report r;
    r.name = QStringLiteral("frProva");
    Band titolo{QStringLiteral("Titolo"), BandKind::Title, 60};
    TextBox testo;
    testo.rect = QRectF(36, 0, 300, 40);
    testo.text = QStringLiteral("Prova");
    titolo.texts.push_back(testo);
    r.bands = {titolo};
    ReportPreview anteprima(prepareReport(r), QString());
    ScriptedUi ui;
    const QString proposto = QDir(programma.filePath(QStringLiteral("Documenti"))).filePath(QStringLiteral("Stampa.pdf"));
    // The scripted answer is the expected proposal, so the save goes to that path.
    ui.answerFile(proposto);
    anteprima.btnSalvaPdf->click();

    // Both folders are restored before the assertions, so a failing ASSERT cannot leave the next
    // tests in the temporary folders.
    QDir::setCurrent(prima);
    Paths::setProgramDir(QCoreApplication::applicationDirPath());
    ASSERT_EQ(ui.requests().size(), 1);
    EXPECT_EQ(ui.requests().constFirst().caption, QStringLiteral("Salva PDF"));
    EXPECT_EQ(ui.requests().constFirst().detail, proposto);
    EXPECT_GT(QFileInfo(proposto).size(), 0);
    // No message box was shown, meaning the save reported no error.
    EXPECT_TRUE(ui.messages().isEmpty());
}
