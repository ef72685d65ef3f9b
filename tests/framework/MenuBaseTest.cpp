/*
 * Google Test cases drive the menu form that the framework merges into its main window, triggering
 * the copied items and checking what each one leaves behind. TMasterMenu replaces the main
 * window's hooks with counters and recorders, so a test can see which forms, backups and archive
 * operations a command asked for without running them. The MenuBaseTest fixture starts the master
 * through avviaPronto, which must come first, and then offers helpers to open or close MDI windows
 * and to sum all visible effects into a single number. Each test scripts the UI's answers
 * beforehand and then compares the recorded messages, dialog requests, opened URLs and hook
 * counters.
 */
#include "ComandiMenu.h"
#include "MasterFixture.h"
#include "MasterProva.h"
#include "MenuBase.h"

#include "DwnExpandPanel.h"
#include "FunzioniBase.h"
#include "IconPixels.h"
#include "Messaggi.h"
#include "db/Dataset.h"
#include "db/DbConnection.h"
#include "db/DbTransaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTemporaryDir>

namespace {

// The framework's main window with the framework's menu form; its hooks record what the commands ask.
class TMasterMenu : public TMasterProva {
public:
    // The form built by this factory is the one whose items the tests find copied into MainMenu
    // through voce.
    TClasseForm ClasseMenu() override
    {
        return [](QWidget* owner) { return new TfrmMenuBASE(owner); };
    }
    // Requests for the class are counted separately from windows actually built, so a test can
    // tell repeated asking apart from a second window.
    TClasseForm ClasseOperatori() override
    {
        ++operatori;
        return [this](QWidget* owner) {
            ++finestreOperatori;
            // The top-level window carries a label named Icona, so the operators test can check
            // that the command's picture reached it.
            auto* form = new QWidget(owner, Qt::Window);
            (new QLabel(form))->setObjectName(QStringLiteral("Icona"));
            return form;
        };
    }
    TClasseForm ClasseSelezioneAzienda() override { return selezione(); }
    TClasseForm ClasseSelezioneAnno() override { return selezione(); }
    TClasseForm ClasseSelezioneAziendaAnno() override { return selezione(); }
    // Returning an empty factory builds no options form, but the counter still shows that the
    // command got far enough to ask for one.
    TClasseForm ClasseOpzioni() override
    {
        ++opzioni;
        return {};
    }
    QWidget* GetAppunti() override
    {
        ++appunti;
        return nullptr;
    }
    // The restore test reads this count to see whether the login cycle ran again.
    bool Login() override
    {
        ++login;
        return TMasterProva::Login();
    }
    // Each call appends mode and method, so mode "B" with method 0 records "B0". When ultimaCopia
    // is set, a "B" backup stores that path as FileUltimaCopia, which gives the remote backup a
    // file to transfer. The result is whatever esitoCopia says.
    bool CopiaSicurezza(const QString& modo, int metodo) override
    {
        // Captured first, while the operation is running, because the test expects the status bar
        // to be empty once the command returns.
        annotaAttesa();
        copie << modo + QString::number(metodo);
        if (modo == QLatin1String("B") && !ultimaCopia.isEmpty()) {
            TParametriProgramma p = GetParametri();
            p.FileUltimaCopia = ultimaCopia;
            SetParametri(p);
        }
        return esitoCopia;
    }
    bool CompattaArchivio() override
    {
        annotaAttesa();
        ++compattazioni;
        return false;
    }
    bool ApriArchivio(const QString& nomeFile) override
    {
        annotaAttesa();
        return TMasterProva::ApriArchivio(nomeFile);
    }
    // The recorded name is the one the menu passes in, so a test can check the extension the menu
    // added.
    bool CreaNuovoArchivio(const QString& nomeFile, int) override
    {
        annotaAttesa();
        archivi << nomeFile;
        return false;
    }
    bool ConvertiArchivio(const QString&, const QString&, const QString& nuovo) override
    {
        annotaAttesa();
        archivi << nuovo;
        return false;
    }
    // The help test points this at a file name whose case differs from the file on disk.
    QString GetFileHelp() override { return fileAiuto; }
    // The caption the status bar shows while an archive operation runs.
    void annotaAttesa() { attese << pnlStatusBarBase->currentMessage(); }

