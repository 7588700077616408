// Saving lands where the user means: links followed, devices and FIFOs
// written in place, modes and owners kept, read-only files left alone, long
// names, a full disk and a killed process leaving the old file whole.
#include <atomic>
#include <csignal>
#include <random>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <thread>

#include "common/fileio.h"
#include "engine/ignorelist.h"
#include "scratch.h"

namespace reliability {
namespace {

// Returns the text of the FileError that writeFileAtomic throws, or an empty string when the save
// succeeds; any other exception passes through to the test.
std::string failureOf(const std::string &path, const std::string &data)
{
    try {
        common::writeFileAtomic(path, data);
    } catch (const common::FileError &e) {
        return e.what();
    }
    return {};
}

TEST_F(Scratch, SymbolicLinksAreFollowedToTheirTarget)
{
    put("target.htm", "old");
    fs::create_symlink("target.htm", path("link.htm"));
    fs::create_symlink(path("link.htm"), path("link2.htm")); // absolute, through another link
    // The save goes through two links to target.htm; the is_symlink checks catch a save that put a
    // regular file in place of either link.
    common::writeFileAtomic(path("link2.htm"), "new");
    EXPECT_TRUE(fs::is_symlink(path("link.htm")));
    EXPECT_TRUE(fs::is_symlink(path("link2.htm")));
    EXPECT_EQ(slurp(path("target.htm")), "new");

    // A link to a file not there yet creates the file it names.
    fs::create_directories(path("sub"));
    // A relative link target resolves against the link's own folder, so the new file must appear
    // at dir_/sub/made.htm.
    fs::create_symlink("sub/made.htm", path("dangling.htm"));
    common::writeFileAtomic(path("dangling.htm"), "made");
    EXPECT_TRUE(fs::is_symlink(path("dangling.htm")));
    EXPECT_EQ(slurp(path("sub/made.htm")), "made");
    // names() lists the whole scratch folder, so this also shows that no temporary file was left
    // next to the links.
    EXPECT_EQ(names(), (std::vector<std::string>{"dangling.htm", "link.htm", "link2.htm", "sub", "target.htm"}));
}

TEST_F(Scratch, ReplacedFileKeepsItsModeAndOwner)
{
    // The modes include group and other bits, execute bits and setgid (02755); masking with 07777
    // drops the file-type bits before comparing.
    for (const mode_t mode : {0600, 0640, 0604, 0755, 02755}) {
        const std::string p = put("page.htm", "old");
        ASSERT_EQ(::chmod(p.c_str(), mode), 0);
        common::writeFileAtomic(p, "new");
        struct stat st {};
        ASSERT_EQ(::stat(p.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, mode) << std::oct << mode;
        EXPECT_EQ(slurp(p), "new");
    }
    // Changing a file's owner to another user needs root, so without root the test is skipped
    // here, after the mode checks have already run.
    if (::geteuid() != 0)
        GTEST_SKIP() << "keeping another user's ownership needs root; modes were checked";
    const std::string p = put("owned.htm", "old");
    ASSERT_EQ(::chown(p.c_str(), 1234, 5678), 0);
    ASSERT_EQ(::chmod(p.c_str(), 0664), 0);
    common::writeFileAtomic(p, "new");
    struct stat st {};
    ASSERT_EQ(::stat(p.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 1234u);
    EXPECT_EQ(st.st_gid, 5678u);
    EXPECT_EQ(st.st_mode & 07777, 0664u);
}

TEST_F(Scratch, ReadOnlyFileIsNotReplaced)
{
    const std::string p = put("ro.htm", "old");
    ASSERT_EQ(::chmod(p.c_str(), 0444), 0);
    const std::string failure = failureOf(p, "new");
    EXPECT_EQ(failure, "ファイルへのアクセスが拒否されました");
    EXPECT_EQ(slurp(p), "old");
    // The refused save must leave no temporary file behind either.
    EXPECT_EQ(names(), std::vector<std::string>{"ro.htm"});
}

TEST_F(Scratch, FifoIsWrittenNotReplaced)
{
    const std::string p = path("pipe");
    ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0);
    std::string got;
    // Opening a FIFO blocks until the other end opens, so the reader has to run at the same time
    // as the save; it is joined after the save returns.
    std::thread reader([&] { got = slurp(p); });
    const std::string data(300000, 'x'); // more than a pipe holds
    common::writeFileAtomic(p, data);
    reader.join();
    EXPECT_EQ(got, data);
    // The path is still a FIFO, so the data was written into it and the FIFO was not renamed over.
    EXPECT_TRUE(fs::is_fifo(p));
}

TEST_F(Scratch, NameThatFitsCanBeSaved)
{
    // The temporary name must fit wherever the name itself fits.
    for (const std::size_t length : {1u, 200u, 247u, 248u, 251u, 255u}) {
        SCOPED_TRACE(length);
        const std::string name(length, 'n');
        common::writeFileAtomic(path(name), "first");
        common::writeFileAtomic(path(name), "second"); // replacing, too
        EXPECT_EQ(slurp(path(name)), "second");
        EXPECT_EQ(names(), std::vector<std::string>{name});
        fs::remove(path(name));
    }
    // A 256-byte name is over that limit, so the save must fail with a message and create nothing.
    EXPECT_NE(failureOf(path(std::string(256, 'n')), "x"), "");
    EXPECT_TRUE(names().empty());
}

// Runs `body` in a child process with its own mount namespace and a small
// tmpfs at `mountPoint`; the child's report (a text, "" when all held) comes
// back through a file. Skips when the system does not permit it.
std::string inSmallTmpfs(const std::string &mountPoint, const std::string &reportPath,
                         const std::function<std::string()> &body, bool &skipped)
{
    skipped = false;
    fs::create_directories(mountPoint);
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Making / recursively private keeps the 64 KiB tmpfs out of the parent's mounts; exit
        // code 77 tells the parent that any of the three steps was refused.
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=64k") != 0)
            ::_exit(77);
        std::string report;
        try {
            report = body();
        } catch (const std::exception &e) {
            report = std::string("unexpected: ") + e.what();
        }
        // The report file lies outside the mount point, so the parent can still read it after the
        // child's namespace is gone; _exit ends the child without returning into the test
        // framework.
        std::ofstream(reportPath) << report;
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77) {
        skipped = true;
        return {};
    }
    // A child ended by a signal, or with a code other than 0 or 77, gives this text in place of a
    // report.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "child failed";
    return Scratch::slurp(reportPath);
}

TEST_F(Scratch, FullDiskKeepsTheOldFileAndLeavesNothingBehind)
{
    const std::string small = path("small");
    bool skipped = false;
    const std::string report = inSmallTmpfs(small, path("report"), [&]() -> std::string {
        std::string r;
        const std::string page = small + "/page.htm";
        const std::string list = small + "/ignore.trm";
        std::ofstream(page) << "old page";
        std::ofstream(list) << "BR\r\nIMG\r\n";
        // A 1 MiB page cannot fit in the 64 KiB tmpfs, so the save must fail with the disk-full
        // text.
        const std::string failure = failureOf(page, std::string(1 << 20, 'p'));
        if (failure != "ディスクがいっぱいです")
            r += "page: " + failure + "\n";
        if (slurp(page) != "old page")
            r += "page changed\n";
        // The excluded-tag list goes through the same helper.
        engine::IgnoreList big;
        // 20000 names of about eight bytes each come to far more than 64 KiB, so saving the list
        // must also hit the full disk.
        for (int i = 0; i < 20000; ++i)
            big.insert("TAG" + std::to_string(i));
        try {
            big.save(list);
            r += "list saved on a full disk\n";
        } catch (const common::FileError &e) {
            if (std::string(e.what()) != "ディスクがいっぱいです")
                r += std::string("list: ") + e.what() + "\n";
        }
        if (slurp(list) != "BR\r\nIMG\r\n")
            r += "list changed\n";
        std::size_t files = 0;
        for ([[maybe_unused]] const auto &e : fs::directory_iterator(small))
            ++files;
        // Only page.htm and ignore.trm may remain; a third entry is a temporary file left by a
        // failed save.
        if (files != 2)
            r += "files left behind: " + std::to_string(files) + "\n";
        return r;
    }, skipped);
    if (skipped)
        GTEST_SKIP() << "needs a private mount namespace and a tmpfs (CAP_SYS_ADMIN); not permitted here";
    EXPECT_EQ(report, "");
}

TEST_F(Scratch, KilledSaveLeavesOldOrNewFileWhole)
{
    const std::string p = path("page.htm");
    // The two contents differ in size by 4096 bytes as well as in their letters, so any mix of
    // them is caught.
    const std::string a(1 << 20, 'a'), b((1 << 20) + 4096, 'b');
    common::writeFileAtomic(p, a);
    std::mt19937 random(4711);
    int leftovers = 0;
    for (int round = 0; round < 25; ++round) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            // The child alternates between the two contents until it is killed; it never returns
            // into the test.
            for (int i = 0;; ++i)
                common::writeFileAtomic(p, (i & 1) ? a : b);
        }
        ::usleep(1000 + random() % 40000);
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        const std::string now = slurp(p);
        ASSERT_TRUE(now == a || now == b) << "round " << round << ": " << now.size() << " bytes, a mix";
        // Each name other than page.htm is counted and then removed, so every round starts with
        // one file.
        leftovers += static_cast<int>(names().size()) - 1;
        for (const auto &n : names())
            if (n != "page.htm")
                fs::remove(path(n));
    }
    // A temporary file holds a name only between its last byte and the
    // rename, so a kill almost never leaves one.
    EXPECT_LE(leftovers, 2);
}

