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
    return RUN_ALL_TESTS();
}
