/*
 * Decides where the excluded-tag list is read from and written to. A ProgramFiles holds the
 * program folder, the user's data folder (both ending in '/' unless empty) and whether this user
 * may write into the program folder. The factory functions set that flag with access() and find
 * the folders from /proc/self/exe and the environment; the read and write choices then depend only
 * on the flag. writeIgnoreList creates the user folder when the list goes there, then hands the
 * bytes to writeFileAtomic.
 */
#include "programfiles.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <unistd.h>

#include "fileio.h"

namespace common {

namespace {

constexpr const char *kIgnoreList = "ignore.trm";

// Appends '/' only to a non-empty folder that lacks one: "a/b" becomes "a/b/", "a/b/" stays as it
// is, and "" stays empty so the file names resolve in the current folder.
std::string withSeparator(std::string folder)
{
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

// The error_code overload does not throw; a path whose lookup fails (for example, a folder without
// search permission) counts as absent.
bool exists(const std::string &path)
{
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

} // namespace

ProgramFiles::ProgramFiles(std::string programFolder, std::string userFolder, bool programFolderWritable)
    : programFolder_(withSeparator(std::move(programFolder))),
      userFolder_(withSeparator(std::move(userFolder))),
      writable_(programFolderWritable)
{
}

ProgramFiles ProgramFiles::forProgramFolder(const std::string &programFolder)
{
    // access() asks with the real user, which is the user the files are for.
    // Only a refusal sends the files elsewhere; a missing folder does not.
    bool writable = true;
    // An empty folder is asked as ".". Only EACCES, EROFS or EPERM clear the flag; ENOENT and any
    // other failure leave the folder counted as writable.
    if (::access(programFolder.empty() ? "." : programFolder.c_str(), W_OK) != 0)
        writable = !(errno == EACCES || errno == EROFS || errno == EPERM);
    return ProgramFiles(programFolder, userDataFolder(), writable);
}

ProgramFiles ProgramFiles::forRunningProgram()
{
    return forProgramFolder(runningProgramFolder());
}

std::string ProgramFiles::ignoreListToRead() const
{
    // With a writable program folder the user's copy is never consulted; otherwise it wins once it
    // exists.
    if (!writable_) {
        const std::string own = userFolder_ + kIgnoreList;
        if (exists(own))
            return own;
    }
    return programFolder_ + kIgnoreList;
}

std::string ProgramFiles::ignoreListToWrite() const
{
    return (writable_ ? programFolder_ : userFolder_) + kIgnoreList;
}

std::string ProgramFiles::writeIgnoreList(const std::string &bytes) const
{
    const std::string path = ignoreListToWrite();
    // Only the user folder is created here; a missing program folder makes writeFileAtomic fail
    // instead.
    if (!writable_) {
        std::error_code ec;
        std::filesystem::create_directories(userFolder_, ec);
        if (ec)
            throw FileError(cannotCreateText(path));
    }
    writeFileAtomic(path, bytes);
    return path;
}

std::string runningProgramFolder()
{
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // For example "/opt/app/bin/prog" gives "/opt/app/bin/"; any error gives "".
    return ec ? std::string() : withSeparator(exe.parent_path().string());
}

std::string userDataFolder()
{
    std::string base;
    // A relative or empty XDG_DATA_HOME is passed over, as is an empty HOME.
    if (const char *xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
        base = xdg;
    else if (const char *home = std::getenv("HOME"); home && home[0])
        base = std::string(home) + "/.local/share";
    else
        base = "/.local/share"; // as Qt does with no home at all
    return withSeparator(base) + "Quillon/";
}

} // namespace common
