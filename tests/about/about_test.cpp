/*
 * Tests the clickable internet label and the about box with GoogleTest inside one QApplication.
 * LabelFixture puts a label in a shown window and records every target the label would open
 * instead of opening it. It drives the pointer with hand-sent enter and leave events and QTest
 * mouse presses. Modal boxes raised by a press are read and closed by ModalReader from a
 * zero-delay timer, which fires once the box's own event loop runs. main chooses the offscreen
 * platform when no display is given and builds the QApplication before any test makes a widget.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "aboutbox.h"
#include "internetlabel.h"

namespace {

// Closes the next modal box and tells its caption and text.
struct ModalReader {
    QString caption, text;
    int seen = 0;
    // Call this before the action that opens the box. The timer fires only when an event loop
    // runs, here the modal box's own, and reads whatever modal widget is active then. With no
    // QMessageBox active nothing is recorded and seen stays 0. The reader must outlive that
    // moment, since the lambda holds this.
    void arm()
    {
        QTimer::singleShot(0, [this] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                caption = box->windowTitle();
                text = box->text();
                ++seen;
                box->accept();
            }
        });
    }
};

struct LabelFixture : ::testing::Test {
    void SetUp() override
    {
        window.resize(300, 100);
        label = new TInternetLabel(&window);
        label->setGeometry(10, 10, 150, 20);
        // Blue is the base colour the tests expect back after leaving, or after releasing outside.
        label->setFontColor(Qt::blue);
        label->openPauseMs = 0;
        // Targets are collected in opened, so tests check what a click would open without leaving
        // the program.
        label->opener = [this](const QString &t) { opened << t; };
        window.show();
    }
    void enter()
    {
        // Local point (5,5) plus the label's offset (10,10) gives the window and screen point
        // (15,15).
        QEnterEvent e(QPointF(5, 5), QPointF(15, 15), QPointF(15, 15));
        QApplication::sendEvent(label, &e);
    }
    void leave()
    {
        QEvent e(QEvent::Leave);
        QApplication::sendEvent(label, &e);
    }
    QWidget window;
    TInternetLabel *label = nullptr;
    QStringList opened;
};

TEST(InternetLabel, TargetKinds)
{
    struct Row {
        const char *caption, *target;
    };
    const Row rows[] = {
        {"info@example.com", "mailto:info@example.com"},
        {"https://example.com/", "https://example.com/"},
        {"mailto:a@example.com", "mailto:a@example.com"},
        {"plain words", ""},
    };
    for (const Row &r : rows)
        EXPECT_EQ(TInternetLabel::targetOf(QString::fromUtf8(r.caption)), QString::fromUtf8(r.target)) << r.caption;
}

TEST_F(LabelFixture, ColourFollowsPointerAndButton)
{
    label->setHotColor(QColor(128, 0, 0));
    label->setText(QStringLiteral("plain"));
    enter();
    EXPECT_EQ(label->fontColor(), QColor(128, 0, 0));
    QTest::mousePress(label, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(label->fontColor(), QColor(255, 0, 0));
    QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(label->fontColor(), QColor(128, 0, 0)); // released inside
    QTest::mousePress(label, Qt::LeftButton, {}, QPoint(5, 5));
    // x 500 lies past the label's 150-pixel width, so this release counts as outside.
    QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(500, 5));
    EXPECT_EQ(label->fontColor(), QColor(Qt::blue)); // released outside: the colour saved on entering
    leave();
    EXPECT_EQ(label->fontColor(), QColor(Qt::blue));
    EXPECT_TRUE(opened.isEmpty()); // plain words open nothing
}

TEST_F(LabelFixture, WithoutHotTrackTheColourNeverChanges)
{
    label->setHotTrack(false);
    label->setText(QStringLiteral("plain"));
    enter();
    QTest::mousePress(label, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(5, 5));
    leave();
    EXPECT_EQ(label->fontColor(), QColor(Qt::blue));
}

TEST_F(LabelFixture, SettingTheSameValueDoesNotRepaint)
{
    // Repaint requests are counted around setters given their current values; only the new hot
    // colour adds one.
    const int before = label->repaintRequests();
    label->setHotColor(label->HotColor());
    label->setPushedColor(label->PushedColor());
    label->setHotTrack(label->HotTrack());
    EXPECT_EQ(label->repaintRequests(), before);
    label->setHotColor(Qt::green);
    EXPECT_EQ(label->repaintRequests(), before + 1);
}

TEST_F(LabelFixture, PressOpensTheTargetWithAnyButton)
{
    label->setExecutable(true);
    label->setText(QStringLiteral("info@example.com"));
    QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(label, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(opened, (QStringList{"mailto:info@example.com", "mailto:info@example.com"}));
    EXPECT_EQ(label->Cursor(), TInternetLabel::kCursorDefault);
}

TEST_F(LabelFixture, NotExecutableShowsTheBoxOncePerPress)
{
    label->setText(QStringLiteral("info@example.com"));
    ModalReader reader;
    reader.arm();
    QTest::mousePress(label, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(reader.seen, 1);
    EXPECT_EQ(reader.caption, QStringLiteral("無効"));
    EXPECT_EQ(reader.text, QStringLiteral("実行するように設定されていません"));
    EXPECT_TRUE(opened.isEmpty());
}

TEST(AboutBox, CaptionsFromTheVersionBlockAndTheLibrary)
{
    TAboutBox box;
    EXPECT_EQ(box.Version->text(), QStringLiteral("Version"));
    // Setting the texts twice shows that each call replaces the captions rather than adding to
    // them.
    for (int i = 0; i < 2; ++i) {
        box.setTexts(QStringLiteral("1.2.0.49"), QStringLiteral("HTMLファイルをタグで構造化、束ねる"),
                     QStringLiteral("(C) ORIVANT"), QStringLiteral("1.0"));
        EXPECT_EQ(box.Version->text(), QStringLiteral("Ver.1.2.0.49"));
        EXPECT_EQ(box.Comments->text(), QStringLiteral("Remarks:HTMLファイルをタグで構造化、束ねる\r\nNkf1.0を使用"));
        EXPECT_EQ(box.Copyright->text(), QStringLiteral("Copyright:(C) ORIVANT"));
    }
    // With empty texts only the fixed prefixes remain.
    box.setTexts({}, {}, {}, {});
    EXPECT_EQ(box.Version->text(), QStringLiteral("Ver."));
    EXPECT_EQ(box.Comments->text(), QStringLiteral("Remarks:\r\nNkfを使用"));
    EXPECT_EQ(box.Copyright->text(), QStringLiteral("Copyright:"));
    EXPECT_EQ(box.Comments->size(), QSize(250, 26)); // the label does not grow
    EXPECT_EQ(box.InternetLabel1->text(), contactAddress());
    EXPECT_TRUE(box.InternetLabel1->Executable());
    EXPECT_FALSE(box.ProgramIcon->pixmap().isNull());
}

TEST(AboutBox, EnterClosesIt)
{
    TAboutBox box;
    // The key is sent once exec has started its event loop; Return accepts the dialog, so exec
    // returns Accepted.
    QTimer::singleShot(0, [&] { QTest::keyClick(&box, Qt::Key_Return); });
    EXPECT_EQ(box.exec(), QDialog::Accepted);
}

} // namespace

int main(int argc, char **argv)
{
    // The platform is chosen when QApplication is built, so the fallback has to be set before
    // that.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
