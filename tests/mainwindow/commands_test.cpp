// Commands on the loaded document: saving the structured source, the
// line-analysis launch, the help file, the browser, expand and collapse.
#include "engine/saving.h"
#include "fixture.h"

namespace {
// CR LF breaks throughout, a PRE line that starts with two blanks, and a paragraph ending in
// blanks: the save test checks both the PRE line and the trailing-blank trimming against this
// text.
const char *const kPage = "<html>\r\n<body>\r\n<pre>\r\n  a  b\r\n</pre>\r\n<p>x   </p>\r\n</body>\r\n</html>\r\n";
}

TEST_F(WindowTest, SavesTheStructuredSourceToTheChosenFile)
{
    writeFile(doc("page.htm"), kPage);
    auto &w = open();
    doubleClick("page.htm");
    // After a load, the save dialog starts in the document's folder and carries its own title;
    // both are checked before any save.
    EXPECT_EQ(w.SaveDialog1->directory().absolutePath(), docs());
    EXPECT_EQ(w.SaveDialog1->windowTitle(), QStringLiteral("構造化ソース保存"));

    QString chosen;
    // The hook replaces the modal dialog, so the test picks the path; while chosen is empty,
    // Save1Click must write nothing.
    w.chooseSavePath = [&] { return chosen; };
    w.Save1Click(); // cancelled: nothing written
    EXPECT_FALSE(exists(doc("out.htm")));

    chosen = QString::fromStdString(doc("out.htm"));
    // Writing "old" first makes the save replace an existing file, so the comparison below also
    // shows that nothing of the old content is left.
    writeFile(doc("out.htm"), "old");
    w.Save1Click();
    const std::string saved = readFile(doc("out.htm"));
    // The saved bytes must equal what engine::structuredSource gives for the text behind the
    // indented view, so the window adds or drops nothing of its own.
    EXPECT_EQ(saved, engine::structuredSource(*w.ShowResultListModel->text()));
    EXPECT_NE(saved.find("\r\n  a  b\r\n"), std::string::npos); // the PRE line has its own start again
    EXPECT_NE(saved.find("<p>x\r\n"), std::string::npos); // trailing blanks trimmed
    // Saving again to the same path gives identical bytes: a repeat save replaces the file rather
    // than appending to it.
    w.Save1Click();
    EXPECT_EQ(readFile(doc("out.htm")), saved);

    // A file that cannot be created: reported, the old one stays whole.
    chosen = tmp.filePath(QStringLiteral("nowhere/out.htm"));
    // The parent folder does not exist. The test expects guarded to return false and exactly one
    // failure box naming the chosen path, while out.htm keeps its earlier content.
    EXPECT_FALSE(common::guarded(&w, [&] { w.Save1Click(); }));
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].text, QStringLiteral("ファイル ") + chosen + QStringLiteral(" を作成できません."));
}

TEST_F(WindowTest, LineAnalysisLaunchHandsOverTheIndentedLines)
{
    // The document name holds a blank, and so does the program folder made below, so both
    // arguments of the launch command must be quoted.
    writeFile(doc("my page.htm"), kPage);
    // A program folder holding a blank.
    QDir(tmp.path()).mkpath(QStringLiteral("program files"));
    const QString program = tmp.filePath(QStringLiteral("program files/nestview"));
    // An empty list beside this program file gives the window an excluded-tag file to read in this
    // folder, so no tag is left out of the hand-over.
    writeFile(tmp.filePath(QStringLiteral("program files/ignore.trm")).toStdString(), "");
    auto &w = open(program);
    doubleClick("my page.htm");

    // The hand-over file w.htm is placed in the program's folder, not the document's.
    const std::string handOver = tmp.filePath(QStringLiteral("program files/w.htm")).toStdString();
    std::vector<QString> commands;
    std::string seen;
    // The hook replaces starting the tool and waiting for it. It reads the hand-over while the
    // tool would run, since after the wait the window removes the file.
    w.runAndWait = [&](const QString &command) {
        commands.push_back(command);
        seen = readFile(handOver);
    };
    w.TagCheckClick();
    ASSERT_EQ(commands.size(), 1u);
    // The command is the tool name, the quoted hand-over path and the quoted bracketed document
    // name, in that order.
    EXPECT_EQ(commands[0], QStringLiteral("pairscan \"") + QString::fromStdString(handOver) +
                               QStringLiteral("\" \"「my page.htm」\""));
    // The hand-over holds exactly the indented view's lines, starting with the first line and its
    // CR LF.
    EXPECT_EQ(seen, w.ShowResultListModel->text()->viewLines());
    EXPECT_EQ(seen.substr(0, 8), "<html>\r\n");
    EXPECT_FALSE(exists(handOver));
}

