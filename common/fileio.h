#pragma once
// Whole-file reading and atomic writing with the failure texts users see.
#include <stdexcept>
#include <string>
#include <string_view>

namespace common {

// A failure the user is shown as it stands (UTF-8 text, Japanese).
class FileError : public std::runtime_error {
public:
    explicit FileError(const std::string &message) : std::runtime_error(message) {}
};

// "ファイル <path> は開けません"
std::string cannotOpenText(std::string_view path);
// "ファイル <path> を作成できません"
std::string cannotCreateText(std::string_view path);
// "ストリームへの書き込みエラー"
std::string streamWriteErrorText();
// The text for an operating-system error number met while reading or
// writing (access denied, disk full, ...).
std::string systemErrorText(int errorNumber);

// Reads the whole file; throws FileError(cannotOpenText(path)) when it
// cannot be opened and FileError(systemErrorText) when a read fails.
std::string readWholeFile(const std::string &path);

// A file's bytes, mapped read-only where the system can (else read whole).
// Throws like readWholeFile.
class FileBytes {
public:
    explicit FileBytes(const std::string &path);
    ~FileBytes();
    FileBytes(const FileBytes &) = delete;
    FileBytes &operator=(const FileBytes &) = delete;
    std::string_view view() const { return view_; }

private:
    void *map_ = nullptr;
    std::size_t mapSize_ = 0;
    std::string copy_;
    std::string_view view_;
};

// Replaces `path` by `data` atomically: the bytes go into a temporary file
// in the same folder, which is flushed to disk and then renamed over the
// target. Whatever fails, the old file stays whole and no temporary file is
// left behind. Throws FileError(cannotCreateText(path)) when the file cannot
// be created and FileError(streamWriteErrorText()) when writing fails.
void writeFileAtomic(const std::string &path, std::string_view data);

// The folder part of a path, with a trailing separator ("" for a bare name).
std::string folderOf(std::string_view path);
// The file name without its folder.
std::string fileNameOf(std::string_view path);

} // namespace common
