/*
 * These tests run on ArchiviAziendaliFixture's practice. They check what the workspace form
 * reports about the program, the archive, the client library and GBAK. They also check that its
 * labels fit, that the updates dialog lists applied updates in order, that the login dialog
 * accepts only a matching operator and needs a transaction to accept anyone, and which icon each
 * window opened from the menu shows.
 */
#include "ArchiviAziendaliFixture.h"
#include "InfoDBBase.h"
#include "SelezioneUtenteBase.h"
#include "dlgInfoAggiornamenti.h"

#include "IconPixels.h"
#include "ParolaChiave.h"
#include "Utilita.h"
#include "VoceMenu.h"
#include "core/CommandIcons.h"
#include "db/DataSource.h"
#include "db/DbTransaction.h"
#include "db/ui/DbGrid.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QTimer>

namespace {

using AreaLavoroTest = ArchiviAziendaliFixture;

} // namespace

TEST_F(AreaLavoroTest, TheWorkspaceShowsTheArchiveTheClientLibraryAndTheInstalledGbak)
{
    // FormCreate fills the labels directly, so their texts can be checked without showing the
    // form.
    TfrmInfoDBBase area;
    area.FormCreate();
    EXPECT_EQ(area.lblInfoProgramma->text(), master->GetVersione());
    EXPECT_EQ(area.lblPercorsoArchivio->text(), archive->path());
    EXPECT_EQ(area.lblProtocollo->text(), "Local");
    EXPECT_TRUE(area.lblInfoArchivio->text().contains(QLatin1String(" - "))) << area.lblInfoArchivio->text().toStdString();
    EXPECT_TRUE(area.lblPercorsoGDS->text().contains(QLatin1String("fbclient"))) << area.lblPercorsoGDS->text().toStdString();
    EXPECT_FALSE(area.lblInfoInterbase->text().isEmpty());

    // With an empty argument, CartellaGBAK gives either a folder or nothing. Each outcome has its
    // own expected labels.
    const QString cartella = Utilita::CartellaGBAK(QString());
    if (cartella.isEmpty()) {
        EXPECT_EQ(area.lblInfoGBAK->text(), "non specificato");
        EXPECT_EQ(area.lblPercorsoGBAK->text(), "non specificato");
    } else {
        QProcess gbak;
        // gbak -z prints its version, and the label's text must appear somewhere in that output.
        gbak.start(cartella + QStringLiteral("gbak"), {QStringLiteral("-z")});
        ASSERT_TRUE(gbak.waitForFinished(10000));
        const QString uscita = QString::fromLocal8Bit(gbak.readAll());
        EXPECT_FALSE(area.lblInfoGBAK->text().isEmpty());
        EXPECT_TRUE(uscita.contains(area.lblInfoGBAK->text())) << uscita.toStdString();
        EXPECT_EQ(area.lblPercorsoGBAK->text(), cartella);
    }

    // Clicking the archive path opens the folder that contains the archive. ScriptedUi records the
    // URL instead of opening it.
    area.lblPercorsoProgrammaClick(area.lblPercorsoArchivio);
    ASSERT_EQ(ui.openedUrls().size(), 1);
    EXPECT_EQ(ui.openedUrls()[0].toLocalFile(), QFileInfo(archive->path()).absolutePath());
}

TEST_F(AreaLavoroTest, EveryLineShowsWholeAtTheDefaultSize)
{
    TfrmInfoDBBase area;
    area.FormCreate();
    area.show();
    QCoreApplication::processEvents();
    // Every label must be at least its size hint in both directions, so no line is clipped.
    for (QLabel* riga : area.findChildren<QLabel*>()) {
        SCOPED_TRACE(riga->text().toStdString());
        EXPECT_GE(riga->height(), riga->sizeHint().height());
        EXPECT_GE(riga->width(), riga->sizeHint().width());
    }
}

TEST_F(AreaLavoroTest, TheAppliedUpdatesAreListedByName)
{
    // The names are inserted with the higher one first, so a sorted result shows the dialog does
    // its own ordering.
    archive->run(QStringList{"INSERT INTO AGGIORNAMENTI (NOMEFILE) VALUES ('9003-ZETA')",
                             "INSERT INTO AGGIORNAMENTI (NOMEFILE) VALUES ('9002-BETA')"});
    TdlgInfoAggiornamenti aggiornamenti;
    aggiornamenti.FormCreate();
    QStringList nomi;
    // Mostra blocks until the dialog closes. This zero-delay shot runs inside its loop, reads the
    // listed names and closes the dialog.
    QTimer::singleShot(0, &aggiornamenti, [&] {
        nomi = valori(aggiornamenti.Aggiornamenti, "NOMEFILE");
        EXPECT_EQ(aggiornamenti.Griglia->model()->headerData(0, Qt::Horizontal).toString(), "Nome");
        EXPECT_EQ(aggiornamenti.Griglia->model()->headerData(1, Qt::Horizontal).toString(), "Data");
        aggiornamenti.close();
    });
    aggiornamenti.Mostra();
    // The archive's own updates first, then the two above.
    QStringList ordinati = nomi;
    ordinati.sort();
    EXPECT_EQ(nomi, ordinati);
    ASSERT_GE(nomi.size(), 3);
    EXPECT_EQ(nomi.first(), "0001-OPERATORI-PAROLACHIAVE");
    EXPECT_EQ(nomi.mid(nomi.size() - 2), (QStringList{"9002-BETA", "9003-ZETA"}));
}

