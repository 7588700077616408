// The file-type mask chooser and the excluded-tag list, driven by keys and
// clicks as the user drives them.
#include <QTest>
#include <QTimer>
#include <functional>

#include "fixture.h"

namespace {
// Opens the chooser by a right-button press on the file list; `act` runs
// while it is shown and must close it (a guard closes it after 5 s).
void useChooser(TZezoravaZadaForm &w, const std::function<void(TMaskSetForm &)> &act)
{
    bool acted = false;
    QTimer::singleShot(0, [&] {
        acted = true;
        act(*w.MaskSetForm);
    });
    QTimer::singleShot(5000, w.MaskSetForm, [&] { w.MaskSetForm->reject(); });
    w.FileListBox1MouseDown(Qt::RightButton);
    EXPECT_TRUE(acted);
}
} // namespace

TEST_F(WindowTest, MaskChooserFlows)
{
    writeFile(doc("page.htm"), "<a></a>");
    auto &w = open();
    w.DirectoryListBox1->setDirectory(docs());

    // "*.htm*": item 0, no field; item 1 closes it: all files.
    useChooser(w, [](TMaskSetForm &m) {
        EXPECT_EQ(m.ItemIndex(), 0);
        EXPECT_FALSE(m.Panel1->isVisible());
        m.MaskgroupItem[1]->click();
    });
    EXPECT_EQ(w.FileListBox1->Mask(), QStringLiteral("*.*"));

    // Item 0 again gives "*.htm*" back.
    useChooser(w, [](TMaskSetForm &m) {
        EXPECT_EQ(m.ItemIndex(), 1);
        m.MaskgroupItem[0]->click();
    });
    EXPECT_EQ(w.FileListBox1->Mask(), QStringLiteral("*.htm*"));

    // Item 2, then t . x * t and Enter: the point and the star are dropped.
    useChooser(w, [](TMaskSetForm &m) {
        m.MaskgroupItem[2]->click();
        EXPECT_TRUE(m.Panel1->isVisible());
        m.extedit->clear();
        QTest::keyClicks(m.extedit, QStringLiteral("t.x*t"));
        EXPECT_EQ(m.extedit->text(), QStringLiteral("txt"));
        QTest::keyClick(m.extedit, Qt::Key_Return);
    });
    EXPECT_EQ(w.FileListBox1->Mask(), QStringLiteral("*.txt"));

    // "*.txt": item 2 preselected, the field shows txt; Escape keeps the
    // choice but not the old text.
    useChooser(w, [](TMaskSetForm &m) {
        EXPECT_EQ(m.ItemIndex(), 2);
        EXPECT_TRUE(m.Panel1->isVisible());
        EXPECT_EQ(m.extedit->text(), QStringLiteral("txt"));
        QTest::keyClick(m.extedit, Qt::Key_Backspace);
        QTest::keyClick(m.extedit, Qt::Key_Escape);
    });
    EXPECT_EQ(w.FileListBox1->Mask(), QStringLiteral("*.tx"));

    // From item 0 to item 2 and Escape: back to item 0.
    w.FileListBox1->setMask(QStringLiteral("*.htm*"));
    useChooser(w, [](TMaskSetForm &m) {
        m.MaskgroupItem[2]->click();
        QTest::keyClick(m.extedit, Qt::Key_Escape);
    });
    EXPECT_EQ(w.FileListBox1->Mask(), QStringLiteral("*.htm*"));

    // A long pattern is offered as its characters 3 to 22.
    w.FileListBox1->setMask(QStringLiteral("*.abcdefghijklmnopqrstuvwxyz"));
    useChooser(w, [](TMaskSetForm &m) {
        EXPECT_EQ(m.extedit->text(), QStringLiteral("abcdefghijklmnopqrst"));
        QTest::keyClick(m.extedit, Qt::Key_Return);
    });
    EXPECT_EQ(w.FileListBox1->Mask(), QStringLiteral("*.abcdefghijklmnopqrst"));

    // Other buttons do nothing.
    w.FileListBox1MouseDown(Qt::LeftButton);
    w.FileListBox1MouseDown(Qt::MiddleButton);
    EXPECT_EQ(w.FileListBox1->Mask(), QStringLiteral("*.abcdefghijklmnopqrst"));
}

