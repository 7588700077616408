// Widget tests: one QApplication, offscreen when there is no display.
#include <QApplication>
#include <gtest/gtest.h>

#include "mainwindow/startup.h"

int main(int argc, char **argv)
{
    startup::useOffscreenWithoutDisplay();
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    startup::setUpApplication(app);
    return RUN_ALL_TESTS();
}
