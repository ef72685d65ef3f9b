#include "core/ScriptedUi.h"

#include <QApplication>

#include <gtest/gtest.h>

// Every test program runs with a QApplication, so widget tests and Qt's event loop work offscreen.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // A question no test scripted an answer for fails the test that caused it.
    ScriptedUi::setUnexpectedHandler([](const QString& what) { ADD_FAILURE() << what.toStdString(); });
    if (RUN_ALL_TESTS() != 0)
        return 1;
    // ctest runs a suite at a time: one whose every test skipped (no X server, no initial archive)
    // answers the code ctest counts as skipped.
    const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
    return unit.test_to_run_count() > 0 && unit.skipped_test_count() == unit.test_to_run_count() ? 77 : 0;
}
