#include "core/DesktopUi.h"
#include "core/ScriptedUi.h"

#include "Impaginazione.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>
#include <QTreeView>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Qt's Italian texts, as the program loads them at start, for one test: the other tests of the
// process keep Qt's own.
struct TestiItaliani {
    const bool installati = DesktopUi::installItalianQtTexts();
    ~TestiItaliani()
    {
        qDeleteAll(QCoreApplication::instance()->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly));
        QLocale::setDefault(QLocale::c());
    }
};

// Qt's file dialogs keep their state in the user's settings: kept in a folder of the test's own
// while it lasts, so Qt's own column widths show, not those a dialog of the machine's user saved.
struct ImpostazioniQtIn {
    explicit ImpostazioniQtIn(const QString& cartella)
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, cartella);
    }
    ~ImpostazioniQtIn()
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    }
};

// The main window and a tool window over it that stays on top, like the records clipboard.
struct ConStrumento : ::testing::Test {
    QMainWindow main;
    QDialog appunti{&main, Qt::Dialog | Qt::WindowStaysOnTopHint};

    ConStrumento()
    {
        main.setGeometry(100, 100, 800, 600);
        main.show();
        appunti.setGeometry(400, 300, 200, 200);
        appunti.show();
        QApplication::setActiveWindow(&appunti);
    }
};

TEST_F(ConStrumento, AQuestionBelongsToTheMainWindowAndComesAboveTheToolWindow)
{
    EXPECT_EQ(DesktopUi::dialogParent(), &main);

    // What the box looks like once it shows; then it is answered.
    QPointer<QWidget> genitore;
    bool sopra = false;
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            genitore = box->parentWidget();
            sopra = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            box->buttons().constFirst()->click();
        }
    });
    DesktopUi ui;
    ui.warning(QStringLiteral("Chiudere tutte le finestre attive"));
    EXPECT_EQ(genitore, &main);
    EXPECT_TRUE(sopra);
}

TEST_F(ConStrumento, ADialogMadeWithoutParentIsCentredOnTheMainWindow)
{
    QDialog dialogo;
    dialogo.resize(300, 200);
    DesktopUi::prepare(dialogo, DesktopUi::dialogParent());
    EXPECT_TRUE(dialogo.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    const QPoint scarto = dialogo.geometry().center() - main.frameGeometry().center();
    EXPECT_LE(scarto.manhattanLength(), 8);

    // With no window that stays on top, nothing is lifted.
    appunti.hide();
    QDialog altro;
    DesktopUi::prepare(altro, &main);
    EXPECT_FALSE(altro.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

// A dialog that sized itself larger than the screen (a print preview's room for a page) opens whole
// on it, frame included, made with or without a parent, and over a window without a frame (its
// own frame is guessed from that window's until it shows); one that fits keeps its size.
TEST_F(ConStrumento, ADialogLargerThanTheScreenOpensWholeOnIt)
{
    QWidget senzaCornice(nullptr, Qt::Window | Qt::FramelessWindowHint);
    senzaCornice.setGeometry(200, 200, 600, 400);
    senzaCornice.show();
    const QRect schermo = main.screen()->availableGeometry();
    struct Caso {
        const char* nome;
        QWidget* genitore;
        QWidget* sopra;
    };
    for (const Caso& c : {Caso{"parent", &main, &main}, Caso{"no parent", nullptr, &main}, Caso{"frameless parent", &senzaCornice, &senzaCornice}})
        for (const QSize dimensione : {QSize(600, 400), QSize(980, 900), QSize(schermo.width() + 100, schermo.height())}) {
            SCOPED_TRACE(QStringLiteral("%1x%2, %3").arg(dimensione.width()).arg(dimensione.height()).arg(QLatin1String(c.nome)).toStdString());
            QDialog dialogo(c.genitore);
            dialogo.resize(dimensione);
            DesktopUi::prepare(dialogo, c.sopra);
            dialogo.show();
            QCoreApplication::processEvents();
            EXPECT_TRUE(dialogo.isActiveWindow());
            EXPECT_TRUE(schermo.contains(dialogo.frameGeometry())) << dialogo.frameGeometry().y() << "+" << dialogo.frameGeometry().height();
            EXPECT_EQ(dialogo.size(), dimensione.boundedTo(schermo.size() - (dialogo.frameGeometry().size() - dialogo.size())));
        }
}

TEST_F(ConStrumento, AnInputBoxShowsItsWholeCaption)
{
    const QString titolo = QStringLiteral("Modifica data evento");
    int larghezza = 0;
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget())) {
            larghezza = box->width();
            box->reject();
        }
    });
    DesktopUi ui;
    QString valore = QStringLiteral("01/01/2026");
    ui.inputQuery(titolo, QStringLiteral("Indicare la nuova data"), valore);
    // The title bar's icon and three buttons take about 100 pixels beside the bold caption.
    QFont grassetto = QApplication::font();
    grassetto.setBold(true);
    EXPECT_GE(larghezza, QFontMetrics(grassetto).horizontalAdvance(titolo) + 100);
}