TEST_F(WindowTest, UsingTheChooserEmptiesTheViewsButKeepsTheCaptions)
{
    writeFile(doc("page.htm"), "<a><b></b></a>");
    auto &w = open();
    doubleClick("page.htm");
    ASSERT_GT(w.TreeIndent1->nodeCount(), 0u);
    useChooser(w, [](TMaskSetForm &m) { m.MaskgroupItem[1]->click(); }); // the same pattern
    EXPECT_EQ(w.FileListBox1->Mask(), QStringLiteral("*.*"));
    EXPECT_TRUE(w.Memo1->toPlainText().isEmpty());
    EXPECT_EQ(w.ShowResultListModel->rowCount(), 0);
    EXPECT_EQ(w.TreeIndent1->nodeCount(), 0u);
    // Saving follows the emptied views: an empty structured source.
    EXPECT_FALSE(w.FixedResult);
    w.chooseSavePath = [this] { return QString::fromStdString(doc("saved.htm")); };
    w.Save1Click();
    EXPECT_EQ(readFile(doc("saved.htm")), "");
    EXPECT_EQ(tabCaption(w.TabIndented), QStringLiteral("「page.htm」　インデント"));
}

namespace {
QStringList shownTags(const TZezoravaZadaForm &w)
{
    QStringList l;
    for (int i = 0; i < w.IgnoreTags->count(); ++i)
        l << w.IgnoreTags->item(i)->text();
    return l;
}
} // namespace

TEST_F(WindowTest, AddingExcludedTagsByKeys)
{
    auto &w = open();
    const std::string file = programFolder() + "ignore.trm";
    w.AddIgnoreTagClick();
    EXPECT_TRUE(w.IgnoreAddPanel->isVisibleTo(&w));
    EXPECT_EQ(w.IgnoreAddPanel->pos(), QPoint(5, 56));

    QTest::keyClicks(w.AddTag, QStringLiteral("<td>"));
    EXPECT_EQ(w.AddTag->text(), QStringLiteral("TD"));
    QTest::keyClick(w.AddTag, Qt::Key_Return);
    EXPECT_FALSE(w.IgnoreAddPanel->isVisibleTo(&w));
    EXPECT_TRUE(w.AddTag->text().isEmpty());
    EXPECT_EQ(shownTags(w), (QStringList{"BR", "IMG", "TD"}));
    EXPECT_EQ(readFile(file), "BR\r\nIMG\r\nTD\r\n");

    // A name already listed stays once; an empty entry sorts first.
    w.AddIgnoreTagClick();
    QTest::keyClicks(w.AddTag, QStringLiteral("br"));
    QTest::keyClick(w.AddTag, Qt::Key_Return);
    w.AddIgnoreTagClick();
    QTest::keyClick(w.AddTag, Qt::Key_Return);
    EXPECT_EQ(shownTags(w), (QStringList{"", "BR", "IMG", "TD"}));
    EXPECT_EQ(readFile(file), "\r\nBR\r\nIMG\r\nTD\r\n");

    // Escape writes nothing, even after a change that the file lacks.
    w.IgnoreTagList.insert("HR");
    QFile::remove(QString::fromStdString(file));
    w.AddIgnoreTagClick();
    QTest::keyClicks(w.AddTag, QStringLiteral("x"));
    QFile::remove(QString::fromStdString(file)); // the key-down of x saved it
    QTest::keyClick(w.AddTag, Qt::Key_Escape);
    EXPECT_FALSE(exists(file));
    EXPECT_FALSE(w.IgnoreAddPanel->isVisibleTo(&w));
    EXPECT_TRUE(w.AddTag->text().isEmpty());
}

