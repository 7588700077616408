// nestview's start options: parsing, and --open with --quit-after-load run
// as a whole process.
#include <QCoreApplication>
#include <QProcess>

#include "fixture.h"
#include "mainwindow/startoptions.h"

// The error text is empty for accepted argument lists. Options may come in any order.
// --quit-after-load is refused without --open, and --tab accepts only 0 to 4.
TEST(StartOptions, Parsing)
{
    struct Case {
        QStringList args;
        const char *error; // "" when accepted
    };
    const Case cases[] = {
        {{}, ""},
        {{"--open", "a.htm", "--quit-after-load"}, ""},
        {{"--quit-after-load", "--open", "a.htm", "--tab", "4", "--expand", "--about"}, ""},
        {{"--quit-after-load"}, "--quit-after-load needs --open FILE"},
        {{"--open"}, "--open needs a value"},
        {{"--tab", "5"}, "--tab takes a number from 0 to 4"},
        {{"--tab", "x"}, "--tab takes a number from 0 to 4"},
        {{"--bogus"}, "unknown option --bogus"},
        {{"--open", "a.htm", "--line-analysis", "--add-tag", "td", "--quit-after-load"}, ""},
        {{"--add-tag"}, "--add-tag needs a value"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(parseStartOptions(c.args).error, QString::fromUtf8(c.error)) << c.args.join(u' ').toStdString();
    // A relative --open value is made absolute against the current folder, and a space inside one
    // argument stays part of the name.
    const StartOptions o = parseStartOptions({"--open", "a b.htm", "--tab", "3", "--quit-after-load"});
    EXPECT_EQ(o.openFile, QDir::current().absoluteFilePath(QStringLiteral("a b.htm")));
    EXPECT_EQ(o.tab, 3);
    EXPECT_TRUE(o.quitAfterLoad);
    EXPECT_FALSE(o.expand);
}

// The real program: exit status 0 once the tree is finished, 2 with the
// failure on the standard error.
TEST_F(WindowTest, QuitAfterLoadEndsTheProgramWithTheLoadsOutcome)
{
    // The three bytes have no text in them, so loading binary.htm is refused with exit status 2.
    writeFile(doc("page.htm"), "<html><body><p>a</p></body></html>");
    writeFile(doc("binary.htm"), std::string("\x01\x02\x03", 3));
    struct Case {
        QStringList args;
        int status;
        const char *stderrHas;
    };
    const Case cases[] = {
        {{"--open", docs() + "/page.htm", "--quit-after-load"}, 0, ""},
        {{"--open", "page.htm", "--quit-after-load"}, 0, ""}, // from the start folder
        {{"--open", docs() + "/binary.htm", "--quit-after-load"}, 2, "はテキストファイルではないのでは？"},
        {{"--open", docs() + "/missing.htm", "--quit-after-load"}, 2, "は開けません"},
        {{"--quit-after-load"}, 2, "usage: nestview"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        QProcess p;
        // Offscreen lets the child run without a display, and XDG_CONFIG_HOME keeps its settings
        // inside the temporary folder.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), tmp.filePath(QStringLiteral("config")));
        p.setProcessEnvironment(env);
        // The child starts in the documents folder, so the bare "page.htm" case resolves there.
        p.setWorkingDirectory(docs());
        p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/nestview"), c.args);
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), c.status);
        // An empty expected text is contained in any output, so the accepted cases check only
        // their exit status.
        EXPECT_TRUE(QString::fromLocal8Bit(p.readAllStandardError()).contains(QString::fromUtf8(c.stderrHas)));
    }
    // The child's successful loads leave their trace file in the documents folder.
    EXPECT_TRUE(exists(doc("runlog.log"))); // the trace of the loaded page
}
