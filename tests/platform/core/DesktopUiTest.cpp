#include "core/DesktopUi.h"

#include <QApplication>
#include <QDialog>
#include <QInputDialog>
#include <QMainWindow>
#include <QAbstractButton>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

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

} // namespace