TEST_F(WindowTest, AnUnchangedListIsNotWritten)
{
    // Written with LF breaks, which a save would turn into CR LF.
    const std::string file = programFolder() + "ignore.trm";
    writeFile(file, "IMG\nBR\n");
    auto &w = open();
    w.AddIgnoreTagClick();
    QTest::keyClicks(w.AddTag, QStringLiteral("hr"));
    EXPECT_EQ(readFile(file), "IMG\nBR\n"); // keys that change nothing
    form.reset();
    EXPECT_EQ(readFile(file), "IMG\nBR\n"); // an exit that changes nothing
    EXPECT_TRUE(failures.empty());

    auto &again = open();
    again.AddIgnoreTagClick();
    QTest::keyClicks(again.AddTag, QStringLiteral("hr"));
    QTest::keyClick(again.AddTag, Qt::Key_Return);
    EXPECT_EQ(readFile(file), "BR\r\nHR\r\nIMG\r\n");
}

TEST_F(WindowTest, DuplicatesFromTheFileGoAtTheNextKeyDown)
{
    const std::string file = programFolder() + "ignore.trm";
    writeFile(file, "IMG\nbr\rIMG");
    auto &w = open();
    EXPECT_EQ(shownTags(w), (QStringList{"br", "IMG", "IMG"}));
    EXPECT_EQ(w.IgnoreTags->currentRow(), -1);
    w.AddIgnoreTagClick();
    QTest::keyClick(w.AddTag, Qt::Key_Shift);
    EXPECT_EQ(shownTags(w), (QStringList{"br", "IMG"}));
    EXPECT_EQ(readFile(file), "br\r\nIMG\r\n");
}

TEST_F(WindowTest, DeletingExcludedTags)
{
    writeFile(programFolder() + "ignore.trm", "A\r\nB\r\nC\r\n");
    auto &w = open();
    w.DelIgnoreTagClick();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, QStringLiteral("削除？"));
    EXPECT_EQ(boxes[0].text, QStringLiteral("カーソルが設定されていません"));
    EXPECT_EQ(boxes[0].icon, QMessageBox::Information);

    w.IgnoreTags->setCurrentRow(2);
    QTest::keyClick(w.IgnoreTags, Qt::Key_Delete);
    EXPECT_EQ(shownTags(w), (QStringList{"A", "B"}));
    EXPECT_EQ(w.IgnoreTags->currentRow(), 1);
    w.IgnoreTags->setCurrentRow(0);
    w.DelIgnoreTagClick();
    EXPECT_EQ(shownTags(w), (QStringList{"B"}));
    EXPECT_EQ(w.IgnoreTags->currentRow(), 0);
    w.DelIgnoreTagClick();
    EXPECT_TRUE(shownTags(w).isEmpty());
    EXPECT_TRUE(w.IgnoreTags->selectedItems().isEmpty());
    // Not written until the next save; at exit it is.
    EXPECT_EQ(readFile(programFolder() + "ignore.trm"), "A\r\nB\r\nC\r\n");
    form.reset();
    EXPECT_EQ(readFile(programFolder() + "ignore.trm"), "");
}

TEST_F(WindowTest, MissingListIsReportedAndCreatedEmptyAtExit)
{
    QFile::remove(QString::fromStdString(programFolder() + "ignore.trm"));
    auto &w = open();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].text,
              QStringLiteral("ファイル ") + QString::fromStdString(programFolder()) + QStringLiteral("ignore.trm は開けません."));
    EXPECT_EQ(w.IgnoreTags->count(), 0);
    form.reset();
    EXPECT_EQ(readFile(programFolder() + "ignore.trm"), "");
}

TEST_F(WindowTest, ASaveThatCannotCreateTheListIsReportedAtEveryKey)
{
    // A program folder that does not exist cannot receive ignore.trm.
    auto &w = open(tmp.filePath(QStringLiteral("nowhere/nestview")));
    failures.clear();
    w.AddIgnoreTagClick();
    QTest::keyClicks(w.AddTag, QStringLiteral("ab"));
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_TRUE(failures[0].text.endsWith(QStringLiteral("ignore.trm を作成できません.")));
    EXPECT_EQ(w.AddTag->text(), QStringLiteral("AB"));
    QTest::keyClick(w.AddTag, Qt::Key_Return);
    EXPECT_EQ(failures.size(), 3u);
    EXPECT_EQ(shownTags(w), (QStringList{"AB"}));
}
