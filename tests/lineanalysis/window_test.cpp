// The line-analysis window offscreen: loading, start-up, the popup load and
// the spin edit and grid following each other.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QAbstractItemModelTester>
#include <QTest>
#include <QTimer>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "common/cmdline.h"
#include "common/qt/qtext.h"
#include "testfiles.h"

namespace {

using testfiles::cell;

class Window : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        common::setFailureSink([this](QWidget *, const QString &caption, const QString &text) {
            failures << caption + u'|' + text;
        });
    }
    void TearDown() override
    {
        common::setFailureSink({});
        if (socketFd >= 0)
            ::close(socketFd);
    }

    QString file(const QString &name, const std::string &bytes) { return testfiles::write(dir, name, bytes); }
    // A path that exists but cannot be opened, even by root: a local socket.
    QString unopenable(const QString &name)
    {
        const QString path = dir.filePath(name);
        const QByteArray native = QFile::encodeName(path);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        EXPECT_LT(static_cast<std::size_t>(native.size()), sizeof addr.sun_path);
        std::memcpy(addr.sun_path, native.constData(), static_cast<std::size_t>(native.size()));
        socketFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        EXPECT_EQ(::bind(socketFd, reinterpret_cast<const sockaddr *>(&addr), sizeof addr), 0);
        return path;
    }

    QTemporaryDir dir;
    QStringList failures;
    int socketFd = -1;
};

TEST_F(Window, LoadFillsGridCountAndSpinEdit)
{
    // CR LF, lone LF and lone CR end lines; the final break adds no line;
    // the text ends at a NUL. Shift-JIS is shown decoded.
    std::string withNul = "<p>\x93\xfa\x96\x7b\x8c\xea\r\n  text\n\r\n</b>\r";
    withNul += std::string("\0<b>ignored\r\n", 13);
    TBraketCheckerForm form({}, dir.path());
    form.SourceLoader(file(QStringLiteral("a.htm"), withNul));

    EXPECT_EQ(form.Totalcount->text(), QStringLiteral("全4 件中"));
    EXPECT_EQ(form.SpinEdit1->maximum(), 4);
    EXPECT_EQ(form.SpinEdit1->value(), 1);
    EXPECT_EQ(form.gridRowCount(), 5);
    EXPECT_EQ(form.gridRow(), 1);
    ASSERT_EQ(form.ListBox1.size(), 4u);
    EXPECT_EQ(form.ListBox1[0], "<p>\x93\xfa\x96\x7b\x8c\xea");

    const QStringList headings = {QString(), QStringLiteral("注１"), QStringLiteral("注２"), QStringLiteral("ソース")};
    const int widths[] = {30, 50, 50, 520};
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(form.gridModel->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(), headings[c]);
        if (c > 0) // the line numbers' column is as wide as its numbers need
            EXPECT_EQ(form.StringGrid1->columnWidth(c), widths[c]);
    }
    EXPECT_EQ(form.StringGrid1->horizontalHeader()->height(), 17);
    EXPECT_EQ(form.StringGrid1->rowHeight(3), 15);

    const QStringList source = {QStringLiteral("<p>日本語"), QStringLiteral("  text"), QString(), QStringLiteral("</b>")};
    for (int r = 1; r <= 4; ++r) {
        EXPECT_EQ(cell(form, r, 0), QString::asprintf("%5d", r));
        EXPECT_EQ(cell(form, r, 3), source[r - 1]);
    }
    EXPECT_EQ(cell(form, 1, 1), QStringLiteral("子は？"));
    EXPECT_EQ(cell(form, 4, 2), QStringLiteral("親は？"));
}

