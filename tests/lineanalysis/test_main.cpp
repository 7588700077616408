/*
 * Starts one QApplication titled Deviraz, then runs the registered Google Tests inside it.
 */
#include <gtest/gtest.h>

#include <QApplication>

#include "common/qt/qtext.h"

int main(int argc, char **argv)
{
    // Without DISPLAY, the offscreen platform lets windows be created headless.
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Deviraz"));
    common::setApplicationTitle(QStringLiteral("Deviraz"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