    // FPronto is always set, and the other two flags are the busy and connection states the gate
    // test varies for every command.
    void stato(bool occupato, bool erroreConnessione)
    {
        FPronto = true;
        FOperazioneInCorso = occupato;
        FErroreConnessione = erroreConnessione;
    }
    // Null if FFormMenu holds a widget of another class.
    TfrmMenuBASE* menu() const { return qobject_cast<TfrmMenuBASE*>(FFormMenu); }
    // The copy in the main menu of the menu form's item.
    TVoceMenu* voce(const char* nome) const
    {
        // findChild searches recursively, so items inside submenus are found too. A missing name
        // gives null, which the gate test asserts against.
        return MainMenu->findChild<TVoceMenu*>(QString::fromLatin1(nome));
    }

    // Shared by the three selection hooks, it builds a plain widget that none of the counters in
    // traccia sees.
    static TClasseForm selezione()
    {
        return [](QWidget* owner) { return new QWidget(owner); };
    }

    // operatori, opzioni, appunti and login feed traccia; finestreOperatori and compattazioni are
    // checked directly.
    int operatori = 0, finestreOperatori = 0, opzioni = 0, appunti = 0, login = 0, compattazioni = 0;
    // copie holds backup modes, attese holds status bar captions and archivi holds the archive
    // file names passed to the hooks.
    QStringList copie, attese, archivi;
    QString ultimaCopia, fileAiuto;
    bool esitoCopia = false;
};

class MenuBaseTest : public MasterFixture<TMasterMenu> {
protected:
    // Starts the master, then drops its posted DopoVisualizzazione events so the login cycle runs
    // only where a test delivers it. Finally it marks the master ready, idle and connected.
    TMasterMenu& avviaPronto()
    {
        avvia();
        // The login cycle posted by the first show is the tests' to run.
        QCoreApplication::removePostedEvents(master.get(), TMessaggio::Tipo(TMessaggio::DopoVisualizzazione));
        master->stato(false, false);
        return *master;
    }
    void scriviFile(const QString& nome, const QByteArray& testo)
    {
        QFile file(programma.filePath(nome));
        // An ASSERT inside a void helper only returns from the helper, so the file is simply left
        // unwritten.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(testo);
    }
    // An archive window open in the MDI area, shown normally.
    QMdiSubWindow* finestraAperta()
    {
        for (QMdiSubWindow* sub : master->MDIArea->subWindowList())
            if (!sub->isHidden()) {
                sub->showNormal();
                return sub;
            }
        QMdiSubWindow* sub = master->MDIArea->addSubWindow(new QWidget);
        sub->setGeometry(50, 50, 120, 90);
        sub->show();
        return sub;
    }
    void chiudiFinestre() { qDeleteAll(master->MDIArea->subWindowList()); }
    // What a command leaves behind: messages, dialogs, shell openings, hooks asked, windows closed or
    // minimised.
    int traccia() const
    {
        int finestre = 0;
        for (const QMdiSubWindow* sub : master->MDIArea->subWindowList())
            finestre += sub->isHidden() ? 100 : sub->isMinimized() ? 10 : 1;
        return int(ui.messages().size() + ui.requests().size() + ui.openedUrls().size()) + master->operatori
               + master->opzioni + master->appunti + master->login + finestre * 1000;
    }
};

} // namespace