TEST_F(Window, EmptyFileMissingFileAndUnreadableFile)
{
    TBraketCheckerForm form({}, dir.path());
    const QString good = file(QStringLiteral("good.htm"), "<b>\r\n");
    form.SourceLoader(good);
    ASSERT_EQ(form.gridRowCount(), 2);

    // A name that exists not, and a folder: nothing changes, nothing said.
    form.SourceLoader(dir.filePath(QStringLiteral("missing.htm")));
    form.SourceLoader(dir.path());
    EXPECT_EQ(form.gridRowCount(), 2);
    EXPECT_EQ(form.Totalcount->text(), QStringLiteral("全1 件中"));

    // A file that cannot be opened: the general error handler, window kept.
    const QString held = unopenable(QStringLiteral("held.htm"));
    EXPECT_FALSE(common::guarded(&form, [&] { form.SourceLoader(held); }));
    EXPECT_EQ(failures, QStringList{QStringLiteral("Deviraz|ファイル %1 は開けません.").arg(held)});
    EXPECT_EQ(form.gridRowCount(), 2);
    EXPECT_EQ(cell(form, 1, 3), QStringLiteral("<b>"));

    // An empty file: the heading row only.
    form.SourceLoader(file(QStringLiteral("empty.htm"), ""));
    EXPECT_EQ(form.Totalcount->text(), QStringLiteral("全0 件中"));
    EXPECT_EQ(form.SpinEdit1->maximum(), 0);
    EXPECT_EQ(form.gridRowCount(), 1);
    EXPECT_EQ(form.gridRow(), 0);

    // A load after the empty one brings the spin edit back to 1..n.
    form.SourceLoader(file(QStringLiteral("three.htm"), "a\r\nb\r\nc\r\n"));
    EXPECT_EQ(form.SpinEdit1->minimum(), 1);
    EXPECT_EQ(form.SpinEdit1->maximum(), 3);
    EXPECT_EQ(form.SpinEdit1->value(), 1);
    EXPECT_EQ(form.gridRow(), 1);
}

TEST_F(Window, StartedWithoutArgumentsShowsAnEmptyWindow)
{
    TBraketCheckerForm form({}, dir.path());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("行分析"));
    EXPECT_EQ(form.size(), QSize(688, 446));
    EXPECT_EQ(form.gridRowCount(), 3);
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(form.gridModel->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(), QString());
    EXPECT_EQ(cell(form, 1, 0), QString());
    EXPECT_EQ(form.Totalcount->text(), QStringLiteral("全　0行のうち"));
    EXPECT_EQ(form.SpinEdit1->value(), 0); // no lines: 0, not a made-up maximum
    EXPECT_EQ(form.SpinEdit1->maximum(), 0);
    EXPECT_FALSE(form.MarkCount->isVisibleTo(&form));
    EXPECT_EQ(form.Label2->text(), QStringLiteral("行"));
    EXPECT_EQ(form.SpecifyReadFile->text(), QStringLiteral("指定ソース読み込み"));
    EXPECT_TRUE(failures.isEmpty());
}

TEST_F(Window, CommandLineFirstArgumentOnly)
{
    // The folder name holds a blank, as program folders often do.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("my tools")));
    const QString spaced = file(QStringLiteral("my tools/w.htm"), "<p>\r\n</p>\r\n<i>\r\n");
    const QString plain = file(QStringLiteral("w.htm"), "<p>\r\n");
    struct Case {
        QString commandLine;
        int rows; // grid rows after the start, heading row included
    };
    const std::vector<Case> cases = {
        {QStringLiteral("pairscan"), 3},
        {QStringLiteral("pairscan ") + spaced + QStringLiteral(" 「page.htm」"), 3}, // cut at the blank: no such file
        {QStringLiteral("pairscan \"") + spaced + QStringLiteral("\" \"「my page.htm」\""), 4},
        {QStringLiteral("pairscan ") + plain + QStringLiteral(" 「my page.htm」"), 2}, // name falls apart, no effect
        {QStringLiteral("pairscan \"") + plain + QStringLiteral("\" ") + spaced, 2},
        {QStringLiteral("pairscan \"") + plain + QStringLiteral("\" \"\""), 2},
    };
    for (const auto &c : cases) {
        const QByteArray utf8 = c.commandLine.toUtf8();
        QStringList args;
        for (const std::string &a : common::splitCommandLine(utf8.toStdString()))
            args << QString::fromStdString(a);
        args.removeFirst();
        TBraketCheckerForm form(args, dir.path());
        EXPECT_EQ(form.gridRowCount(), c.rows) << c.commandLine.toStdString();
    }
    EXPECT_TRUE(failures.isEmpty());
}