// A dialog shows with the cursor in its first field, also when its buttons were made before its
// edits, unless it chose its control itself.
TEST_F(ConStrumento, ADialogOpensWithTheCursorInItsFirstField)
{
    for (const bool sceltoDalDialogo : {false, true}) {
        SCOPED_TRACE(sceltoDalDialogo);
        QDialog dialogo;
        auto* ok = new QPushButton(QStringLiteral("OK"), &dialogo);
        auto* etichetta = new QLabel(QStringLiteral("Comune"), &dialogo);
        auto* sola = new QLineEdit(&dialogo);
        sola->setReadOnly(true);
        auto* campo = new QLineEdit(&dialogo);
        auto* colonna = new QVBoxLayout(&dialogo);
        for (QWidget* w : std::initializer_list<QWidget*>{etichetta, sola, campo, ok})
            colonna->addWidget(w);
        if (sceltoDalDialogo)
            ok->setFocus();
        QPointer<QWidget> fuoco;
        bool attivo = false;
        QTimer::singleShot(0, [&] {
            attivo = QTest::qWaitFor([&] { return dialogo.isActiveWindow(); }, 5000);
            fuoco = dialogo.focusWidget();
            dialogo.reject();
        });
        DesktopUi ui;
        ui.execDialog(dialogo);
        EXPECT_EQ(fuoco, sceltoDalDialogo ? static_cast<QWidget*>(ok) : campo);
        EXPECT_TRUE(attivo);
    }
}

// Qt's standard buttons, the file dialog's labels, the input box's buttons and the calendars'
// months are Italian, also in the C locale the tests (and CI) run in.
TEST(TestiQt, StandardButtonsAndFileDialogsSpeakItalian)
{
    ASSERT_EQ(QLocale::system().language(), QLocale::C) << "the catalogue must not depend on the machine's locale";
    TestiItaliani italiano;
    ASSERT_TRUE(italiano.installati);
    const struct {
        QDialogButtonBox::StandardButton pulsante;
        const char* testo;
    } pulsanti[] = {{QDialogButtonBox::Cancel, "Annulla"}, {QDialogButtonBox::Yes, "&Sì"}, {QDialogButtonBox::Save, "Salva"},
                    {QDialogButtonBox::Close, "Chiudi"}, {QDialogButtonBox::Open, "Apri"}};
    for (const auto& p : pulsanti) {
        QDialogButtonBox riga(p.pulsante);
        EXPECT_EQ(riga.button(p.pulsante)->text(), QString::fromUtf8(p.testo));
    }

    QFileDialog dialogo;
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    auto testo = [&](const char* nome) {
        const auto* etichetta = dialogo.findChild<QLabel*>(QLatin1String(nome));
        return etichetta ? etichetta->text() : QStringLiteral("(manca %1)").arg(QLatin1String(nome));
    };
    EXPECT_EQ(testo("lookInLabel"), QStringLiteral("Cerca in:"));
    EXPECT_EQ(testo("fileNameLabel"), QStringLiteral("&Nome del file:"));
    EXPECT_EQ(testo("fileTypeLabel"), QStringLiteral("File di tipo:"));
    QStringList testiPulsanti;
    for (const QPushButton* p : dialogo.findChildren<QPushButton*>())
        testiPulsanti << p->text();
    EXPECT_TRUE(testiPulsanti.contains(QStringLiteral("&Salva"))) << testiPulsanti.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(testiPulsanti.contains(QStringLiteral("Annulla"))) << testiPulsanti.join(QLatin1Char('|')).toStdString();

    QInputDialog richiesta;
    richiesta.setLabelText(QStringLiteral("Indicare la nuova data"));
    richiesta.show(); // its buttons are made when it first shows
    QStringList testiRichiesta;
    for (const QPushButton* p : richiesta.findChildren<QPushButton*>())
        testiRichiesta << p->text();
    EXPECT_EQ(testiRichiesta, (QStringList{"OK", "Annulla"}));

    // A date edit's calendar names its months and days in Italian and starts the week on Monday.
    QCalendarWidget calendario;
    calendario.setCurrentPage(2026, 12);
    const auto* mese = calendario.findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
    ASSERT_TRUE(mese);
    EXPECT_EQ(mese->text(), QStringLiteral("dicembre"));
    EXPECT_EQ(calendario.firstDayOfWeek(), Qt::Monday);
}

