// The three settings read at start and written at exit, and the start-up
// going on past a setting that cannot be applied.
#include "fixture.h"

TEST_F(WindowTest, FirstStartUsesTheDefaultsAndWritesThemAtExit)
{
    auto &w = open();
    EXPECT_TRUE(failures.empty());
    EXPECT_EQ(w.FileListBox1->Mask(), QStringLiteral("*.htm*"));
    EXPECT_EQ(w.DirectoryListBox1->Directory(), QStringLiteral("/")); // "C:\" is the root here
    EXPECT_EQ(QDir::currentPath(), QStringLiteral("/"));
    EXPECT_TRUE(w.isShiftJis->isChecked());
    EXPECT_EQ(w.PageControl1->currentWidget(), w.TabSelect);
    EXPECT_TRUE(w.windowTitle().startsWith(QStringLiteral("Quillon Ver.")));

    w.DirectoryListBox1->setDirectory(docs());
    w.isShiftJis->setChecked(false);
    form.reset();
    EXPECT_EQ(setting("MASK"), QStringLiteral("*.htm*"));
    EXPECT_EQ(setting("DIRECTORY"), docs());
    EXPECT_EQ(setting("NKF"), QStringLiteral("0"));
}

TEST_F(WindowTest, StoredSettingsAreApplied)
{
    struct Case {
        const char *nkf;
        bool ticked;
    };
    for (const Case c : {Case{"0", false}, Case{"2", true}, Case{"abc", true}, Case{"-1", true}, Case{"", true}}) {
        SCOPED_TRACE(c.nkf);
        storeSetting("MASK", "*.txt");
        storeSetting("DIRECTORY", docs());
        storeSetting("NKF", c.nkf);
        auto &w = open();
        EXPECT_TRUE(failures.empty());
        EXPECT_EQ(w.FileListBox1->Mask(), QStringLiteral("*.txt"));
        EXPECT_EQ(w.DirectoryListBox1->Directory(), docs());
        EXPECT_EQ(w.FileListBox1->Directory(), docs());
        EXPECT_EQ(w.isShiftJis->isChecked(), c.ticked);
        form.reset();
        EXPECT_EQ(setting("NKF"), c.ticked ? QStringLiteral("1") : QStringLiteral("0"));
    }
}

TEST_F(WindowTest, ADeletedFolderIsReportedOnceAndTheRestOfStartUpGoesOn)
{
    storeSetting("DIRECTORY", tmp.filePath(QStringLiteral("gone")));
    storeSetting("NKF", "0");
    QDir::setCurrent(docs());
    auto &w = open();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_TRUE(failures[0].text.contains(tmp.filePath(QStringLiteral("gone"))));
    EXPECT_EQ(w.DirectoryListBox1->Directory(), docs()); // the process's current folder
    EXPECT_TRUE(w.isShiftJis->isChecked());              // design value: NKF was not read
    EXPECT_EQ(w.IgnoreTagList.size(), 2u);               // the excluded-tag list still loaded
    form.reset();
    EXPECT_EQ(setting("DIRECTORY"), docs());
}

TEST_F(WindowTest, AnotherProgramNameUsesAnotherKey)
{
    storeSetting("MASK", "*.txt");
    auto &w = open(tmp.filePath(QStringLiteral("prog/othername")));
    EXPECT_EQ(w.FileListBox1->Mask(), QStringLiteral("*.htm*"));
    w.FileListBox1->setMask(QStringLiteral("*.xml"));
    form.reset();
    EXPECT_EQ(setting("MASK", QStringLiteral("othername")), QStringLiteral("*.xml"));
    EXPECT_EQ(setting("MASK"), QStringLiteral("*.txt"));
}

TEST_F(WindowTest, FileListMatchesTheMaskIgnoringLetterCase)
{
    for (const char *name : {"a.htm", "B.HTML", "c.Htm", "d.txt", "e.htmx", "f.xhtml"})
        writeFile(doc(name), "<p>");
    auto &w = open();
    w.DirectoryListBox1->setDirectory(docs());
    QStringList shown;
    for (int i = 0; i < w.FileListBox1->count(); ++i)
        shown << w.FileListBox1->item(i)->text();
    EXPECT_EQ(shown, (QStringList{"a.htm", "B.HTML", "c.Htm", "e.htmx"}));
}
