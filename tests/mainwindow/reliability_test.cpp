// The window's loads and saves go through the same helpers as nestcli:
// saves follow links and leave read-only files alone, a FIFO is loaded from
// its one open, the converting load breaks lines on the converted text,
// and the excluded-tag list survives a full disk.
#include <QCoreApplication>
#include <QTest>
#include <cstdio>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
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

// Runs only on a full disk: the test below starts it in a private mount
// namespace whose TMPDIR is a small tmpfs (the window's program folder and
// documents live in TMPDIR).
TEST_F(WindowTest, DISABLED_ExcludedTagListOnAFullDiskKeepsTheOldList)
{
    auto &w = open();
    const std::string list = programFolder() + "ignore.trm";
    ASSERT_EQ(readFile(list), "BR\r\nIMG\r\n");
    {
        std::ofstream filler(tmp.filePath(QStringLiteral("filler")).toStdString(), std::ios::binary);
        const std::string chunk(4096, 'f');
        while (filler.write(chunk.data(), static_cast<std::streamsize>(chunk.size())) && filler.flush()) {
        }
    }
    failures.clear();
    w.IgnoreTagList.insert("HR"); // a change the file lacks: every key saves it
    w.AddIgnoreTagClick();
    QTest::keyClicks(w.AddTag, QStringLiteral("ab"));
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_EQ(failures[0].text, QStringLiteral("ディスクがいっぱいです."));
    EXPECT_EQ(readFile(list), "BR\r\nIMG\r\n");
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto &e : QDir(QString::fromStdString(programFolder())).entryList(QDir::Files | QDir::Hidden))
        ++entries;
    EXPECT_EQ(entries, 1u) << "a temporary file was left behind";
}

TEST(WindowOnAFullDisk, ExcludedTagListKeepsTheOldList)
{
    if (std::system("unshare -m true 2>/dev/null") != 0)
        GTEST_SKIP() << "unshare -m is not permitted here (needs CAP_SYS_ADMIN): the full-disk window test cannot run";
    QTemporaryDir mountPoint;
    ASSERT_TRUE(mountPoint.isValid());
    const std::string command =
        "unshare -m bash -c 'mount -t tmpfs -o size=2m none " + mountPoint.path().toStdString() + " && TMPDIR=" +
        mountPoint.path().toStdString() + " " + QCoreApplication::applicationFilePath().toStdString() +
        " --gtest_also_run_disabled_tests --gtest_filter=WindowTest.DISABLED_ExcludedTagListOnAFullDiskKeepsTheOldList'"
        " > " + mountPoint.path().toStdString() + ".log 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream log(mountPoint.path().toStdString() + ".log");
    const std::string output((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    std::remove((mountPoint.path().toStdString() + ".log").c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
}