TEST_F(MenuBaseTest, EachCommandPassesOrIsSilentAsItsGateSays)
{
    // SITOWEB gives mnuSitoWeb a site to open, and Strumenti.INI points tool 1 at the options
    // file, so these free commands leave a trace.
    scriviOpzioni(QStringLiteral("[GENERALI]\nSITOWEB=http://www.example.com/\n"));
    scriviFile(QStringLiteral("Strumenti.INI"), "[Strumenti]\nFileNameEdit1_Text=" + fileOpzioni().toUtf8() + "\n");
    avviaPronto();
    // In the expectation below, Controllato and SoloOccupato are treated alike: they act only when
    // the master is not busy.
    enum Cancello { Libero, Controllato, SoloOccupato, SenzaConnessione };
    // With an archive window open: the commands that guard against it warn.
    const std::pair<const char*, Cancello> comandi[] = {
        {"mnuOperatori", SoloOccupato},          {"mnuSelezioneAziendaAnno", Controllato},
        {"mnuSelezioneUtente", Controllato},     {"mnuSelezioneAzienda", Controllato},
        {"mnuSelezioneAnno", Controllato},       {"mnuOpzioni", Controllato},
        {"mnuSelezionaArchivio", SenzaConnessione}, {"mnuCreaCopia", Controllato},
        {"mnuCreaCopiaRemota", Controllato},     {"mnuApriCartellaBAK", Libero},
        {"mnuRipristinaCopia", SenzaConnessione}, {"mnuCompattaArchivio", Controllato},
        {"mnuNuovoArchivio", Controllato},       {"mnuConvertiArchivio", Controllato},
        {"mnuAppunti", Controllato},             {"mnuControlloCoerenza", Controllato},
        {"mnuStrumento1", Libero},               {"mnuChiudiTutteFinestre", Controllato},
        {"mnuMinimizzaTutteFinestre", Controllato}, {"mnuHelp", Libero},
        {"mnuSitoWeb", Libero},
    };
    // Each command runs in all four combinations of busy and connection failure.
    for (const auto& [nome, cancello] : comandi)
        for (const bool occupato : {false, true})
            for (const bool erroreConnessione : {false, true}) {
                SCOPED_TRACE(testing::Message() << nome << (occupato ? " busy" : " free")
                                                << (erroreConnessione ? ", connection failed" : ""));
                // Opened again on every pass because the previous command may have closed or
                // minimised the window.
                finestraAperta();
                master->stato(occupato, erroreConnessione);
                const int prima = traccia();
                TVoceMenu* voce = master->voce(nome);
                ASSERT_NE(voce, nullptr);
                // A hidden item cannot be clicked: its handler is called.
                if (voce->isVisible())
                    voce->trigger();
                else
                    voce->Click(voce);
                // Drops any login cycle a command posted so that it cannot run during the next
                // iteration.
                QCoreApplication::removePostedEvents(master.get(), TMessaggio::Tipo(TMessaggio::DopoVisualizzazione));
                // For example, Controllato while busy with a failed connection expects no trace.
                // SenzaConnessione in the same state expects one.
                const bool atteso = cancello == Libero || !occupato || (cancello == SenzaConnessione && erroreConnessione);
                EXPECT_EQ(traccia() != prima, atteso);
            }
    // Backups never reach the hook, because the open window stops them when idle and the gate
    // stops them when busy.
    EXPECT_TRUE(master->copie.isEmpty()) << "the open window stops every archive operation";
    EXPECT_EQ(master->compattazioni, 0);
}

TEST_F(MenuBaseTest, TheOpenWindowGuardCountsMdiWindowsAndTabs)
{
    scriviOpzioni();
    avviaPronto();
    QWidget scheda;
    // Activating a form adds an MDI tab, and the guard counts it as an open window.
    master->FormAttivata(&scheda, nullptr);
    ASSERT_EQ(master->MDITab->count(), 1);
    master->voce("mnuNuovoArchivio")->trigger();
    EXPECT_EQ(ui.messageTexts(), QStringList{"Chiudere tutte le finestre attive"});
    EXPECT_TRUE(ui.requests().isEmpty());

    master->MDITab->removeTab(0);
    // A hidden MDI window is no open window.
    master->MDIArea->addSubWindow(new QWidget)->hide();
    // The empty answer cancels the save dialog, which ends in the failure message.
    ui.answerFile(QString());
    master->voce("mnuNuovoArchivio")->trigger();
    ASSERT_EQ(ui.requests().size(), 1);
    EXPECT_EQ(ui.requests()[0].kind, ScriptedUi::Request::SaveFile);
    EXPECT_EQ(ui.messageTexts().last(), "Impossibile creare il nuovo archivio");
}