TEST_F(Window, IgnoreFileAtStartUp)
{
    const QString doc = file(QStringLiteral("doc.htm"), "<br>\r\n<hr>\r\n<img>\r\n");
    // Read as it stands, in file order: no trimming, no case change.
    file(QStringLiteral("ignore.trm"), "HR\r\nimg\r\nBR ");
    {
        TBraketCheckerForm form({doc}, dir.path());
        EXPECT_EQ(form.ignorelist, (std::vector<std::string>{"HR", "img", "BR "}));
        EXPECT_EQ(testfiles::marks(form), (std::vector<std::string>{"子", "-", "子"}));
    }
    // An ignore.trm that cannot be opened: the error, and no file loaded.
    QFile::remove(dir.filePath(QStringLiteral("ignore.trm")));
    const QString held = unopenable(QStringLiteral("ignore.trm"));
    TBraketCheckerForm form({doc}, dir.path());
    EXPECT_EQ(failures, QStringList{QStringLiteral("Deviraz|ファイル %1 は開けません.").arg(held)});
    EXPECT_EQ(form.gridRowCount(), 3);
    EXPECT_TRUE(form.ignorelist.empty());
}

// Accepts the open dialog with `path`, or cancels it when `path` is empty,
// as soon as it is shown.
void answerOpenDialog(TBraketCheckerForm &form, const QString &path)
{
    QTimer::singleShot(0, &form, [&form, path] {
        QFileDialog *d = form.OpenDialog1;
        EXPECT_TRUE(d->isVisible());
        if (path.isEmpty()) {
            d->reject();
        } else {
            // Typed into the file name field, as a user would.
            QLineEdit *name = d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            if (!name) {
                ADD_FAILURE() << "no file name field";
                d->reject();
                return;
            }
            name->setText(path);
            EXPECT_TRUE(QTest::qWaitFor([&] { return d->selectedFiles() == QStringList{path}; }, 10000))
                << d->selectedFiles().join(u'|').toStdString();
            QMetaObject::invokeMethod(d, "accept");
        }
    });
}

TEST_F(Window, PopupLoadUsesTheListReadAtStart)
{
    file(QStringLiteral("ignore.trm"), "BR\r\n");
    TBraketCheckerForm form({}, dir.path());
    file(QStringLiteral("ignore.trm"), "HR\r\n"); // changed after the start
    const QString doc = file(QStringLiteral("doc.html"), "<br>\r\n<hr>\r\n");

    answerOpenDialog(form, QString());
    form.SpecifyReadFileClick();
    EXPECT_EQ(form.gridRowCount(), 3); // cancelled: nothing happens

    answerOpenDialog(form, doc);
    form.SpecifyReadFile->trigger();
    EXPECT_EQ(form.Totalcount->text(), QStringLiteral("全2 件中"));
    EXPECT_EQ(testfiles::marks(form), (std::vector<std::string>{"-", "子"}));
    EXPECT_TRUE(failures.isEmpty());
}

std::string numberedLines(int n)
{
    std::string out;
    for (int i = 1; i <= n; ++i)
        out += "<p>" + std::to_string(i) + "\r\n";
    return out;
}

TEST_F(Window, SpinEditAndGridFollowEachOther)
{
    TBraketCheckerForm form({file(QStringLiteral("doc.htm"), numberedLines(200))}, dir.path());
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    // The spin edit moves the grid and scrolls it.
    form.SpinEdit1->setValue(150);
    EXPECT_EQ(form.gridRow(), 150);
    EXPECT_TRUE(form.StringGrid1->viewport()->rect().intersects(
        form.StringGrid1->visualRect(form.gridModel->index(149, 0))));

    // A number beyond the last line typed in falls back to the last line.
    QLineEdit *edit = form.SpinEdit1->findChild<QLineEdit *>();
    ASSERT_NE(edit, nullptr);
    edit->selectAll();
    QTest::keyClicks(form.SpinEdit1, QStringLiteral("999"));
    EXPECT_EQ(edit->text(), QStringLiteral("999"));
    QTest::keyClick(form.SpinEdit1, Qt::Key_Return);
    EXPECT_EQ(form.SpinEdit1->value(), 200);
    EXPECT_EQ(form.gridRow(), 200);

    // A click on a row: the spin edit shows its number.
    form.StringGrid1->scrollToTop();
    const QRect row7 = form.StringGrid1->visualRect(form.gridModel->index(6, 3));
    QTest::mouseClick(form.StringGrid1->viewport(), Qt::LeftButton, {}, row7.center());
    EXPECT_EQ(form.gridRow(), 7);
    EXPECT_EQ(form.SpinEdit1->value(), 7);

    // A cursor key: the key-down comes before the grid moves, so the spin
    // edit keeps the row the cursor left, and the grid is not pulled back.
    form.StringGrid1->setFocus();
    QTest::keyClick(form.StringGrid1, Qt::Key_Down);
    EXPECT_EQ(form.gridRow(), 8);
    EXPECT_EQ(form.SpinEdit1->value(), 7);
    // A character key: the key press comes after, and brings it into step.
    QTest::keyClick(form.StringGrid1, Qt::Key_A);
    EXPECT_EQ(form.SpinEdit1->value(), form.gridRow());
}