TEST_F(AreaLavoroTest, TheLoginDialogRefusesAWrongPasswordAndAcceptsTheOperatorsOwn)
{
    // The operator's password is stored as the digest of "GIUSTA", the form CredenzialiValide
    // compares against.
    archive->run(QStringLiteral("INSERT INTO OPERATORI (CODICE, NOMINATIVO, UTENTE, PAROLACHIAVE, ATTIVO) VALUES (1, 'ROSSI', 'ROSSI', '%1', 'S')")
                     .arg(ParolaChiave::Digest(QStringLiteral("GIUSTA"))));
    // Committing makes the new row visible to the main window's transaction.
    archive->transaction().commitRetaining();
    DbTransaction* transazione = master->Tran;
    // A wrong password for a known user and a correct password for an unknown user are both
    // refused.
    EXPECT_FALSE(TfrmSelezioneUtenteBASE::CredenzialiValide(*transazione, QStringLiteral("ROSSI"), QStringLiteral("SBAGLIATA")));
    EXPECT_FALSE(TfrmSelezioneUtenteBASE::CredenzialiValide(*transazione, QStringLiteral("BIANCHI"), QStringLiteral("GIUSTA")));

    TfrmSelezioneUtenteBASE accesso;
    accesso.SetTransazione(transazione);
    accesso.FormActivate();
    accesso.eUtente->setText(QStringLiteral("ROSSI"));
    accesso.ePassword->setText(QStringLiteral("SBAGLIATA"));
    // A result of 0 means the dialog is still open. The password field is cleared for the next
    // try.
    accesso.btnOK->click();
    EXPECT_EQ(accesso.result(), 0) << "the dialog stays open";
    EXPECT_EQ(ui.messageTexts(), QStringList{"Nome utente o parola chiave non validi"});
    EXPECT_TRUE(accesso.ePassword->text().isEmpty());
    accesso.ePassword->setText(QStringLiteral("GIUSTA"));
    accesso.btnOK->click();
    EXPECT_EQ(accesso.result(), TfrmSelezioneUtenteBASE::Si);
}

TEST_F(AreaLavoroTest, TheLoginDialogWithoutAnArchiveLetsNobodyIn)
{
    archive->run(QStringLiteral("INSERT INTO OPERATORI (CODICE, NOMINATIVO, UTENTE, PAROLACHIAVE, ATTIVO) VALUES (1, 'ROSSI', 'ROSSI', '%1', 'S')")
                     .arg(ParolaChiave::Digest(QStringLiteral("GIUSTA"))));
    archive->transaction().commitRetaining();
    // This dialog never receives a transaction, so even the correct credentials must be refused,
    // both with an operator remembered through Ricorda and with typed credentials.
    for (const bool ricordato : {false, true}) {
        SCOPED_TRACE(ricordato ? "remembered operator" : "typed credentials");
        TfrmSelezioneUtenteBASE accesso;
        if (ricordato)
            accesso.Ricorda(QStringLiteral("ROSSI"));
        accesso.FormActivate();
        accesso.eUtente->setText(QStringLiteral("ROSSI"));
        accesso.ePassword->setText(QStringLiteral("GIUSTA"));
        accesso.btnOK->click();
        EXPECT_EQ(accesso.result(), 0) << "the dialog stays open";
        // last() is used because messages add up across the two passes.
        EXPECT_EQ(ui.messageTexts().last(), "Nome utente o parola chiave non validi");
    }
}

// A window opened by a command shows the command's picture on its frame (and on the menu bar once
// maximised); any other shows the program's, never the toolkit's.
TEST_F(AreaLavoroTest, AnArchiveWindowShowsItsCommandsPictureAndTheProgramItsOwn)
{
    ASSERT_FALSE(QApplication::windowIcon().isNull());
    // The application icon must be the pixels of the "Programma" command icon.
    EXPECT_EQ(IconPixels(QApplication::windowIcon()), IconPixels(CommandIcons::icon(QStringLiteral("Programma"))));
    for (int modalita : {3, 4}) {
        SCOPED_TRACE(modalita);
        ImpostaModalita(modalita);
        for (const char* comando : {"mnuAziende", "mnuLavoratori", "mnuStatisticheAttivita"}) {
            SCOPED_TRACE(comando);
            auto* voce = master->MainMenu->findChild<TVoceMenu*>(QLatin1String(comando));
            ASSERT_TRUE(voce);
            voce->trigger();
            QCoreApplication::processEvents();
            QMdiSubWindow* finestra = master->MDIArea->activeSubWindow();
            ASSERT_TRUE(finestra);
            EXPECT_EQ(IconPixels(finestra->windowIcon()), IconPixels(voce->icon()));
            // Closing every window and flushing deferred deletes ensures the next command's window
            // is the only active subwindow.
            master->TrovaVoceMenu(QStringLiteral("Chiudi tutte"))->trigger();
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}
