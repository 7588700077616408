// What a user meets beyond the double-click: Enter in the browser, a file
// named on the command line or dropped on the window, Ctrl+F in the
// indented lines and the tree, the file list following its folder, the
// excluded-tag list's highlight, the trace file named in its failure, the
// desktop's open failing, and the window's place kept.
#include <QApplication>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QScreen>
#include <QTest>
#include <QUrl>

#include "common/qt/find.h"
#include "fixture.h"
#include "mainwindow/startoptions.h"

namespace {

TEST(StartOptions, PlainPathAndOptions)
{
    struct Case {
        QStringList args;
        QString file;
        int tab;
        bool expand;
    } cases[] = {
        {{}, {}, -1, false},
        {{"/d/a.htm"}, "/d/a.htm", -1, false},
        {{"--open", "/d/b.htm"}, "/d/b.htm", -1, false},
        {{"--tab", "3", "page.htm", "--expand"}, "page.htm", 3, true},
        {{"--open", "x.htm", "y.htm"}, "x.htm", -1, false}, // the first file counts
    };
    for (const Case &c : cases) {
        const StartOptions o = parseStartOptions(c.args);
        EXPECT_EQ(o.openFile, c.file) << c.args.join(u' ').toStdString();
        EXPECT_EQ(o.tab, c.tab) << c.args.join(u' ').toStdString();
        EXPECT_EQ(o.expand, c.expand) << c.args.join(u' ').toStdString();
    }
}

TEST_F(WindowTest, EnterOpensTheSelectedFileAndEntersTheSelectedFolder)
{
    QDir(docs()).mkdir(QStringLiteral("sub"));
    writeFile(doc("a.htm"), "<a><b></b></a>");
    writeFile(doc("sub/inner.htm"), "<i></i>");
    auto &w = open();
    w.DirectoryListBox1->setDirectory(docs());
    w.FileListBox1->selectFile(QStringLiteral("a.htm"));
    QTest::keyClick(w.FileListBox1, Qt::Key_Return);
    EXPECT_EQ(w.BracketedName, QStringLiteral("「a.htm」"));
    EXPECT_EQ(w.TreeIndent1->nodeCount(), 4u);

    const auto found = w.DirectoryListBox1->findItems(QStringLiteral("sub"), Qt::MatchEndsWith);
    ASSERT_FALSE(found.isEmpty());
    w.DirectoryListBox1->setCurrentItem(found.first());
    QTest::keyClick(w.DirectoryListBox1, Qt::Key_Enter);
    EXPECT_EQ(w.DirectoryListBox1->Directory(), QDir(docs()).filePath(QStringLiteral("sub")));
    EXPECT_EQ(w.FileListBox1->count(), 1);
    EXPECT_TRUE(failures.empty());
}

TEST_F(WindowTest, OpeningFromOutsideActsAsTheDoubleClick)
{
    writeFile(doc("page.htm"), "<p></p>");
    writeFile(doc("notes.txt"), "<x><y></y></x>");
    auto &w = open();
    w.openDocument(QString::fromStdString(doc("page.htm")));
    EXPECT_EQ(w.DirectoryListBox1->Directory(), docs());
    EXPECT_EQ(w.FileListBox1->FileName(), QString::fromStdString(doc("page.htm")));
    EXPECT_EQ(w.BracketedName, QStringLiteral("「page.htm」"));
    EXPECT_EQ(w.PageControl1->currentWidget(), w.TabStructure);

    // A file the mask hides: the list shows every file, and it is loaded.
    w.openDocument(QString::fromStdString(doc("notes.txt")));
    EXPECT_EQ(w.FileListBox1->Mask(), QStringLiteral("*.*"));
    EXPECT_EQ(w.BracketedName, QStringLiteral("「notes.txt」"));
    EXPECT_EQ(w.TreeIndent1->nodeCount(), 4u);

    // A file dropped on the window.
    writeFile(doc("dropped.htm"), "<q></q>");
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(doc("dropped.htm")))});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &drop);
    EXPECT_EQ(w.BracketedName, QStringLiteral("「dropped.htm」"));

    // A folder is not taken; a missing file is reported.
    QMimeData folder;
    folder.setUrls({QUrl::fromLocalFile(docs())});
    QDragEnterEvent refused(QPoint(10, 10), Qt::CopyAction, &folder, Qt::LeftButton, Qt::NoModifier);
    refused.setAccepted(false);
    QApplication::sendEvent(&w, &refused);
    EXPECT_FALSE(refused.isAccepted());
    const QString missing = QString::fromStdString(doc("missing.htm"));
    EXPECT_FALSE(common::guarded(&w, [&] { w.openDocument(missing); }));
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].text, QStringLiteral("ファイル %1 は開けません.").arg(missing));
}