TEST_F(Window, LineBoxWithNoDocumentStaysAtZero)
{
    TBraketCheckerForm form({}, dir.path());
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QLineEdit *edit = form.SpinEdit1->findChild<QLineEdit *>();
    ASSERT_NE(edit, nullptr);
    edit->selectAll();
    QTest::keyClicks(form.SpinEdit1, QStringLiteral("5"));
    QTest::keyClick(form.SpinEdit1, Qt::Key_Return);
    EXPECT_EQ(form.SpinEdit1->value(), 0);
    EXPECT_EQ(edit->text(), QStringLiteral("0"));
    QTest::keyClick(form.SpinEdit1, Qt::Key_Up);
    EXPECT_EQ(form.SpinEdit1->value(), 0);
    EXPECT_EQ(form.gridRow(), 1); // the grid has not moved
}

TEST_F(Window, StartStepsRunOnCreationAndFirstActivationOnly)
{
    const QString doc = file(QStringLiteral("doc.htm"), "<b>\r\n");
    TBraketCheckerForm form({doc}, dir.path());
    ASSERT_EQ(form.gridRowCount(), 2);
    file(QStringLiteral("doc.htm"), "<b>\r\n</b>\r\n"); // seen by the first activation
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_EQ(form.gridRowCount(), 3);

    file(QStringLiteral("doc.htm"), "a\r\nb\r\nc\r\nd\r\n"); // must not be seen any more
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_EQ(form.gridRowCount(), 3);
}

TEST_F(Window, MillionLinesLoad)
{
    const int n = 1000000;
    std::string text;
    text.reserve(static_cast<std::size_t>(n) * 12);
    for (int i = 0; i < n; ++i)
        text += (i % 2 == 0) ? "  <li>item\r\n" : "  </li>\r\n";
    TBraketCheckerForm form({}, dir.path());
    form.SourceLoader(file(QStringLiteral("big.htm"), text));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.Totalcount->text(), QStringLiteral("全1000000 件中"));
    EXPECT_EQ(form.gridRowCount(), n + 1);
    form.SpinEdit1->setValue(n);
    EXPECT_EQ(form.gridRow(), n);
    EXPECT_EQ(cell(form, n, 0), QStringLiteral("1000000"));
    EXPECT_EQ(cell(form, n, 3), QStringLiteral("  </li>"));
    // Every line number fits its column whole, the widest ones included.
    for (int row : {1, 9999, 100000, 888888, 999999, n})
        EXPECT_GE(form.StringGrid1->columnWidth(0), form.StringGrid1->cellWidthHint(form.gridModel->index(row - 1, 0)))
            << row;
}

} // namespace

// The grid's model under Qt's model tester through the window's life: the
// first load, a reload with other marks, the load of an empty file and a
// missing file (which changes nothing).
TEST_F(Window, GridModelPassesTheModelTester)
{
    TBraketCheckerForm form({}, dir.path());
    QAbstractItemModelTester tester(form.gridModel, QAbstractItemModelTester::FailureReportingMode::Fatal);
    form.SourceLoader(file(QStringLiteral("a.htm"), "<html>\r\n  <body>\r\n  </p>\r\n</html>\r\n"));
    EXPECT_EQ(form.gridModel->rowCount(), 4);
    form.SourceLoader(file(QStringLiteral("b.htm"), "<a>\r\n  <b>\r\n  </b>\r\n</a>\r\n<c>\r\n"));
    EXPECT_EQ(form.gridModel->rowCount(), 5);
    form.SourceLoader(file(QStringLiteral("empty.htm"), ""));
    form.SourceLoader(dir.filePath(QStringLiteral("missing.htm")));
    EXPECT_EQ(form.gridModel->rowCount(), 0); // the heading row alone
}