// The print dialog names its controls in Italian, its options shown too: none of Qt's English
// texts of its pages shows.
TEST(TestiQt, ThePrintDialogSpeaksItalian)
{
    TestiItaliani italiano;
    ASSERT_TRUE(italiano.installati);
    const QStringList inglesi{"Pages",      "Page",   "Pages from", "All",     "Current Page", "Selection", "Copies",
                              "Copies:",    "Collate", "Reverse",   "Options", "Properties",   "Print",     "Printer",
                              "Color Mode", "Color",   "Grayscale", "Duplex Printing", "None",  "Long side", "Short side"};
    QPrinter stampante;
    QPrintDialog stampa(&stampante);
    stampa.show();
    for (QAbstractButton* opzioni : stampa.findChildren<QAbstractButton*>())
        if (opzioni->text().contains(QStringLiteral("Opzioni")) && opzioni->isVisible())
            opzioni->click();
    QCoreApplication::processEvents();
    QStringList restati;
    for (const QWidget* w : stampa.findChildren<QWidget*>()) {
        QStringList testi;
        if (const auto* b = qobject_cast<const QAbstractButton*>(w))
            testi << b->text();
        else if (const auto* l = qobject_cast<const QLabel*>(w))
            testi << l->text();
        else if (const auto* g = qobject_cast<const QGroupBox*>(w))
            testi << g->title();
        else if (const auto* t = qobject_cast<const QTabWidget*>(w))
            for (int i = 0; i < t->count(); ++i)
                testi << t->tabText(i);
        for (QString testo : testi)
            if (inglesi.contains(testo.remove(QLatin1Char('&')).trimmed()))
                restati << QStringLiteral("%1 \"%2\"").arg(w->objectName(), testo);
    }
    stampa.reject();
    EXPECT_TRUE(restati.isEmpty()) << restati.join(QLatin1Char('\n')).toStdString();
}

// The file list shows its dates as dd/mm/yyyy hh:nn and its kinds in Italian, not in the
// machine's locale (the tests' C locale gives English month names), under whole Italian titles.
TEST_F(ConStrumento, TheFileListShowsDatesAndKindsInItalian)
{
    TestiItaliani italiano;
    ASSERT_TRUE(italiano.installati);
    QTemporaryDir cartella;
    ASSERT_TRUE(cartella.isValid());
    const ImpostazioniQtIn impostazioni(cartella.filePath(QStringLiteral("impostazioni")));
    ASSERT_TRUE(QDir(cartella.path()).mkdir(QStringLiteral("BAK")));
    QFile copia(cartella.filePath(QStringLiteral("copia.gbk")));
    ASSERT_TRUE(copia.open(QIODevice::WriteOnly));
    copia.write(QByteArray(1536, 'x'));
    copia.close();
    ASSERT_TRUE(copia.open(QIODevice::ReadOnly));
    ASSERT_TRUE(copia.setFileTime(QDateTime(QDate(2024, 3, 5), QTime(9, 7)), QFileDevice::FileModificationTime));
    copia.close();

    QStringList righe;
    QTimer::singleShot(0, [&] {
        auto* dialogo = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        auto* elenco = dialogo ? dialogo->findChild<QTreeView*>(QStringLiteral("treeView")) : nullptr;
        if (elenco && QTest::qWaitFor([&] { return elenco->model()->rowCount(elenco->rootIndex()) == 2; })) {
            QStringList titoli;
            for (int c = 0; c < 4; ++c) {
                titoli << elenco->model()->headerData(c, Qt::Horizontal).toString();
                EXPECT_GE(elenco->header()->sectionSize(c), elenco->header()->sectionSizeHint(c)) << "title " << c << " cut";
            }
            EXPECT_EQ(titoli, (QStringList{"Nome", "Dimensione", "Tipo", "Data di modifica"}));
            const QAbstractItemModel* m = elenco->model();
            for (int r = 0; r < 2; ++r) {
                QStringList celle;
                for (int c = 0; c < 4; ++c)
                    celle << m->index(r, c, elenco->rootIndex()).data().toString();
                righe << celle.join(QLatin1Char('|'));
            }
        }
        if (dialogo)
            dialogo->reject();
    });
    DesktopUi ui;
    ui.openFileName(QStringLiteral("Selezionare la copia di sicurezza"), cartella.path(), QStringLiteral("Tutti i file (*)"));
    ASSERT_EQ(righe.size(), 2);
    EXPECT_TRUE(righe[0].startsWith(QStringLiteral("BAK||Cartella|"))) << righe[0].toStdString();
    EXPECT_EQ(righe[1], QStringLiteral("copia.gbk|1,50 KiB|File GBK|05/03/2024 09:07"));
}

