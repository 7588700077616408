// Where the excluded-tag list and the hand-over file go, for a program
// folder the user may write and for one they may not.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "common/fileio.h"
#include "common/programfiles.h"

namespace fs = std::filesystem;

namespace {

std::string readAll(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class ProgramFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        root = tmp.path().toStdString() + "/";
        fs::create_directories(root + "prog");
        common::writeFileAtomic(prog() + "ignore.trm", "BR\r\n");
    }
    std::string prog() const { return root + "prog/"; }
    std::string user() const { return root + "home/share/Quillon/"; }

    QTemporaryDir tmp;
    std::string root;
};

TEST_F(ProgramFilesTest, AWritableProgramFolderKeepsEverything)
{
    const common::ProgramFiles files(prog(), user(), true);
    // A user copy left from another installation does not hide the list here.
    fs::create_directories(user());
    common::writeFileAtomic(user() + "ignore.trm", "OLD\r\n");
    EXPECT_EQ(files.ignoreListToRead(), prog() + "ignore.trm");
    EXPECT_EQ(files.writeIgnoreList("BR\r\nHR\r\n"), prog() + "ignore.trm");
    EXPECT_EQ(readAll(prog() + "ignore.trm"), "BR\r\nHR\r\n");
    EXPECT_EQ(readAll(user() + "ignore.trm"), "OLD\r\n");
    EXPECT_EQ(files.handOverFolder(), prog());
}

TEST_F(ProgramFilesTest, AReadOnlyProgramFolderSendsTheListToTheUser)
{
    const common::ProgramFiles files(prog(), user(), false);
    // Until the user's copy exists, the program folder's list is read.
    EXPECT_EQ(files.ignoreListToRead(), prog() + "ignore.trm");
    // The first write makes the data folder (several levels) and the copy.
    EXPECT_EQ(files.writeIgnoreList("BR\r\nTD\r\n"), user() + "ignore.trm");
    EXPECT_EQ(readAll(user() + "ignore.trm"), "BR\r\nTD\r\n");
    EXPECT_EQ(readAll(prog() + "ignore.trm"), "BR\r\n");
    EXPECT_EQ(files.ignoreListToRead(), user() + "ignore.trm");
    // The hand-over file goes to a private folder of the caller's.
    EXPECT_EQ(files.handOverFolder(), "");
}

TEST_F(ProgramFilesTest, AUserFolderThatCannotBeMadeIsReported)
{
    // A plain file where the data folder should be.
    common::writeFileAtomic(root + "home", "");
    const common::ProgramFiles files(prog(), user(), false);
    try {
        files.writeIgnoreList("BR\r\n");
        FAIL() << "no failure";
    } catch (const common::FileError &e) {
        EXPECT_EQ(e.what(), common::cannotCreateText(user() + "ignore.trm"));
    }
    EXPECT_EQ(readAll(prog() + "ignore.trm"), "BR\r\n");
}

TEST_F(ProgramFilesTest, WritabilityIsAskedOfTheFolder)
{
    // A folder that does not exist is not taken for a read-only one: writing
    // there fails and is reported instead of going elsewhere.
    EXPECT_TRUE(common::ProgramFiles::forProgramFolder(root + "nowhere/").programFolderWritable());
    EXPECT_TRUE(common::ProgramFiles::forProgramFolder(prog()).programFolderWritable());
    if (::geteuid() == 0)
        GTEST_SKIP() << "running as root, which may write into any folder; the read-only case is "
                        "checked as an ordinary user by the installed-package test";
    ::chmod(prog().c_str(), 0555);
    EXPECT_FALSE(common::ProgramFiles::forProgramFolder(prog()).programFolderWritable());
    ::chmod(prog().c_str(), 0755);
}

// The data folder is the one Qt gives the application "Quillon"; all three
// programs take it from userDataFolder(), so they agree on it.
TEST(UserDataFolder, AgreesWithQtAndFollowsXdgDataHome)
{
    const std::string oldXdg = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
    const std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    QCoreApplication::setApplicationName(QStringLiteral("Quillon"));
    QCoreApplication::setOrganizationName(QString());
    const struct {
        const char *xdg; // nullptr: unset
        const char *home;
        const char *expected;
        bool asQt; // Qt 6.4 keeps a trailing slash and takes a relative path
    } cases[] = {
        {nullptr, "/home/u", "/home/u/.local/share/Quillon/", true},
        {"/data/x", "/home/u", "/data/x/Quillon/", true},
        {"/data/x/", "/home/u", "/data/x/Quillon/", false},
        {"relative", "/home/u", "/home/u/.local/share/Quillon/", false}, // not absolute: ignored
    };
    for (const auto &c : cases) {
        if (c.xdg)
            ::setenv("XDG_DATA_HOME", c.xdg, 1);
        else
            ::unsetenv("XDG_DATA_HOME");
        ::setenv("HOME", c.home, 1);
        EXPECT_EQ(common::userDataFolder(), c.expected) << (c.xdg ? c.xdg : "(unset)");
        if (c.asQt) {
            EXPECT_EQ(common::userDataFolder(),
                      QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdString() + "/")
                << (c.xdg ? c.xdg : "(unset)");
        }
    }
    if (oldXdg.empty())
        ::unsetenv("XDG_DATA_HOME");
    else
        ::setenv("XDG_DATA_HOME", oldXdg.c_str(), 1);
    ::setenv("HOME", oldHome.c_str(), 1);
}

} // namespace