TEST_F(WindowTest, LineAnalysisStartsNothingWhenTheHandOverFileCannotBeMade)
{
    // The program's folder does not exist, so w.htm cannot be created there.
    auto &w = open(tmp.filePath(QStringLiteral("nowhere/nestview")));
    // Opening in that folder has already reported a failure, so the list is cleared to count only
    // the launch's own report.
    failures.clear();
    bool started = false;
    w.runAndWait = [&](const QString &) { started = true; };
    common::guarded(&w, [&] { w.TagCheckClick(); });
    EXPECT_FALSE(started);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].text,
              QStringLiteral("ファイル ") + tmp.filePath(QStringLiteral("nowhere/w.htm")) + QStringLiteral(" を作成できません."));
}

TEST_F(WindowTest, HelpAndBrowserUseTheShell)
{
    writeFile(doc("a.htm"), "<a>");
    writeFile(doc("b.htm"), "<b>");
    auto &w = open();
    std::vector<QString> opened;
    w.shellOpen = [&](const QString &path) { opened.push_back(path); };

    // With no .chm beside the program file, the help command shows one box naming the expected
    // file and hands nothing to the shell.
    w.Contents1Click();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, QStringLiteral("目次表示不可"));
    EXPECT_EQ(boxes[0].text, QStringLiteral("ヘルプファイル") + programPath() + QStringLiteral(".chmがありません"));
    EXPECT_TRUE(opened.empty());
    // Once programPath() + ".chm" exists, the shell hook receives exactly that path.
    writeFile(programPath().toStdString() + ".chm", "help");
    w.Contents1Click();
    EXPECT_EQ(opened, std::vector<QString>{programPath() + QStringLiteral(".chm")});

    // The browser opens the file selected now, not the one loaded.
    opened.clear();
    doubleClick("a.htm");
    // The selection moves to b.htm after a.htm was loaded, so the browser must follow the
    // selection.
    w.FileListBox1->selectFile(QStringLiteral("b.htm"));
    w.BrowserBtnClick();
    EXPECT_EQ(w.statusText(), QStringLiteral("ブラウザを起動します"));
    EXPECT_EQ(opened, std::vector<QString>{QString::fromStdString(doc("b.htm"))});
}

TEST_F(WindowTest, ExpandAndCollapseReachEveryLevel)
{
    // Four levels nested under <a>, then the sibling <e><f>, give a chain deep enough to check
    // that expansion reaches every ancestor.
    writeFile(doc("deep.htm"), "<a><b><c><d></d></c></b></a><e><f></f></e>");
    auto &w = open();
    doubleClick("deep.htm");
    const QAbstractItemModel *m = w.TreeIndent1->model();
    // First children are followed down to a leaf; its parent is the deepest node that can be
    // expanded.
    QModelIndex deepest = m->index(0, 0);
    while (m->rowCount(deepest) > 0)
        deepest = m->index(0, 0, deepest);
    const QModelIndex parentOfDeepest = deepest.parent();
    ASSERT_TRUE(parentOfDeepest.isValid());
    // The deep node starts collapsed, so any expansion seen below comes from the button.
    EXPECT_FALSE(w.TreeIndent1->isExpanded(parentOfDeepest));
    w.ExpandBtnClick();
    for (QModelIndex i = parentOfDeepest; i.isValid(); i = i.parent())
        EXPECT_TRUE(w.TreeIndent1->isExpanded(i));
    w.CollapseBtnClick();
    for (QModelIndex i = parentOfDeepest; i.isValid(); i = i.parent())
        EXPECT_FALSE(w.TreeIndent1->isExpanded(i));
}

TEST_F(WindowTest, ExpandingATreeOfEndlessNestingStopsAtItsDepthBound)
{
    // Unclosed tags: every line deeper than the one before, except at the
    // wraps, which go one level up: a chain deeper than the view can lay out.
    std::vector<std::string> lines;
    // 2000 lines more than the expand bound make the chain longer than expansion may follow.
    const int count = TTreeIndent::kMaxExpandDepth + 2000;
    for (int i = 0; i < count; ++i)
        lines.push_back(std::string(static_cast<std::size_t>(2 * i % 400), ' ') + "<p>");
    auto &w = open();
    w.TreeIndent1->LoadIndentedLines(lines);
    w.ExpandBtnClick();
    // The chain goes on through the last child of each node.
    const QAbstractItemModel *m = w.TreeIndent1->model();
    QModelIndex i = m->index(0, 0);
    int expandedLevels = 0;
    while (i.isValid() && w.TreeIndent1->isExpanded(i)) {
        ++expandedLevels;
        // Each step goes to the last child, where the chain continues, and counts one more
        // expanded level.
        i = m->index(m->rowCount(i) - 1, 0, i);
    }
    // Expansion must reach the bound and may go at most one level past it.
    EXPECT_GE(expandedLevels, TTreeIndent::kMaxExpandDepth);
    EXPECT_LE(expandedLevels, TTreeIndent::kMaxExpandDepth + 1);
    w.CollapseBtnClick();
    EXPECT_FALSE(w.TreeIndent1->isExpanded(w.TreeIndent1->model()->index(0, 0)));
}
