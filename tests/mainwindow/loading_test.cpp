// Loading a document by the file list's double-click: the text check, the
// load, the captions, the pass with its trace and progress, the views.
#include <QFileInfo>
#include <QStandardItemModel>

#include "engine/structuring.h"
#include "engine/textfile.h"
#include "fixture.h"

namespace {
std::string fixture(const char *name)
{
    // A missing fixture is a test failure and yields an empty string.
    QFile f(QString::fromUtf8(FIXTURES_DIR) + u'/' + QString::fromUtf8(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll().toStdString();
}

int countLines(const std::string &s)
{
    // Counts '\n' bytes only, so a last line without a break is not counted; a CR LF line counts
    // once.
    return static_cast<int>(std::count(s.begin(), s.end(), '\n'));
}
} // namespace

TEST_F(WindowTest, LoadsAJapanesePageIntoEveryView)
{
    const std::string page = fixture("page.htm");
    writeFile(doc("page.htm"), page);
    auto &w = open();
    doubleClick("page.htm");
    // The streamed text is evaluated only when the assertion fails, so failures[0] is read only
    // when it exists.
    ASSERT_TRUE(failures.empty()) << failures[0].text.toStdString();
    ASSERT_TRUE(boxes.empty());

    // The bracketed name starts every tab caption, followed by a full-width space and the tab's
    // own label.
    EXPECT_EQ(w.BracketedName, QStringLiteral("「page.htm」"));
    EXPECT_EQ(tabCaption(w.TabOriginal), QStringLiteral("「page.htm」　オリジナル"));
    EXPECT_EQ(tabCaption(w.TabIndented), QStringLiteral("「page.htm」　インデント"));
    EXPECT_EQ(tabCaption(w.TabStructure), QStringLiteral("「page.htm」　構造化"));
    // A successful load ends on the structure tab.
    EXPECT_EQ(w.PageControl1->currentWidget(), w.TabStructure);

    // The source view shows the decoded text; the pass ran on the bytes.
    EXPECT_TRUE(w.Memo1->toPlainText().contains(QStringLiteral("<title>構造の確認</title>")));
    // The expected bytes go through the same line-break normalisation, so the window's stored
    // source and its pass can be compared with the engine's.
    const std::string source = engine::normalizeLineBreaks(page);
    EXPECT_EQ(w.Memo1Bytes, source);

    // BR and IMG are excluded (ignore.trm of the fixture).
    const engine::StructureResult expected = engine::structure(source, engine::TagSet(std::vector<std::string>{"BR", "IMG"}));
    ASSERT_TRUE(w.FixedResult);
    EXPECT_EQ(w.FixedResult->output(), expected.output());

    // The indented view shows only the view lines: row i holds the text of expected.viewLine(i),
    // in order.
    ASSERT_EQ(w.ShowResultListModel->rowCount(), static_cast<int>(expected.viewCount()));
    for (std::size_t i = 0; i < expected.viewCount(); ++i)
        EXPECT_EQ(w.ShowResultListModel->line(i), expected.lineText(expected.viewLine(i)));
    EXPECT_EQ(w.ShowResultListModel->index(0).data().toString(), QStringLiteral("<html>"));
    EXPECT_EQ(w.ShowResultListModel->index(2).data().toString(), QStringLiteral("    <title>構造の確認"));

    // Tree: <html> with head, </head>, body, </body>; then </html>.
    const QAbstractItemModel *tree = w.TreeIndent1->model();
    // Top level has <html> and </html>; head, </head>, body and </body> sit under <html>.
    ASSERT_EQ(tree->rowCount(), 2);
    const QModelIndex html = tree->index(0, 0);
    EXPECT_EQ(html.data().toString(), QStringLiteral("<html>"));
    EXPECT_EQ(tree->index(1, 0).data().toString(), QStringLiteral("</html>"));
    ASSERT_EQ(tree->rowCount(html), 4);
    EXPECT_EQ(tree->index(0, 0, html).data().toString(), QStringLiteral(" <head>"));
    EXPECT_EQ(tree->index(0, 0, tree->index(0, 0, html)).data().toString(), QStringLiteral(" <title>構造の確認"));

    // The trace lands in the document's folder, one line per traced
    // position; the bars end at the final values.
    const std::string log = readFile(doc("runlog.log"));
    // The trace file is written in the document's folder, with one line per traced position.
    EXPECT_EQ(countLines(log), static_cast<int>(expected.tracedPositions));
    EXPECT_EQ(log.substr(0, 12), "cntm=3 i=1\r\n");
    // The bar's maximum is the byte size of the normalised source, and its final value is the
    // count of traced positions.
    EXPECT_EQ(w.ProgressBar1->maximum(), static_cast<int>(source.size()));
    EXPECT_EQ(w.ProgressBar1->value(), static_cast<int>(expected.tracedPositions));
    const QString n = QString::number(source.size());
    // The status starts with "n/n" and five blanks, where n is the source size; e.g. 500 bytes
    // give "500/500     ".
    EXPECT_TRUE(w.statusText().startsWith(n + u'/' + n + QStringLiteral("     "))) << w.statusText().toStdString();

    // A second load appends to the trace.
    doubleClick("page.htm");
    // The second load appends its lines, so the count doubles rather than starting over.
    EXPECT_EQ(countLines(readFile(doc("runlog.log"))), 2 * static_cast<int>(expected.tracedPositions));

    // Double-clicking the tree goes back to the file list.
    w.TreeIndent1DblClick();
    EXPECT_EQ(w.PageControl1->currentWidget(), w.TabSelect);
}

TEST_F(WindowTest, PlainLoadMakesLineBreaksCrLf)
{
    // The explicit length keeps the embedded NUL and the bytes after it in the file.
    writeFile(doc("lf.htm"), std::string("<p>a\nb\rc</p>\0<q>", 17));
    auto &w = open();
    // Unchecking isShiftJis makes the double-click take the plain load.
    w.isShiftJis->setChecked(false);
    doubleClick("lf.htm");
    ASSERT_TRUE(failures.empty());
    // LF and a lone CR each become CR LF, and nothing from the NUL on is kept.
    EXPECT_EQ(w.Memo1Bytes, "<p>a\r\nb\r\nc</p>");
    EXPECT_EQ(w.ShowResultListModel->rowCount(), 2);
}

TEST_F(WindowTest, RefusedLoadsShowTheirMessageAndChangeNothing)
{
    writeFile(doc("good.htm"), "<html></html>");
    struct Case {
        const char *name;
        // For gone.htm the file is listed first and then removed, so the file list still offers a
        // name that cannot be opened.
        std::string bytes;      // the file's content; "" with gone = true: removed after listing
        bool gone;
        const char *caption;    // the window's own box ("" when the general handler reports)
        const char *text;
    };
    // The two short texts are reported by the general handler with its caption; the others come as
    // the window's own Critical boxes with their own captions.
    const Case cases[] = {
        {"empty.htm", "", false, "", "ファイルの末尾以降を読み込みました."},
        {"short.htm", "just words", false, "", "ファイルの末尾以降を読み込みました."},
        {"binary.htm", std::string("\x01<html>", 7), false, "読めません", "binary.htmはテキストファイルではないのでは？"},
        {"long.htm", std::string(129, 'a') + "<p>", false, "読めません", "long.htmはテキストファイルではないのでは？"},
        {"gone.htm", "<p>", true, "I/Oエラー", "誰かがそのファイルgone.htmを握っていませんか"},
    };
    auto &w = open();
    doubleClick("good.htm");
    ASSERT_TRUE(failures.empty());
    const std::string before = w.FixedResult->output();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        failures.clear();
        boxes.clear();
        writeFile(doc(c.name), c.bytes);
        w.DirectoryListBox1->setDirectory(docs());
        w.FileListBox1->selectFile(QString::fromUtf8(c.name));
        if (c.gone)
            QFile::remove(QString::fromStdString(doc(c.name)));
        common::guarded(&w, [&] { w.FileListBox1DblClick(); });
        // An empty caption means the report goes to failures, otherwise to the window's boxes;
        // either way exactly one report in all.
        const std::vector<Box> &shown = *c.caption ? boxes : failures;
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(boxes.size() + failures.size(), 1u);
        EXPECT_EQ(shown[0].text, QString::fromUtf8(c.text));
        if (*c.caption) {
            EXPECT_EQ(shown[0].caption, QString::fromUtf8(c.caption));
            EXPECT_EQ(shown[0].icon, QMessageBox::Critical);
        } else {
            EXPECT_EQ(shown[0].caption, QStringLiteral("Quillon"));
        }
        // A refused load leaves the previous document's name, captions, result and source bytes as
        // they were.
        EXPECT_EQ(w.BracketedName, QStringLiteral("「good.htm」"));
        EXPECT_EQ(tabCaption(w.TabStructure), QStringLiteral("「good.htm」　構造化"));
        ASSERT_TRUE(w.FixedResult);
        EXPECT_EQ(w.FixedResult->output(), before);
        EXPECT_EQ(w.Memo1Bytes, "<html></html>");
    }
}

TEST_F(WindowTest, ADoubleClickWithNothingSelectedDoesNothing)
{
    writeFile(doc("a.htm"), "<a>");
    auto &w = open();
    w.DirectoryListBox1->setDirectory(docs());
    // With no selection the double-click does nothing: no box, no name, no trace file.
    w.FileListBox1->clearSelection();
    w.FileListBox1DblClick();
    EXPECT_TRUE(failures.empty());
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(w.BracketedName.isEmpty());
    // Before any load the tab shows its default label.
    EXPECT_EQ(tabCaption(w.TabOriginal), QStringLiteral("オリジナルソース"));
    EXPECT_FALSE(exists(doc("runlog.log")));
}

TEST_F(WindowTest, ATraceThatCannotBeWrittenEndsThePassAndKeepsTheOldTree)
{
    writeFile(doc("one.htm"), "<a><b></b></a>");
    writeFile(doc("two.htm"), "<c></c>");
    auto &w = open();
    doubleClick("one.htm");
    ASSERT_EQ(w.TreeIndent1->nodeCount(), 4u);
    // runlog.log cannot be made when a folder of that name is in the way.
    QFile::remove(QString::fromStdString(doc("runlog.log")));
    // A folder named runlog.log blocks the trace file from being created, so the second pass
    // fails.
    QDir(docs()).mkdir(QStringLiteral("runlog.log"));
    doubleClick("two.htm");
    ASSERT_EQ(failures.size(), 1u);
    // The failed pass empties the indented view and clears FixedResult. The tree keeps the four
    // nodes of one.htm, and the name has already switched to two.htm.
    EXPECT_EQ(w.ShowResultListModel->rowCount(), 0);
    EXPECT_FALSE(w.FixedResult);
    EXPECT_EQ(w.TreeIndent1->nodeCount(), 4u);
    EXPECT_EQ(w.BracketedName, QStringLiteral("「two.htm」"));
}
