#pragma once
// Whole-file reading and atomic writing with the failure texts users see.
#include <cstddef>
#include <functional>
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
// An input longer than the reader may hold.
class TooLargeError : public FileError {
public:
    using FileError::FileError;
};

// "ファイル <path> を作成できません"
std::string cannotCreateText(std::string_view path);
// "ストリームへの書き込みエラー"
std::string streamWriteErrorText();
// The text for an operating-system error number met while reading or
// writing (access denied, disk full, ...).
std::string systemErrorText(int errorNumber);

// "ファイル <path> は大きすぎて読み込めません（N MB まで）"
std::string tooLargeText(std::string_view path, std::size_t limit);
// "<path> はフォルダです"
std::string isFolderText(std::string_view path);

// Where a read stops. Every input is read once, from one open, so pipes,
// FIFOs, /dev/stdin and process substitutions work like files; an endless
// input (/dev/zero, a pipe that never closes) ends at the first NUL when the
// reader's rule stops there, and otherwise at maxBytes with an error.
struct ReadLimits {
    // The most bytes held; an input that goes on beyond is refused with
    // TooLargeError(tooLargeText) instead of exhausting memory.
    std::size_t maxBytes = kDefaultMaxBytes;
    // The text ends at its first NUL; nothing after it is read.
    bool stopAtNul = false;
    static constexpr std::size_t kDefaultMaxBytes = std::size_t(1) << 30; // 1 GiB
};

// Reads the whole file (up to the limits); throws FileError(cannotOpenText)
// when it cannot be opened, FileError(isFolderText) for a folder,
// FileError(systemErrorText) when a read fails and TooLargeError(tooLargeText)
// beyond maxBytes.
std::string readWholeFile(const std::string &path, const ReadLimits &limits = {});

// Reads on from `fd`, after the `used` bytes that `data` already holds,
// until the end, the first NUL (stopAtNul; not included) or the limit;
// returns the number of bytes now held (data's size is larger). Throws like
// readWholeFile; `path` names the input in the messages.
std::size_t readRemaining(int fd, std::string &data, std::size_t used, const ReadLimits &limits,
                          const std::string &path);

// A file's bytes from one open: a regular file is mapped read-only, any
// other input read into memory. With stopAtNul the view ends before the
// first NUL. Throws like readWholeFile.
class FileBytes {
public:
    explicit FileBytes(const std::string &path, const ReadLimits &limits = {});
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

// Saves `data` under `path`, the way users expect of a save:
// - a symbolic link is followed, and its target is what gets replaced;
// - a regular file (or a new one) is replaced atomically: the bytes go into
//   a temporary file in the target's folder (its name shortened to fit the
//   folder's name limit), which is flushed to disk and renamed over the
//   target; it keeps the old file's permission bits and, where the process
//   may set them, its owner and group. Whatever fails, the old file stays
//   whole and no temporary file is left behind;
// - a device, FIFO or socket is opened and written in place, never replaced;
// - a file without write permission (for root: without any write bit) is
//   not replaced.
// Throws FileError: cannotCreateText(path) when the file cannot be created
// or replaced, systemErrorText (e.g. "ディスクがいっぱいです") when writing
// fails, and "ファイルへのアクセスが拒否されました" for a file the user may
// not write.
void writeFileAtomic(const std::string &path, std::string_view data);

// The same for bytes made in pieces (an output far larger than anything held
// in memory): `produce` hands every piece to the sink it is given. Whatever
// `produce` throws leaves the old file whole and goes on to the caller.
using ByteSink = std::function<void(std::string_view)>;
using ProduceBytes = std::function<void(const ByteSink &)>;
void writeFileAtomic(const std::string &path, const ProduceBytes &produce);

// The folder part of a path, with a trailing separator ("" for a bare name).
std::string folderOf(std::string_view path);
// The file name without its folder.
std::string fileNameOf(std::string_view path);

} // namespace common
