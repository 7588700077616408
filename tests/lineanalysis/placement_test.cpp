// Where the windows stand: wholly on the screen when shown, and the place
// kept between starts unless it lies off every screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "common/qt/appsetup.h"

namespace {

TEST(Placement, FittedIntoTheScreen)
{
    const QRect screen(0, 0, 800, 600);
    struct Case {
        QRect frame, expected;
    } cases[] = {
        {{100, 100, 300, 200}, {100, 100, 300, 200}}, // already inside
        {{700, 500, 300, 200}, {500, 400, 300, 200}}, // off the right and bottom
        {{-50, -20, 300, 200}, {0, 0, 300, 200}},     // off the left and top
        {{-50, -20, 900, 700}, {0, 0, 900, 700}},     // larger than the screen: its top left in sight
        {{600, 50, 900, 100}, {0, 50, 900, 100}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(common::fittedInto(c.frame, screen), c.expected) << c.frame.x() << "," << c.frame.y();
    EXPECT_EQ(common::fittedInto({1700, 900, 100, 100}, {1600, 0, 800, 600}), QRect(1700, 500, 100, 100));
}

TEST(Placement, WindowsAndBoxesShowOnTheScreen)
{
    common::keepWindowsOnScreen(*qApp);
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();

    QWidget window;
    window.resize(300, 200);
    window.move(available.right() - 100, available.bottom() - 50);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(available.contains(window.frameGeometry())) << window.x() << "," << window.y();

    // A box over a window that stands partly off the screen.
    window.move(available.left() - 250, available.top());
    QMessageBox box(QMessageBox::Information, QStringLiteral("t"), QStringLiteral("一行"), QMessageBox::Ok, &window);
    QTimer::singleShot(0, &box, [&] {
        EXPECT_TRUE(available.contains(box.frameGeometry())) << box.x() << "," << box.y();
        box.accept();
    });
    box.exec();
}

TEST(Placement, PlaceKeptUnlessOffEveryScreen)
{
    QTemporaryDir dir;
    QSettings settings(dir.filePath(QStringLiteral("s.ini")), QSettings::IniFormat);
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();

    QWidget resizable;
    resizable.setGeometry(available.left() + 40, available.top() + 30, 320, 240);
    common::saveWindowPlace(resizable, settings);
    QWidget next;
    common::restoreWindowPlace(next, settings);
    EXPECT_EQ(next.pos(), resizable.pos());
    EXPECT_EQ(next.size(), QSize(320, 240));

    // A fixed-size window keeps its size, takes the place.
    QWidget fixed;
    fixed.setFixedSize(100, 80);
    common::restoreWindowPlace(fixed, settings);
    EXPECT_EQ(fixed.size(), QSize(100, 80));
    EXPECT_EQ(fixed.pos(), resizable.pos());

    // Places off every screen (a screen since unplugged) are ignored.
    for (QPoint away : {QPoint(available.right() + 500, 0), QPoint(0, available.bottom() + 10), QPoint(-5000, -5000)}) {
        settings.setValue(QStringLiteral("Window/Left"), away.x());
        settings.setValue(QStringLiteral("Window/Top"), away.y());
        QWidget w;
        w.move(10, 20);
        common::restoreWindowPlace(w, settings);
        EXPECT_EQ(w.pos(), QPoint(10, 20)) << away.x() << "," << away.y();
    }
    // Nothing stored, or no numbers: nothing changes.
    settings.setValue(QStringLiteral("Window/Left"), QStringLiteral("left"));
    QWidget w;
    w.move(10, 20);
    common::restoreWindowPlace(w, settings);
    EXPECT_EQ(w.pos(), QPoint(10, 20));
}

} // namespace
