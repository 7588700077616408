// RunAndWait against a small helper program (runwait_helper, built beside
// this test) that writes its arguments to a file and may sleep.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <cerrno>
#include <sys/wait.h>

#include "common/qt/commonutil.h"

namespace {

int openDescriptors()
{
    return static_cast<int>(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System).size());
}

bool noChildLeft()
{
    int status = 0;
    return ::waitpid(-1, &status, WNOHANG) == -1 && errno == ECHILD;
}

std::vector<std::string> readArgs(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {"<no output>"};
    const QByteArray data = f.readAll();
    std::vector<std::string> args;
    std::string cur;
    for (char c : data) {
        if (c == '\0') {
            args.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    return args;
}

class RunAndWait : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        qunsetenv("RUNWAIT_HELPER_SLEEP_MS");
    }
    QString out(const QString &name) const { return dir.filePath(name); }
    void writeTo(const QString &path) { qputenv("RUNWAIT_HELPER_OUT", QFile::encodeName(path)); }

    QTemporaryDir dir;
    TCommonUtil util;
};

TEST_F(RunAndWait, PassesTheArgumentsAsSplit)
{
    const std::string longArg(600, 'x');
    const std::string longQuoted = "/tmp/" + std::string(300, 'y') + " " + std::string(200, 'z') + "/w.htm";
    struct Case {
        QString line;
        std::vector<std::string> args;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("runwait_helper"), {}},
        {QStringLiteral("runwait_helper /opt/my tools/w.htm 「page.htm」"), {"/opt/my", "tools/w.htm", "「page.htm」"}},
        {QStringLiteral("runwait_helper \"/opt/my tools/w.htm\" \"「my page.htm」\""), {"/opt/my tools/w.htm", "「my page.htm」"}},
        {QStringLiteral("runwait_helper \"/tmp/w.htm\" \"\""), {"/tmp/w.htm", ""}},
        {QStringLiteral("runwait_helper ") + QString::fromStdString(longArg) + QStringLiteral(" \"") +
             QString::fromStdString(longQuoted) + QStringLiteral("\""),
         {longArg, longQuoted}},
    };
    int i = 0;
    for (const auto &c : cases) {
        const QString file = out(QStringLiteral("args%1").arg(i++));
        writeTo(file);
        util.RunAndWait(c.line);
        EXPECT_EQ(readArgs(file), c.args) << c.line.left(80).toStdString();
    }
}

TEST_F(RunAndWait, MissingProgramReturnsAtOnce)
{
    bool eventHandled = false;
    QTimer::singleShot(0, [&] { eventHandled = true; });
    for (const QString &line : {QStringLiteral("no-such-program-here x y"), QStringLiteral("/no/such/folder/pairscan"),
                                QStringLiteral(""), QStringLiteral("   "), QDir::tempPath()}) {
        util.RunAndWait(line);
    }
    // No event was handled, so no wait took place.
    EXPECT_FALSE(eventHandled);
    EXPECT_TRUE(noChildLeft());
}

TEST_F(RunAndWait, ProgramFolderComesBeforePath)
{
    // A program of the same name earlier on PATH that would write "path".
    QTemporaryDir pathDir;
    const QString impostor = pathDir.filePath(QStringLiteral("runwait_helper"));
    {
        QFile f(impostor);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\nprintf 'path\\0' > \"$RUNWAIT_HELPER_OUT\"\n");
    }
    QFile::setPermissions(impostor, QFile::permissions(impostor) | QFileDevice::ExeOwner);
    // The same helper under another name, only on PATH.
    const QString onPath = pathDir.filePath(QStringLiteral("helper_on_path"));
    ASSERT_TRUE(QFile::copy(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("runwait_helper")), onPath));
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(pathDir.path()) + ":" + oldPath);

    writeTo(out(QStringLiteral("beside")));
    util.RunAndWait(QStringLiteral("runwait_helper beside"));
    writeTo(out(QStringLiteral("onpath")));
    util.RunAndWait(QStringLiteral("helper_on_path onpath"));
    qputenv("PATH", oldPath);

    EXPECT_EQ(readArgs(out(QStringLiteral("beside"))), std::vector<std::string>{"beside"});
    EXPECT_EQ(readArgs(out(QStringLiteral("onpath"))), std::vector<std::string>{"onpath"});
}

TEST_F(RunAndWait, KeepsHandlingEventsAndNestedCallReturnsFirst)
{
    // The outer program ends long before the inner one; the outer call must
    // still return after the inner call, which a timer starts during the
    // outer wait.
    std::vector<std::string> order;
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(20);
    QTimer::singleShot(50, [&] {
        writeTo(out(QStringLiteral("inner")));
        qputenv("RUNWAIT_HELPER_SLEEP_MS", "800");
        util.RunAndWait(QStringLiteral("runwait_helper inner"));
        order.push_back("inner returned");
    });
    writeTo(out(QStringLiteral("outer")));
    qputenv("RUNWAIT_HELPER_SLEEP_MS", "150");
    util.RunAndWait(QStringLiteral("runwait_helper outer"));
    order.push_back("outer returned");

    EXPECT_EQ(order, (std::vector<std::string>{"inner returned", "outer returned"}));
    EXPECT_EQ(readArgs(out(QStringLiteral("outer"))), std::vector<std::string>{"outer"});
    EXPECT_EQ(readArgs(out(QStringLiteral("inner"))), std::vector<std::string>{"inner"});
    EXPECT_GT(ticks, 5); // the timer kept firing while both waits ran
    EXPECT_TRUE(noChildLeft());
}

TEST_F(RunAndWait, LeavesNothingOpen)
{
    writeTo(out(QStringLiteral("warmup")));
    util.RunAndWait(QStringLiteral("runwait_helper warmup")); // lets Qt set up its own process machinery once
    const int before = openDescriptors();
    for (int i = 0; i < 5; ++i) {
        writeTo(out(QStringLiteral("run%1").arg(i)));
        util.RunAndWait(QStringLiteral("runwait_helper x"));
    }
    util.RunAndWait(QStringLiteral("no-such-program-here"));
    EXPECT_EQ(openDescriptors(), before);
    EXPECT_TRUE(noChildLeft());
}

TEST_F(RunAndWait, ApplicationQuitDuringWaitWaitsForTheProgram)
{
    // A request to end the application made while a handler waits takes
    // effect only after the program has ended and the handler has returned.
    bool handlerReturned = false;
    QTimer::singleShot(0, [&] {
        writeTo(out(QStringLiteral("quit")));
        qputenv("RUNWAIT_HELPER_SLEEP_MS", "300");
        QTimer::singleShot(20, [] { QCoreApplication::quit(); });
        util.RunAndWait(QStringLiteral("runwait_helper quit"));
        // The helper writes only when it has slept its time out.
        EXPECT_EQ(readArgs(out(QStringLiteral("quit"))), std::vector<std::string>{"quit"});
        handlerReturned = true;
    });
    QCoreApplication::exec();
    EXPECT_TRUE(handlerReturned);
    EXPECT_TRUE(noChildLeft());
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