// Types into a find bar as an input method commits Japanese text.
void typeInto(common::FindBar *bar, const QString &text)
{
    bar->edit()->clear();
    QInputMethodEvent typed;
    typed.setCommitString(text);
    QApplication::sendEvent(bar->edit(), &typed);
}

TEST_F(WindowTest, FindInTheIndentedLinesAndTheTree)
{
    // "表" is 95 5C in Shift-JIS.
    writeFile(doc("f.htm"), "<div><p>\x95\x5c</p><ul><li>a</li><li>\x95\x5c\x8e\xa6</li></ul></div>");
    auto &w = open();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    doubleClick("f.htm");

    // Indented lines: Ctrl+F, a Japanese text, Enter; F3 goes on and wraps.
    w.PageControl1->setCurrentWidget(w.TabIndented);
    w.ShowResultList->setFocus();
    QTest::keyClick(w.ShowResultList, Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(w.ShowResultFind->isOpen());
    typeInto(w.ShowResultFind, QStringLiteral("表"));
    QTest::keyClick(w.ShowResultFind->edit(), Qt::Key_Return);
    const auto lineOf = [&] { return w.ShowResultListModel->data(w.ShowResultList->currentIndex(), Qt::DisplayRole).toString(); };
    EXPECT_EQ(lineOf().trimmed(), QStringLiteral("<p>表"));
    const int first = w.ShowResultList->currentIndex().row();
    QTest::keyClick(w.ShowResultFind->edit(), Qt::Key_F3);
    EXPECT_EQ(lineOf().trimmed(), QStringLiteral("<li>表示"));
    QTest::keyClick(w.ShowResultFind->edit(), Qt::Key_F3);
    EXPECT_EQ(w.ShowResultList->currentIndex().row(), first);
    QTest::keyClick(w.ShowResultFind->edit(), Qt::Key_Escape);
    EXPECT_FALSE(w.ShowResultFind->isOpen());
    QTest::keyClick(w.ShowResultList, Qt::Key_F3); // F3 with the bar closed goes on too
    EXPECT_EQ(lineOf().trimmed(), QStringLiteral("<li>表示"));

    // The tree, all collapsed: the hit's parents are opened.
    w.PageControl1->setCurrentWidget(w.TabStructure);
    w.CollapseBtnClick();
    w.TreeIndent1->setFocus();
    QTest::keyClick(w.TreeIndent1, Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(w.TreeFind->isOpen());
    typeInto(w.TreeFind, QStringLiteral("表示"));
    QTest::keyClick(w.TreeFind->edit(), Qt::Key_Return);
    const QModelIndex hit = w.TreeIndent1->currentIndex();
    ASSERT_TRUE(hit.isValid());
    EXPECT_EQ(hit.data().toString().trimmed(), QStringLiteral("<li>表示"));
    for (QModelIndex p = hit.parent(); p.isValid(); p = p.parent())
        EXPECT_TRUE(w.TreeIndent1->isExpanded(p));
    // Letter case does not count; Shift+F3 goes back.
    typeInto(w.TreeFind, QStringLiteral("<LI>"));
    QTest::keyClick(w.TreeFind->edit(), Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(w.TreeIndent1->currentIndex().data().toString().trimmed(), QStringLiteral("<li>a"));
}

TEST_F(WindowTest, TheFileListFollowsItsFolder)
{
    writeFile(doc("b.htm"), "<b>");
    auto &w = open();
    w.DirectoryListBox1->setDirectory(docs());
    w.FileListBox1->selectFile(QStringLiteral("b.htm"));
    ASSERT_EQ(w.FileListBox1->count(), 1);

    writeFile(doc("a.htm"), "<a>"); // saved into the folder by another program
    QTRY_COMPARE_WITH_TIMEOUT(w.FileListBox1->count(), 2, 5000);
    EXPECT_EQ(w.FileListBox1->item(0)->text(), QStringLiteral("a.htm"));
    EXPECT_EQ(w.FileListBox1->FileName(), QString::fromStdString(doc("b.htm"))); // the selection stayed on its file
    QFile::remove(QString::fromStdString(doc("a.htm")));
    QTRY_COMPARE_WITH_TIMEOUT(w.FileListBox1->count(), 1, 5000);
}

TEST_F(WindowTest, TheEntryJustAddedIsSelected)
{
    writeFile(programFolder() + "ignore.trm", "AREA\r\nBR\r\nPARAM\r\nSOURCE\r\n");
    auto &w = open();
    w.IgnoreTags->setCurrentRow(3); // SOURCE
    for (const QString &name : {QStringLiteral("img"), QStringLiteral("zz"), QStringLiteral("a")}) {
        w.AddIgnoreTagClick();
        QTest::keyClicks(w.AddTag, name);
        QTest::keyClick(w.AddTag, Qt::Key_Return);
        ASSERT_NE(w.IgnoreTags->currentItem(), nullptr);
        EXPECT_EQ(w.IgnoreTags->currentItem()->text(), name.toUpper());
        EXPECT_TRUE(w.IgnoreTags->currentItem()->isSelected());
    }
    // A name already listed: the highlight goes to the one entry left.
    w.AddIgnoreTagClick();
    QTest::keyClicks(w.AddTag, QStringLiteral("param"));
    QTest::keyClick(w.AddTag, Qt::Key_Return);
    EXPECT_EQ(w.IgnoreTags->currentItem()->text(), QStringLiteral("PARAM"));
}

TEST_F(WindowTest, ATraceFailureNamesTheTraceFile)
{
    writeFile(doc("one.htm"), "<a></a>");
    auto &w = open();
    QDir(docs()).mkdir(QStringLiteral("runlog.log")); // a folder in the way
    doubleClick("one.htm");
    ASSERT_EQ(failures.size(), 1u);
    const QString path = QDir(docs()).filePath(QStringLiteral("runlog.log"));
    EXPECT_TRUE(failures[0].text.contains(path)) << failures[0].text.toStdString();
    EXPECT_TRUE(failures[0].text.startsWith(QStringLiteral("トレースファイル "))) << failures[0].text.toStdString();
    (void)w;
}

TEST_F(WindowTest, TheDesktopsFailureToOpenIsTold)
{
    // A desktop whose opener finds no program: xdg-open exits with 3.
    const QString bin = tmp.filePath(QStringLiteral("bin"));
    QDir().mkpath(bin);
    writeFile(bin.toStdString() + "/xdg-open", "#!/bin/sh\nexit 3\n");
    QFile::setPermissions(bin + QStringLiteral("/xdg-open"), QFile::ReadOwner | QFile::ExeOwner);
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin) + ':' + oldPath);
    writeFile(doc("a.htm"), "<a>");
    auto &w = open();
    w.DirectoryListBox1->setDirectory(docs());
    w.FileListBox1->selectFile(QStringLiteral("a.htm"));
    w.BrowserBtnClick();
    QTRY_COMPARE_WITH_TIMEOUT(boxes.size(), std::size_t{1}, 5000);
    EXPECT_EQ(boxes[0].icon, QMessageBox::Critical);
    EXPECT_TRUE(boxes[0].text.contains(QString::fromStdString(doc("a.htm")))) << boxes[0].text.toStdString();
    qputenv("PATH", oldPath);
}

TEST_F(WindowTest, TheWindowsPlaceIsKeptBetweenStarts)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    {
        auto &w = open();
        w.setGeometry(screen.left() + 20, screen.top() + 30, 500, 400);
        form.reset(); // the end of the program writes the settings
    }
    auto &again = open();
    EXPECT_EQ(again.pos(), QPoint(screen.left() + 20, screen.top() + 30));
    EXPECT_EQ(again.size(), QSize(500, 400));
    form.reset();

    // A place on a screen since unplugged is ignored; the size stays.
    storeSetting(QStringLiteral("Window/Left"), QString::number(screen.right() + 2000));
    auto &third = open();
    EXPECT_NE(third.pos().x(), screen.right() + 2000);
    EXPECT_EQ(third.size(), QSize(500, 400));
}

} // namespace
