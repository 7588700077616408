#pragma once
// Where the programs' own writable files live.
//
// The excluded-tag list ignore.trm and the hand-over file w.htm belong in the
// program folder. That folder is writable when the programs run from a build
// folder or from a copy in the user's own folders; there everything stays in
// it. An installed program's folder is not writable for its users; then
//   - the excluded-tag list is the user's own copy in the user's data folder
//     ($XDG_DATA_HOME/Quillon, else ~/.local/share/Quillon), started from
//     the program folder's list the first time it is written; until then the
//     program folder's list is read;
//   - the hand-over file goes into a private temporary folder.
// nestview, pairscan and nestcli all choose the list the same way.
#include <string>

namespace common {

class ProgramFiles {
public:
    // `programFolder` and `userFolder` end in a separator.
    ProgramFiles(std::string programFolder, std::string userFolder, bool programFolderWritable);
    // Everything in the current folder.
    ProgramFiles() : ProgramFiles(std::string(), std::string(), true) {}

    // For a program folder, the current user's data folder and whether this
    // user may write into the program folder. A folder that does not exist
    // counts as writable: writing into it fails and is reported, rather than
    // going elsewhere unnoticed.
    static ProgramFiles forProgramFolder(const std::string &programFolder);
    // For the folder of the running program file (/proc/self/exe).
    static ProgramFiles forRunningProgram();

    const std::string &programFolder() const { return programFolder_; }
    const std::string &userFolder() const { return userFolder_; }
    bool programFolderWritable() const { return writable_; }

    // The excluded-tag list to read (it need not exist).
    std::string ignoreListToRead() const;
    // The excluded-tag list to write.
    std::string ignoreListToWrite() const;
    // Writes `bytes` as the excluded-tag list (atomically, creating the
    // user's data folder when needed) and returns the path written. Throws
    // common::FileError("ファイル <path> を作成できません") on failure.
    std::string writeIgnoreList(const std::string &bytes) const;

    // The folder for the hand-over file: the program folder when writable,
    // else empty (the caller makes a private temporary folder).
    std::string handOverFolder() const { return writable_ ? programFolder_ : std::string(); }

private:
    std::string programFolder_;
    std::string userFolder_;
    bool writable_;
};

// The folder of the running program file, with a trailing separator ("" when
// it cannot be told).
std::string runningProgramFolder();
// The user's data folder of the programs, with a trailing separator:
// $XDG_DATA_HOME/Quillon/ when that is an absolute path, else
// $HOME/.local/share/Quillon/ (as Qt's AppDataLocation for the application
// "Quillon").
std::string userDataFolder();

} // namespace common