TEST_F(MenuBaseTest, OptionsWarnOverAnOpenWindowAndStillApplyThePracticeOptions)
{
    scriviOpzioni();
    avviaPronto();
    // The archive's row of practice options is made at the first connection.
    archive->run(QStringLiteral("UPDATE VALORIDEFAULT SET BARRAAIUTO = 'S', BARRALATERALE = 'N', FINESTRE_MULTIPLE = 'S'"));
    master->Tran->commit();
    // Hidden first, so that showing it again proves BARRAAIUTO = 'S' was applied despite the
    // warning.
    master->pnlHelp->hide();
    finestraAperta();
    master->voce("mnuOpzioni")->trigger();
    EXPECT_EQ(ui.messageTexts(), QStringList{"Chiudere tutte le finestre attive"});
    EXPECT_EQ(master->opzioni, 0) << "no options form over open windows";
    EXPECT_FALSE(master->pnlHelp->isHidden());
    EXPECT_TRUE(master->pnlBarra->isHidden());
    EXPECT_TRUE(master->GetParametri().FinestreMultiple);
    // The options table is closed again after it is read.
    EXPECT_FALSE(master->ValoriDefault->isOpen());

    // A NULL BARRALATERALE still shows the side bar, as the check below expects.
    archive->run(QStringLiteral("UPDATE VALORIDEFAULT SET BARRAAIUTO = 'N', BARRALATERALE = NULL, FINESTRE_MULTIPLE = 'N'"));
    chiudiFinestre();
    master->Tran->commit();
    master->voce("mnuOpzioni")->trigger();
    EXPECT_EQ(master->opzioni, 1);
    EXPECT_TRUE(master->pnlHelp->isHidden());
    EXPECT_FALSE(master->pnlBarra->isHidden());
    EXPECT_FALSE(master->GetParametri().FinestreMultiple);
}

TEST_F(MenuBaseTest, TheRemoteBackupCopiesTheNewBackupAndNeverLosesIt)
{
    scriviOpzioni();
    avviaPronto();
    // The backup file sits in BAK with a fixed name, and ultimaCopia makes the backup hook record
    // it as the last copy.
    QDir(programma.path()).mkdir(QStringLiteral("BAK"));
    const QString copia = programma.filePath(QStringLiteral("BAK/Bk20260101_01.GBK"));
    {
        QFile f(copia);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("copia");
    }
    master->ultimaCopia = copia;
    master->esitoCopia = true;
    QTemporaryDir altrove;

    master->voce("mnuCreaCopia")->trigger();
    EXPECT_EQ(ui.messageTexts().last(), "Copia di sicurezza effettuata correttamente");
    EXPECT_TRUE(ui.requests().isEmpty()) << "the plain backup asks for no folder";

    // The folder dialog is cancelled after a backup has already been made, which is why copie
    // gains an entry anyway.
    ui.answerFile(QString());
    master->voce("mnuCreaCopiaRemota")->trigger();
    EXPECT_EQ(ui.requests().last().kind, ScriptedUi::Request::Folder);
    EXPECT_EQ(ui.requests().last().caption, "Indicare la cartella dove memorizzare la copia appena creata...");
    EXPECT_EQ(ui.messageTexts().last(), "Impossibile trasferire la copia di sicurezza");

    // The backup's own folder: the copy is already there and stays.
    ui.answerFile(programma.filePath(QStringLiteral("BAK")));
    master->voce("mnuCreaCopiaRemota")->trigger();
    EXPECT_EQ(ui.messageTexts().last(), "Copia di sicurezza trasferita correttamente su \n\n" + programma.filePath("BAK"));
    QFile rimasta(copia);
    ASSERT_TRUE(rimasta.open(QIODevice::ReadOnly));
    EXPECT_EQ(rimasta.readAll(), "copia");

    // Another folder, over an older file of the same name.
    {
        QFile vecchia(altrove.filePath(QStringLiteral("Bk20260101_01.GBK")));
        ASSERT_TRUE(vecchia.open(QIODevice::WriteOnly));
        vecchia.write("vecchia");
    }
    ui.answerFile(altrove.path());
    // The older file of the same name is overwritten with the new copy, and the original in BAK is
    // kept.
    master->voce("mnuCreaCopiaRemota")->trigger();
    EXPECT_EQ(ui.messageTexts().last(), "Copia di sicurezza trasferita correttamente su \n\n" + altrove.path());
    QFile trasferita(altrove.filePath(QStringLiteral("Bk20260101_01.GBK")));
    ASSERT_TRUE(trasferita.open(QIODevice::ReadOnly));
    EXPECT_EQ(trasferita.readAll(), "copia");
    EXPECT_TRUE(QFileInfo::exists(copia));
    // Four backups: the plain one and three remote ones, including the cancelled one.
    EXPECT_EQ(master->copie, (QStringList{"B0", "B0", "B0", "B0"}));

    master->esitoCopia = false;
    master->voce("mnuCreaCopiaRemota")->trigger();
    EXPECT_EQ(ui.messageTexts().last(), "IMPOSSIBILE effettuare la copia di sicurezza");
}

