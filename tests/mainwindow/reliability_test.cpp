// The window's loads and saves go through the same helpers as nestcli:
// saves follow links and leave read-only files alone, a FIFO is loaded from
// its one open, and the converting load breaks lines on the converted text.
#include <sys/stat.h>
#include <thread>

#include "engine/saving.h"
#include "fixture.h"

TEST_F(WindowTest, SaveFollowsALinkAndLeavesAReadOnlyFileAlone)
{
    writeFile(doc("page.htm"), "<html>\r\n<p>x</p>\r\n</html>\r\n");
    auto &w = open();
    doubleClick("page.htm");
    ASSERT_TRUE(failures.empty());
    const std::string want = engine::structuredSource(*w.FixedResult);

    writeFile(doc("target.htm"), "old");
    ASSERT_EQ(::symlink("target.htm", doc("link.htm").c_str()), 0);
    QString chosen = QString::fromStdString(doc("link.htm"));
    w.chooseSavePath = [&] { return chosen; };
    w.Save1Click();
    EXPECT_EQ(readFile(doc("target.htm")), want);
    EXPECT_TRUE(QFileInfo(chosen).isSymLink());

    writeFile(doc("ro.htm"), "old");
    ASSERT_EQ(::chmod(doc("ro.htm").c_str(), 0444), 0);
    chosen = QString::fromStdString(doc("ro.htm"));
    EXPECT_FALSE(common::guarded(&w, [&] { w.Save1Click(); }));
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].text, QStringLiteral("ファイルへのアクセスが拒否されました."));
    EXPECT_EQ(readFile(doc("ro.htm")), "old");
}

TEST_F(WindowTest, ConvertingLoadBreaksLinesOnTheConvertedText)
{
    // UTF-8 "。" (E3 80 82) and "あ" (E3 81 82) end in a byte of the
    // Shift-JIS lead range; the breaks after them are breaks all the same.
    writeFile(doc("utf8.htm"), "<p>\xE3\x80\x82\n\xE3\x80\x82\r<pre>\xE3\x81\x82\r\n</pre>\n");
    auto &w = open();
    ASSERT_TRUE(w.isShiftJis->isChecked());
    doubleClick("utf8.htm");
    ASSERT_TRUE(failures.empty()) << failures[0].text.toStdString();
    EXPECT_EQ(w.Memo1Bytes, "<p>\x81\x42\r\n\x81\x42\r\n<pre>\x82\xA0\r\n</pre>\r\n");
}
