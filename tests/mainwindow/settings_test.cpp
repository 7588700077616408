// The three settings read at start and written at exit, and the start-up
// going on past a setting that cannot be applied.
#include "fixture.h"
#include "mainwindow/settings.h"

// With nothing stored yet, the window starts from its defaults. Resetting `form` destroys the
// window, and that is when the three settings are written, so the `setting` reads after it see the
// changed folder and the unticked box.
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

// Each case opens a fresh window and destroys it. Only "0" reads as unticked; empty, negative and
// non-numeric texts tick the box. The value written back is always "1" or "0", so "abc" comes back
// as "1".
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

// A stored folder that no longer exists yields exactly one failure naming that path. The list
// falls back to the process's current folder. NKF stays at its design value even though "0" was
// stored, while the excluded-tag list still loads.
TEST_F(WindowTest, ADeletedFolderIsReportedOnceAndTheRestOfStartUpGoesOn)
{
    storeSetting("DIRECTORY", tmp.filePath(QStringLiteral("gone")));
    storeSetting("NKF", "0");
    // This must come before open(), because the fallback folder is taken from the current folder
    // at start-up.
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

// The program path's last part picks the settings key. "othername" starts from the default mask,
// and its write leaves the stored "*.txt" under the default key untouched.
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

// The "*.htm*" mask ignores letter case. The trailing star admits "e.htmx", but "f.xhtml" has no
// ".htm" after its dot, so it is left out, as is "d.txt".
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

// The settings value on its own, without a window.
class SettingsTest : public ::testing::Test {
protected:
    // Points user-scope native QSettings files into the temporary folder before any QSettings
    // object is made, so reads and writes stay inside the test.
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, tmp.filePath(QStringLiteral("settings")));
    }
    // Writes a raw value of any type under the "MOSSGATE/" group, bypassing writeSettings. This
    // lets a test plant values that writeSettings would never produce.
    void store(const QString &key, const QVariant &value)
    {
        QSettings s(QStringLiteral("ORIVANT"), QStringLiteral("nestview"));
        s.setValue(QStringLiteral("MOSSGATE/") + key, value);
    }
    QTemporaryDir tmp;
};

TEST_F(SettingsTest, ParsesTheStoredTexts)
{
    // Only texts that read as a decimal zero ("0", "00", "+0") turn Shift-JIS off. "0x0", "1.0"
    // and the empty text all count as on.
    const std::pair<const char *, bool> nkf[] = {{"0", false}, {"00", false}, {"+0", false}, {"1", true},
                                                 {"2", true},  {"-1", true},  {"abc", true}, {"", true},
                                                 {"0x0", true}, {"1.0", true}};
    for (const auto &[text, on] : nkf)
        EXPECT_EQ(WindowSettings::parseShiftJis(QString::fromUtf8(text)), on) << text;
    // "C:\" in either letter case maps to the root "/", and any other path passes through
    // unchanged.
    EXPECT_EQ(WindowSettings::parseDirectory(QStringLiteral("C:\\")), QStringLiteral("/"));
    EXPECT_EQ(WindowSettings::parseDirectory(QStringLiteral("c:\\")), QStringLiteral("/"));
    EXPECT_EQ(WindowSettings::parseDirectory(QStringLiteral("/srv/www")), QStringLiteral("/srv/www"));
}

TEST_F(SettingsTest, ReadsWhatWasWrittenAndDefaultsWhenMissing)
{
    // With nothing stored, all three values still count as read (count is 3), they take their
    // defaults, and no failure is reported.
    StoredSettings none = readSettings(QStringLiteral("nestview"));
    EXPECT_EQ(none.count, 3);
    EXPECT_TRUE(none.failure.isEmpty());
    EXPECT_EQ(none.values.mask, QStringLiteral("*.htm*"));
    EXPECT_EQ(none.values.directory, QStringLiteral("/"));
    EXPECT_TRUE(none.values.shiftJis);

    writeSettings(QStringLiteral("nestview"), {QStringLiteral("*.xml"), QStringLiteral("/tmp"), false});
    const StoredSettings back = readSettings(QStringLiteral("nestview"));
    EXPECT_EQ(back.count, 3);
    EXPECT_EQ(back.values.mask, QStringLiteral("*.xml"));
    EXPECT_EQ(back.values.directory, QStringLiteral("/tmp"));
    EXPECT_FALSE(back.values.shiftJis);
    // A different program name reads a separate key, so it sees the default true despite the false
    // just written.
    EXPECT_TRUE(readSettings(QStringLiteral("other")).values.shiftJis); // another program, another key
}

// Values are read in the order MASK, DIRECTORY, NKF. The list stored for DIRECTORY stops the
// reading there: count is 1, MASK keeps "*.txt", and NKF stays at its default despite the stored
// "0".
TEST_F(SettingsTest, AValueThatIsNoTextStopsTheReadingThere)
{
    store(QStringLiteral("MASK"), QStringLiteral("*.txt"));
    store(QStringLiteral("DIRECTORY"), QStringList{QStringLiteral("a"), QStringLiteral("b")});
    store(QStringLiteral("NKF"), QStringLiteral("0"));
    const StoredSettings r = readSettings(QStringLiteral("nestview"));
    EXPECT_EQ(r.count, 1);
    EXPECT_EQ(r.values.mask, QStringLiteral("*.txt"));
    EXPECT_TRUE(r.values.shiftJis); // not read
    EXPECT_EQ(r.failure, QStringLiteral("設定 DIRECTORY の値が文字列ではありません"));
}

TEST_F(SettingsTest, AStoreThatCannotBeWrittenIsReported)
{
    // The settings file's place is taken by a folder.
    QDir(tmp.path()).mkpath(QStringLiteral("settings/ORIVANT/nestview.conf"));
    // A folder occupies the settings file's path, so the write cannot succeed, and writeSettings
    // reports this by throwing common::FileError.
    EXPECT_THROW(writeSettings(QStringLiteral("nestview"), WindowSettings{}), common::FileError);
}
