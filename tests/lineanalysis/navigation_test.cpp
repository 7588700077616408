// Getting about in pairscan's grid: line numbers shown whole, the marked
// lines reached by F3 and Shift+F3 (and the popup menu), and Ctrl+F.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "common/qt/find.h"
#include "testfiles.h"

namespace {

class Navigation : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString file(const std::string &bytes) { return testfiles::write(dir, QStringLiteral("doc.htm"), bytes); }
    QTemporaryDir dir;
};

TEST_F(Navigation, LineNumbersFitTheirColumn)
{
    for (int n : {9, 1550, 300000}) {
        std::string text;
        for (int i = 0; i < n; ++i)
            text += "<br>\r\n";
        TBraketCheckerForm form({}, dir.path());
        form.SourceLoader(file(text));
        const int width = form.StringGrid1->columnWidth(0);
        for (int row : {1, n / 2, n})
            EXPECT_GE(width, form.StringGrid1->cellWidthHint(form.gridModel->index(row - 1, 0))) << n << " " << row;
    }
}

// Lines 2, 3 and 6 are marked: <span> never closed, </div> on a level
// nothing opened, and <em> never closed.
const std::string kMarked = "<div>\r\n"      // 1
                            "  <span>\r\n"   // 2
                            "  </div>\r\n"   // 3
                            "</div>\r\n"     // 4
                            "<p>\r\n"        // 5
                            "  <em>\r\n"     // 6
                            "</p>\r\n";      // 7

TEST_F(Navigation, F3AndShiftF3GoToTheMarkedLines)
{
    TBraketCheckerForm form({file(kMarked)}, dir.path());
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ASSERT_EQ(testfiles::marks(form), (std::vector<std::string>{"-", "子", "親", "-", "-", "子", "-"}));
    EXPECT_EQ(form.markCount(), 3);
    EXPECT_TRUE(form.MarkCount->isVisible());
    EXPECT_TRUE(form.MarkCount->text().contains(QStringLiteral("3"))) << form.MarkCount->text().toStdString();
    form.StringGrid1->setFocus();

    // Forward from line 1, wrapping round after the last mark; the line box follows.
    std::vector<int> rows;
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(form.StringGrid1, Qt::Key_F3);
        rows.push_back(form.gridRow());
        EXPECT_EQ(form.SpinEdit1->value(), form.gridRow());
    }
    EXPECT_EQ(rows, (std::vector<int>{2, 3, 6, 2}));
    // Backward, wrapping round before the first.
    rows.clear();
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(form.StringGrid1, Qt::Key_F3, Qt::ShiftModifier);
        rows.push_back(form.gridRow());
    }
    EXPECT_EQ(rows, (std::vector<int>{6, 3, 2}));
    // From an unmarked line in between, and through the popup menu's entries.
    form.SpinEdit1->setValue(4);
    form.NextMark->trigger();
    EXPECT_EQ(form.gridRow(), 6);
    form.SpinEdit1->setValue(5);
    form.PreviousMark->trigger();
    EXPECT_EQ(form.gridRow(), 3);
    EXPECT_EQ(form.NextMark->shortcut(), QKeySequence(Qt::Key_F3));

    // A file without marks: F3 leaves the grid where it is.
    form.SourceLoader(file("<b>\r\n</b>\r\n"));
    EXPECT_EQ(form.markCount(), 0);
    form.SpinEdit1->setValue(2);
    QTest::keyClick(form.StringGrid1, Qt::Key_F3);
    EXPECT_EQ(form.gridRow(), 2);
}

TEST_F(Navigation, CtrlFFindsTextAndF3GoesOn)
{
    // "表" in Shift-JIS is 95 5C: its trail byte is a backslash.
    const std::string text = "<div>\r\n  <p>\x95\x5c\r\n  <P>x</P>\r\n  <p>\x95\x5c\x8e\xa6\r\n</div>\r\n";
    TBraketCheckerForm form({file(text)}, dir.path());
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.StringGrid1->setFocus();

    QTest::keyClick(form.StringGrid1, Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(form.findBar->isOpen());
    // Japanese arrives from the input method as a committed text.
    QInputMethodEvent typed;
    typed.setCommitString(QStringLiteral("表"));
    QApplication::sendEvent(form.findBar->edit(), &typed);
    ASSERT_EQ(form.findBar->text(), QStringLiteral("表"));
    QTest::keyClick(form.findBar->edit(), Qt::Key_Return);
    EXPECT_EQ(form.gridRow(), 2);
    EXPECT_EQ(form.SpinEdit1->value(), 2);
    // F3 goes on to the next hit while the bar is open, and wraps.
    QTest::keyClick(form.findBar->edit(), Qt::Key_F3);
    EXPECT_EQ(form.gridRow(), 4);
    QTest::keyClick(form.findBar->edit(), Qt::Key_F3);
    EXPECT_EQ(form.gridRow(), 2);
    QTest::keyClick(form.findBar->edit(), Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(form.gridRow(), 4);

    // Letter case does not matter; a text found nowhere leaves the grid.
    form.findBar->edit()->setText(QStringLiteral("<p>x"));
    QTest::keyClick(form.findBar->edit(), Qt::Key_Return);
    EXPECT_EQ(form.gridRow(), 3);
    form.findBar->edit()->setText(QStringLiteral("nowhere"));
    QTest::keyClick(form.findBar->edit(), Qt::Key_Return);
    EXPECT_EQ(form.gridRow(), 3);
    EXPECT_EQ(form.findBar->findChild<QLabel *>(QStringLiteral("FindResult"))->text(), QStringLiteral("見つかりません"));

    // Escape closes the bar; F3 is the marks' key again.
    QTest::keyClick(form.findBar->edit(), Qt::Key_Escape);
    EXPECT_FALSE(form.findBar->isOpen());
    ASSERT_GT(form.markCount(), 0);
    QTest::keyClick(form.StringGrid1, Qt::Key_F3);
    EXPECT_NE(testfiles::marks(form)[static_cast<std::size_t>(form.gridRow() - 1)], "-") << form.gridRow();
}

} // namespace