TEST_F(MenuBaseTest, TheRestoreRunsTheLoginCycleAgainOnEveryPathPastTheGate)
{
    scriviOpzioni();
    avviaPronto();
    // Delivers the posted DopoVisualizzazione events so the login cycle runs, then returns the
    // login count. It resets the count and the state flags for the next call.
    auto ripristina = [this] {
        master->voce("mnuRipristinaCopia")->trigger();
        QCoreApplication::sendPostedEvents(master.get(), TMessaggio::Tipo(TMessaggio::DopoVisualizzazione));
        const int login = master->login;
        master->login = 0;
        master->stato(false, false);
        return login;
    };
    // The restore fails here because esitoCopia is false, yet login still runs once.
    EXPECT_EQ(ripristina(), 1);
    EXPECT_EQ(ui.messageTexts().last(), "IMPOSSIBILE ripristinare la copia di sicurezza");
    finestraAperta();
    EXPECT_EQ(ripristina(), 1);
    EXPECT_EQ(ui.messageTexts().last(), "Chiudere tutte le finestre attive");
    chiudiFinestre();

    master->esitoCopia = true;
    EXPECT_EQ(ripristina(), 1);
    EXPECT_EQ(ui.messageTexts().last(), "Ripristino della copia di sicurezza effettuato correttamente");
    EXPECT_TRUE(master->Conn->isConnected()) << "reconnected after the restore";

    // While busy, the gate refuses the restore, so nothing is posted. copie ends with only the two
    // restores that reached the hook.
    master->stato(true, false);
    master->voce("mnuRipristinaCopia")->trigger();
    QCoreApplication::sendPostedEvents(master.get(), TMessaggio::Tipo(TMessaggio::DopoVisualizzazione));
    EXPECT_EQ(master->login, 0) << "refused by the gate: nothing posted";
    EXPECT_EQ(master->copie, (QStringList{"R0", "R0"}));
}

TEST_F(MenuBaseTest, OneOperatorsWindowThatGetsTheCommandsPicture)
{
    scriviOpzioni();
    avviaPronto();
    TVoceMenu* voce = master->voce("mnuOperatori");
    // Triggered twice, yet only one operators window is built.
    voce->trigger();
    voce->trigger();
    EXPECT_EQ(master->finestreOperatori, 1);
    const QList<QWidget*> finestre = master->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    const QLabel* icona = nullptr;
    // The visible top-level child is the operators window, and its label must have received a
    // picture.
    for (const QWidget* w : finestre)
        if (w->isWindow() && w->isVisible())
            icona = w->findChild<QLabel*>(QStringLiteral("Icona"));
    ASSERT_NE(icona, nullptr);
    EXPECT_FALSE(icona->pixmap().isNull());
}

TEST_F(MenuBaseTest, TheMergedMenuCopiesCaptionsPicturesAndHandlers)
{
    scriviOpzioni();
    avviaPronto();
    QStringList principali;
    for (const QAction* a : master->MainMenu->actions())
        principali << a->text();
    // Main menu captions are padded with three spaces.
    EXPECT_EQ(principali, (QStringList{"Amministrazione   ", "Strumenti   ", "Finestre   ", "?   "}));
    // Each popup appends its pictures: the fourth one's indexes start past three lists.
    const int immagini = int(master->menu()->ImageListBase.size());
    EXPECT_EQ(master->ImgListMenu.size(), 4 * immagini);
    const auto originale = [this](const char* nome) {
        return master->menu()->findChild<TVoceMenu*>(QString::fromLatin1(nome))->ImageIndex;
    };
    EXPECT_EQ(master->voce("mnuHelp")->ImageIndex, originale("mnuHelp") + 3 * immagini);
    EXPECT_EQ(master->voce("mnuSelezioneAzienda")->ImageIndex, originale("mnuSelezioneAzienda") + immagini);
    EXPECT_EQ(IconPixels(master->ImgListMenu.value(master->voce("mnuHelp")->ImageIndex)),
              IconPixels(master->voce("mnuHelp")->icon()));
    // An item without a picture keeps -1.
    EXPECT_EQ(master->voce("mnuMasterStrumenti")->ImageIndex, -1);
    EXPECT_EQ(master->voce("mnuHelp")->text(), "Help   ");
    // The copied separator keeps "-" as its caption even though its text is empty.
    EXPECT_EQ(CaptionVoce(master->voce("N1Strumenti")), "-");
    EXPECT_TRUE(master->voce("N1Strumenti")->text().isEmpty()) << "a menu draws a separator's text";
    EXPECT_TRUE(master->voce("N1Strumenti")->isSeparator());
    EXPECT_FALSE(master->voce("N3Strumenti")->isVisible());
    EXPECT_FALSE(master->voce("mnuSelezioneUtente")->isVisible());
    EXPECT_FALSE(master->voce("mnuGestioneModelli")->isVisible()) << "the framework uses no templates";
    EXPECT_TRUE(master->voce("mnuSelezioneAzienda")->isVisible());
    EXPECT_FALSE(master->voce("mnuGestioneDebug")->isVisible());
    EXPECT_NE(master->voce("mnuStrumento3"), nullptr) << "the submenu is copied too";
    // PulisciCaption trims the caption and drops the accelerator ampersand.
    EXPECT_EQ(TfrmMenuBASE::PulisciCaption(QStringLiteral(" Crea &copia   ")), "Crea copia");
}