TEST_F(Scratch, DevicesAndStandardOutputThroughNestcli)
{
    // A private mount namespace with its own /dev: the machine's devices are
    // never touched.
    put("p.htm", "<html>\n<p>x</p>\n</html>\n");
    // Character devices 1,7 and 1,3 are the kernel's full and null devices; they are made inside a
    // private tmpfs /dev.
    const std::string setup = "mount --make-rprivate / && mount -t tmpfs none /dev && mknod /dev/full c 1 7 && "
                              "mknod /dev/null c 1 3 && ln -s /proc/self/fd/1 /dev/stdout";
    if (shell("unshare -m true 2>/dev/null").status != 0)
        GTEST_SKIP() << "unshare -m is not permitted here (needs CAP_SYS_ADMIN)";
    const std::string cli = std::string(NESTCLI);
    // The escaped \$? is expanded by the inner bash after nestcli has run; test -c then checks
    // that /dev/full is still a device and was not replaced by a file.
    const Outcome full = shell("unshare -m bash -c \"" + setup + " && cd " + dir_.string() + " && " + cli +
                           " save p.htm -o /dev/full 2>&1; echo rc=\\$?; test -c /dev/full && echo device\"");
    EXPECT_EQ(full.out, "nestcli: ディスクがいっぱいです\nrc=2\ndevice\n");

    const Outcome stdoutRun = shell("unshare -m bash -c \"" + setup + " && cd " + dir_.string() + " && " + cli +
                                " save p.htm -o /dev/stdout | od -c | head -1; test -L /dev/stdout && echo link\"");
    // The first od line begins with the page's bytes, so the save wrote through the /dev/stdout
    // link into the pipe, and test -L shows the link itself was kept.
    EXPECT_EQ(stdoutRun.out.substr(0, 15), "0000000   <   h");
    EXPECT_NE(stdoutRun.out.find("link\n"), std::string::npos) << stdoutRun.out;
}

} // namespace
} // namespace reliability
