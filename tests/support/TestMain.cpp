#include "core/ScriptedUi.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTemporaryFile>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// A process runs a whole suite: the windows a test leaves (lookup windows have no parent) and the
// deletions it posted go with it, as they would with a process of its own.
class LeftoversGoWithTheTest : public ::testing::EmptyTestEventListener
{
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const QWidgetList finestre = QApplication::topLevelWidgets();
        QList<QPointer<QWidget>> rimaste(finestre.begin(), finestre.end());
        for (const QPointer<QWidget>& finestra : rimaste)
            delete finestra.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

} // namespace

// Every test program runs with a QApplication, so widget tests and Qt's event loop work offscreen,
// on a screen of 1366 x 768, the smallest the program is made for (Qt's own is 800 x 800).
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryFile schermo;
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen" && schermo.open()) {
        schermo.write(R"({"screens": [{"name": "Schermo", "x": 0, "y": 0, "width": 1366, "height": 768, "logicalDpi": 96}]})");
        schermo.close();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + schermo.fileName().toLocal8Bit());
    }
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new LeftoversGoWithTheTest);
    // A question no test scripted an answer for fails the test that caused it.
    ScriptedUi::setUnexpectedHandler([](const QString& what) { ADD_FAILURE() << what.toStdString(); });
    if (RUN_ALL_TESTS() != 0)
        return 1;
    // ctest runs a suite at a time: one whose every test skipped (no X server, no initial archive)
    // answers the code ctest counts as skipped.
    const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
    return unit.test_to_run_count() > 0 && unit.skipped_test_count() == unit.test_to_run_count() ? 77 : 0;
}