TEST_F(MenuBaseTest, EveryCommandHasAPictureOfItsOwn)
{
    scriviOpzioni();
    avviaPronto();
    // User tool items are exempt from the check.
    ExpectPicturesOfTheirOwn(ComandiConImmagine(*master->MainMenu), {ComandiStrumentiUtente});
}

TEST_F(MenuBaseTest, TheUserToolsShowTheirNamesAndOpenOnlyAConfiguredFile)
{
    scriviOpzioni();
    // An empty name shows "< vuoto >". Tool 2's file is the literal "< vuoto >", which counts as
    // unconfigured.
    scriviFile(QStringLiteral("Strumenti.INI"), "[Strumenti]\neNome1_Text=Calcolatrice\neNome2_Text=\n"
                                                "FileNameEdit1_Text=" + fileOpzioni().toUtf8() + "\n"
                                                "FileNameEdit2_Text=< vuoto >\n");
    avviaPronto();
    // Set busy to show that the user tools still run.
    master->stato(true, false);
    EXPECT_EQ(master->voce("mnuStrumento1")->text(), "Calcolatrice");
    EXPECT_EQ(master->menu()->mnuStrumento[0]->text(), "Calcolatrice");
    EXPECT_EQ(master->voce("mnuStrumento2")->text(), "< vuoto >");
    EXPECT_EQ(master->voce("mnuStrumento5")->text(), "< vuoto >");
    for (const char* nome : {"mnuStrumento2", "mnuStrumento3", "mnuStrumento1"})
        master->voce(nome)->trigger();
    // Only tool 1 has a real file, so exactly one URL is opened.
    ASSERT_EQ(ui.openedUrls().size(), 1);
    EXPECT_EQ(ui.openedUrls()[0].toLocalFile(), fileOpzioni());
}

TEST_F(MenuBaseTest, HelpOpensTheHelpFileOrTheManualOrSaysWhyNot)
{
    scriviOpzioni();
    avviaPronto();
    // The file named here does not exist yet, and no manual is present, which produces the message
    // below.
    master->fileAiuto = programma.filePath(QStringLiteral("Quorvata.hlp"));
    master->voce("mnuHelp")->trigger();
    EXPECT_EQ(ui.messageTexts(), QStringList{"Impossibile trovare il manuale d'uso del programma"});
    scriviFile(QStringLiteral("manuale.pdf"), "%PDF");
    master->voce("mnuHelp")->trigger();
    ASSERT_EQ(ui.openedUrls().size(), 1);
    EXPECT_EQ(QFileInfo(ui.openedUrls()[0].toLocalFile()).fileName(), "manuale.pdf");
    // Still one message: opening the manual added none.
    EXPECT_EQ(ui.messages().size(), 1);

    // The help file comes first, found whatever the case of its name.
    scriviFile(QStringLiteral("QUORVATA.HLP"), "?");
    master->voce("mnuHelp")->trigger();
    ASSERT_EQ(ui.openedUrls().size(), 2);
    EXPECT_EQ(QFileInfo(ui.openedUrls()[1].toLocalFile()).fileName(), "QUORVATA.HLP");

    // A desktop that cannot open it says so, naming the file.
    ui.setOpenUrlResult(false);
    master->voce("mnuHelp")->trigger();
    EXPECT_EQ(ui.messageTexts().last(), "Impossibile aprire il file:\n\n" + programma.filePath(QStringLiteral("QUORVATA.HLP")));
}