// However long its text (a tool's path of 200,000 characters), a message box stays on the screen
// with its buttons.
TEST_F(ConStrumento, AMessageBoxOfAVeryLongTextStaysOnTheScreenWithItsButtons)
{
    const QString testo = QStringLiteral("Impossibile trovare il programma indicato:\r\n\r\n/")
                          + QStringLiteral("cartella/").repeated(22222) + QStringLiteral("programma");
    QRect riquadro, pulsante, schermo;
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            riquadro = box->frameGeometry();
            const QAbstractButton* ok = box->buttons().constFirst();
            pulsante = QRect(ok->mapToGlobal(QPoint()), ok->size());
            schermo = box->screen()->availableGeometry();
            box->buttons().constFirst()->click();
        }
    });
    DesktopUi ui;
    ui.error(testo);
    ASSERT_FALSE(schermo.isEmpty());
    EXPECT_TRUE(schermo.contains(riquadro)) << riquadro.width() << "x" << riquadro.height() << " on " << schermo.width()
                                            << "x" << schermo.height();
    EXPECT_TRUE(schermo.contains(pulsante));
}

// The desktop's launcher answers only once it has looked for a program for the file: one that
// finds none says so, with the file's path, after the open seemed to start.
TEST(ApriFile, TheLaunchersRefusalIsSaidWithTheFilesPath)
{
    QTemporaryDir cartella;
    const QString documento = cartella.filePath("Relazione è.rtf");
    QFile(documento).open(QIODevice::WriteOnly);
    const QString lanciatore = cartella.filePath("xdg-open");
    const QByteArray percorso = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(cartella.path()) + ":" + percorso);
    const struct {
        const char* uscita;
        QStringList messaggi;
    } casi[] = {
        {"3", {"Impossibile aprire il file:\n\n" + documento}},
        {"0", {}},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.uscita);
        const QString aperto = cartella.filePath(QStringLiteral("aperto"));
        QFile::remove(aperto);
        QFile script(lanciatore);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
        script.write("#!/bin/sh\nprintf '%s' \"$1\" > \"$(dirname \"$0\")/aperto\"\nsleep 0.5\nexit " + QByteArray(caso.uscita) + "\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        ScriptedUi registro;
        DesktopUi ui;
        EXPECT_TRUE(ui.openFile(documento));
        // While the launcher looks for the program, the pointer says so.
        ASSERT_TRUE(QApplication::overrideCursor());
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
        // The launcher has ended once nothing is left of it.
        EXPECT_TRUE(QTest::qWaitFor([] { return QCoreApplication::instance()->findChildren<QProcess*>().isEmpty(); }, 20000));
        EXPECT_FALSE(QApplication::overrideCursor());
        QFile letto(aperto);
        ASSERT_TRUE(letto.open(QIODevice::ReadOnly));
        EXPECT_EQ(QFile::decodeName(letto.readAll()), documento);
        EXPECT_EQ(registro.messageTexts(), caso.messaggi);
    }
    qputenv("PATH", percorso);
}

// A launcher that runs on with the program (as xdg-open does on some desktops) leaves the pointer
// busy only for a while.
TEST(ApriFile, ALauncherThatRunsOnLeavesThePointerBusyOnlyForAWhile)
{
    QTemporaryDir cartella;
    const QString lanciatore = cartella.filePath("xdg-open");
    QFile script(lanciatore);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nexec sleep 60\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray percorso = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(cartella.path()) + ":" + percorso);
    ScriptedUi registro;
    DesktopUi ui;
    const QString lettera = cartella.filePath("lettera.rtf");
    QFile(lettera).open(QIODevice::WriteOnly);
    EXPECT_TRUE(ui.openFile(lettera));
    qputenv("PATH", percorso);
    ASSERT_TRUE(QApplication::overrideCursor());
    EXPECT_TRUE(QTest::qWaitFor([] { return !QApplication::overrideCursor(); }, DesktopUi::LaunchWaitMs + 5000));
    for (QProcess* p : QCoreApplication::instance()->findChildren<QProcess*>()) {
        p->kill();
        p->waitForFinished();
    }
    QCoreApplication::processEvents();
    EXPECT_FALSE(QApplication::overrideCursor()) << "the launcher's end after the wait restores nothing more";
    EXPECT_TRUE(registro.messageTexts().isEmpty());
}