TEST_F(MenuBaseTest, ArchiveOperationsShowTheWaitCaptionAndNewArchivesAreGdbFiles)
{
    scriviOpzioni();
    // The reference a conversion needs in the program folder.
    scriviFile(QStringLiteral("NEW.GBK"), "riferimento");
    avviaPronto();
    // The five answers are consumed in order: one by the archive selection, one by the first new
    // archive, two by the conversion and one by the second new archive.
    ui.answerFile(QString()); // "Seleziona archivio" cancelled
    ui.answerFile(programma.filePath(QStringLiteral("Nuovo Forlì")));
    ui.answerFile(programma.filePath(QStringLiteral("Vecchio.GDB")));
    ui.answerFile(programma.filePath(QStringLiteral("Convertito")));
    ui.answerFile(programma.filePath(QStringLiteral("Già.gdb")));
    for (const char* comando : {"mnuSelezionaArchivio", "mnuCreaCopia", "mnuRipristinaCopia", "mnuCompattaArchivio",
                                "mnuNuovoArchivio", "mnuConvertiArchivio", "mnuNuovoArchivio"}) {
        SCOPED_TRACE(comando);
        const qsizetype prima = master->attese.size();
        master->voce(comando)->trigger();
        QCoreApplication::removePostedEvents(master.get(), TMessaggio::Tipo(TMessaggio::DopoVisualizzazione));
        master->stato(false, false);
        // Every command records the wait caption exactly once, even when its dialog was cancelled.
        ASSERT_EQ(master->attese.size(), prima + 1);
        EXPECT_EQ(master->attese.last(), "ATTENDERE... OPERAZIONE IN CORSO...");
        EXPECT_TRUE(master->pnlStatusBarBase->currentMessage().isEmpty()) << "cleared once the operation ended";
    }
    // ".GDB" is appended to a name without an extension, and "Già.gdb" keeps its own extension.
    EXPECT_EQ(master->archivi, (QStringList{programma.filePath(QStringLiteral("Nuovo Forlì.GDB")),
                                            programma.filePath(QStringLiteral("Convertito.GDB")),
                                            programma.filePath(QStringLiteral("Già.gdb"))}));
}

TEST_F(MenuBaseTest, TheWindowCommandsArrangeTheMdiWindowsEvenWhileBusy)
{
    scriviOpzioni();
    avviaPronto();
    master->resize(900, 700);
    QMdiSubWindow* sub = finestraAperta();
    // Busy, yet the window commands still act.
    master->stato(true, false);
    master->voce("mnuSistemaFinestre")->trigger();
    // Tiling a single window makes it fill the viewport.
    EXPECT_EQ(sub->geometry(), master->MDIArea->viewport()->rect());
    sub->setGeometry(50, 50, 120, 90);
    master->voce("mnuInCascataFinestre")->trigger();
    EXPECT_EQ(sub->pos(), QPoint(0, 0));
    sub->showMinimized();
    sub->move(10, 10);
    // Arranging icons moves the minimised window down to the viewport's bottom edge.
    master->voce("mnuSistemaIconeFinestre")->trigger();
    EXPECT_EQ(sub->geometry().bottom(), master->MDIArea->viewport()->rect().bottom());
}

// The program folder as the build makes it holds the reference a conversion brings an older
// archive to, where the conversion looks for it: the shipped initial archive.
TEST(ProgrammaCostruito, TheConversionFindsItsReferenceInTheProgramFolder)
{
    // The test is skipped when the build did not export the path of the initial archive.
    const QFileInfo iniziale(qEnvironmentVariable("QV_NEW_GBK"));
    if (!iniziale.isFile())
        GTEST_SKIP() << "files/NEW.GBK has not been built";
    const QString prima = Paths::programDir();
    // The program folder becomes the parent of the file's folder. The previous folder is restored
    // before any assertion, so a failure does not leave it changed.
    Paths::setProgramDir(QFileInfo(iniziale.absolutePath()).absolutePath());
    const QString riferimento = TfrmMenuBASE::ArchivioRiferimento();
    Paths::setProgramDir(prima);
    ASSERT_FALSE(riferimento.isEmpty());
    QFile a(riferimento), b(iniziale.filePath());
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    // The reference found must have the same bytes as the built initial archive.
    EXPECT_TRUE(a.readAll() == b.readAll());
}