// The file dialogs open wide enough for the side list's entries and the dates of the file list, the
// print dialog for the texts of its choices and high enough for its options; the file chooser the
// print dialog opens on its own as the program's.
TEST_F(ConStrumento, TheFileAndPrintDialogsOpenWideEnoughForTheirTexts)
{
    TestiItaliani italiano;
    ASSERT_TRUE(italiano.installati);
    QTemporaryDir cartella;
    ASSERT_TRUE(cartella.isValid());
    const ImpostazioniQtIn impostazioni(cartella.filePath(QStringLiteral("impostazioni")));
    QFile copia(cartella.filePath(QStringLiteral("copia.gbk")));
    ASSERT_TRUE(copia.open(QIODevice::WriteOnly));
    copia.close();
    QStringList difetti;
    int visti = 0;
    const auto controlla = [&] {
        auto* dialogo = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialogo)
            return;
        ++visti;
        // As the user first sees it, once shown.
        QCoreApplication::processEvents();
        if (auto* elenco = dialogo->findChild<QTreeView*>(QStringLiteral("treeView"))) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return elenco->model()->rowCount(elenco->rootIndex()) >= 1; }));
        }
        QCoreApplication::processEvents();
        // Once the window manager has placed it too.
        QTest::qWait(500);
        difetti << ValoriTagliati(*dialogo);
        if (dialogo->width() < dialogo->minimumSizeHint().width())
            difetti << QStringLiteral("%1: %2 wide, its controls %3").arg(dialogo->windowTitle()).arg(dialogo->width()).arg(dialogo->minimumSizeHint().width());
        if (const auto* lato = dialogo->findChild<QListView*>(QStringLiteral("sidebar")))
            for (int r = 0; r < lato->model()->rowCount(); ++r)
                if (lato->sizeHintForIndex(lato->model()->index(r, 0)).width() > lato->viewport()->width())
                    difetti << QStringLiteral("sidebar: \"%1\" cut").arg(lato->model()->index(r, 0).data().toString());
        for (const QWidget* w : dialogo->findChildren<QWidget*>())
            if (const auto* b = qobject_cast<const QAbstractButton*>(w); w->isVisible() && w->width() < w->sizeHint().width()
                                                                     && (qobject_cast<const QComboBox*>(w) || (b && !b->text().isEmpty())))
                difetti << QStringLiteral("%1 %2: %3 wide, its text %4").arg(QString::fromLatin1(w->metaObject()->className()), w->objectName()).arg(w->width()).arg(w->sizeHint().width());
        dialogo->reject();
    };
    DesktopUi ui;
    QTimer::singleShot(0, controlla);
    ui.openFileName(QStringLiteral("Selezionare la copia di sicurezza"), cartella.path(), QStringLiteral("Tutti i file (*)"));
    QTimer::singleShot(0, controlla);
    ui.saveFileName(QStringLiteral("Salva PDF"), cartella.filePath(QStringLiteral("Stampa.pdf")), QStringLiteral("Documenti PDF (*.pdf)"));
    // The print dialog printing to a file of that folder: its own file chooser too, and its options
    // shown.
    QPrinter stampante;
    stampante.setOutputFileName(cartella.filePath(QStringLiteral("Stampa.pdf")));
    QPrintDialog stampa(&stampante, &main);
    QTimer::singleShot(0, [&] {
        QCoreApplication::processEvents();
        if (auto* sfoglia = stampa.findChild<QAbstractButton*>(QStringLiteral("fileBrowser")); sfoglia && sfoglia->isEnabled()) {
            QTimer::singleShot(0, [&] {
                if (QTest::qWaitFor([] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()); }, 5000))
                    controlla();
            });
            sfoglia->click();
        } else {
            difetti << QStringLiteral("the print dialog offers no file chooser");
        }
        for (QAbstractButton* opzioni : stampa.findChildren<QAbstractButton*>())
            if (opzioni->text().contains(QStringLiteral("Opzioni")) && opzioni->isVisible()) {
                opzioni->click();
                QCoreApplication::processEvents();
                QTest::qWait(300);
                if (stampa.height() < stampa.minimumSizeHint().height())
                    difetti << QStringLiteral("print dialog with its options: %1 high, its controls %2").arg(stampa.height()).arg(stampa.minimumSizeHint().height());
            }
        controlla();
    });
    ui.execDialog(stampa);
    EXPECT_EQ(visti, 4);
    EXPECT_TRUE(difetti.isEmpty()) << difetti.join(QLatin1Char('\n')).toStdString();
}

} // namespace
