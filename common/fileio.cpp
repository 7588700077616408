#include "fileio.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <new>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace common {

std::string cannotOpenText(std::string_view path)
{
    return "ファイル " + std::string(path) + " は開けません";
}

std::string cannotCreateText(std::string_view path)
{
    return "ファイル " + std::string(path) + " を作成できません";
}

std::string streamWriteErrorText()
{
    return "ストリームへの書き込みエラー";
}

std::string systemErrorText(int errorNumber)
{
    switch (errorNumber) {
    case EACCES:
    case EPERM:
    case EROFS:
        return "ファイルへのアクセスが拒否されました";
    case ENOSPC:
    case EDQUOT:
        return "ディスクがいっぱいです";
    case ENOENT:
        return "ファイルが見つかりません";
    case EFBIG:
        return "ファイルが大きすぎます";
    case EIO:
        return "入出力エラーが発生しました";
    default:
        return std::string("入出力エラー: ") + std::strerror(errorNumber);
    }
}

namespace {

struct Fd {
    int fd = -1;
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

namespace {

// Reads from `fd` into `data` (after `used` bytes) until the end, the first
// NUL when `stopAtNul`, or `limit` bytes. Returns the number of bytes held.
// Throws FileError(systemErrorText) on a read error and FileError(tooLarge)
// when the input goes on beyond `limit`.
std::size_t readInto(int fd, std::string &data, std::size_t used, const ReadLimits &limits,
                     const std::string &path)
{
    for (;;) {
        if (used == data.size()) {
            if (used >= limits.maxBytes) {
                // One byte more tells a text of exactly maxBytes from a longer one.
                char probe;
                ssize_t k;
                do
                    k = ::read(fd, &probe, 1);
                while (k < 0 && errno == EINTR);
                if (k < 0)
                    throw FileError(systemErrorText(errno));
                if (k == 0 || (limits.stopAtNul && probe == '\0'))
                    return used;
                throw TooLargeError(tooLargeText(path, limits.maxBytes));
            }
            try {
                data.resize(std::min(limits.maxBytes, std::max<std::size_t>(data.size() * 2, 65536)));
            } catch (const std::bad_alloc &) {
                throw TooLargeError(tooLargeText(path, used));
            } catch (const std::length_error &) {
                throw TooLargeError(tooLargeText(path, used));
            }
        }
        const ssize_t got = ::read(fd, data.data() + used, data.size() - used);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw FileError(systemErrorText(errno));
        }
        if (got == 0)
            return used;
        if (limits.stopAtNul) {
            if (const void *nul = std::memchr(data.data() + used, '\0', static_cast<std::size_t>(got)))
                return static_cast<std::size_t>(static_cast<const char *>(nul) - data.data());
        }
        used += static_cast<std::size_t>(got);
    }
}

int openForReading(const std::string &path, struct stat &st)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw FileError(cannotOpenText(path));
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        throw FileError(S_ISDIR(st.st_mode) ? isFolderText(path) : cannotOpenText(path));
    }
    return fd;
}

} // namespace

std::size_t readRemaining(int fd, std::string &data, std::size_t used, const ReadLimits &limits,
                          const std::string &path)
{
    if (used > data.size())
        used = data.size();
    if (limits.stopAtNul) {
        if (const void *nul = std::memchr(data.data(), '\0', used))
            return static_cast<std::size_t>(static_cast<const char *>(nul) - data.data());
    }
    return readInto(fd, data, used, limits, path);
}

std::string tooLargeText(std::string_view path, std::size_t limit)
{
    return "ファイル " + std::string(path) + " は大きすぎて読み込めません（" + std::to_string(limit >> 20) +
           " MB まで）";
}

std::string isFolderText(std::string_view path)
{
    return std::string(path) + " はフォルダです";
}

std::string readWholeFile(const std::string &path, const ReadLimits &limits)
{
    struct stat st {};
    Fd f;
    f.fd = openForReading(path, st);
    // Room for the whole file and one byte more, so that the end is seen
    // without growing; a file that grows meanwhile is read on.
    std::string data;
    std::size_t first = 65536;
    if (S_ISREG(st.st_mode) && st.st_size > 0)
        first = static_cast<std::size_t>(st.st_size) + 1;
    first = std::min(first, limits.maxBytes);
    try {
        data.resize(first);
    } catch (const std::bad_alloc &) {
        throw TooLargeError(tooLargeText(path, first));
    }
    data.resize(readInto(f.fd, data, 0, limits, path));
    return data;
}

FileBytes::FileBytes(const std::string &path, const ReadLimits &limits)
{
    struct stat st {};
    Fd f;
    f.fd = openForReading(path, st);
    if (S_ISREG(st.st_mode) && st.st_size > 0) {
        // A file too large is refused before any of it is read; where a NUL
        // ends the text, only the part that could hold a text short enough
        // is mapped (the mapping is filled at once).
        const auto size = static_cast<std::size_t>(st.st_size);
        if (!limits.stopAtNul && size > limits.maxBytes)
            throw TooLargeError(tooLargeText(path, limits.maxBytes));
        const std::size_t wanted = limits.stopAtNul && size - 1 > limits.maxBytes ? limits.maxBytes + 1 : size;
        void *m = ::mmap(nullptr, wanted, PROT_READ, MAP_PRIVATE | MAP_POPULATE, f.fd, 0);
        if (m != MAP_FAILED) {
            map_ = m;
            mapSize_ = wanted;
            view_ = std::string_view(static_cast<const char *>(m), mapSize_);
            if (limits.stopAtNul) {
                if (const void *nul = std::memchr(view_.data(), '\0', view_.size()))
                    view_ = view_.substr(0, static_cast<std::size_t>(static_cast<const char *>(nul) - view_.data()));
            }
            if (view_.size() > limits.maxBytes) {
                ::munmap(map_, mapSize_); // no destructor runs for a constructor that throws
                map_ = nullptr;
                throw TooLargeError(tooLargeText(path, limits.maxBytes));
            }
            return;
        }
    }
    // Pipes, devices and whatever cannot be mapped: read from the one open.
    copy_.resize(S_ISREG(st.st_mode) && st.st_size > 0
                     ? std::min(static_cast<std::size_t>(st.st_size) + 1, limits.maxBytes)
                     : std::min<std::size_t>(65536, limits.maxBytes));
    copy_.resize(readInto(f.fd, copy_, 0, limits, path));
    view_ = copy_;
}

FileBytes::~FileBytes()
{
    if (map_)
        ::munmap(map_, mapSize_);
}

namespace {

// The file a save lands in: a symbolic link is followed to its target (a
// link whose target does not exist yet names the file to create).
std::string resolveLinks(const std::string &path)
{
    std::string p = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return p;
        std::string target(4096, '\0');
        const ssize_t n = ::readlink(p.c_str(), target.data(), target.size());
        if (n < 0 || static_cast<std::size_t>(n) >= target.size())
            return p;
        target.resize(static_cast<std::size_t>(n));
        p = (!target.empty() && target[0] == '/') ? target : folderOf(p) + target;
    }
    return p;
}

// Writes all of `data` to `fd`; returns 0 or the error number.
int writeAll(int fd, std::string_view data)
{
    const char *p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        const ssize_t put = ::write(fd, p, std::min<std::size_t>(left, 1u << 30));
        if (put < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (put == 0)
            return ENOSPC;
        p += put;
        left -= static_cast<std::size_t>(put);
    }
    return 0;
}

// Hands `produce` a sink that writes to `fd`; returns 0 or the error number
// of the first failed write (the producer is stopped there). Anything else
// the producer throws leaves through this call.
int writeProduced(int fd, const ProduceBytes &produce)
{
    struct WriteFailed {
        int error;
    };
    try {
        produce([fd](std::string_view piece) {
            if (const int e = writeAll(fd, piece))
                throw WriteFailed{e};
        });
    } catch (const WriteFailed &w) {
        return w.error;
    }
    return 0;
}

// A device, FIFO or socket is written where it is: it cannot be replaced,
// and replacing it would lose what it stands for.
void writeInPlace(const std::string &path, const ProduceBytes &produce)
{
    Fd f;
    f.fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (f.fd < 0)
        throw FileError(cannotCreateText(path));
    if (const int e = writeProduced(f.fd, produce))
        throw FileError(systemErrorText(e));
    // Devices that keep data report their failures at the latest here;
    // FIFOs and terminals cannot be synced, which is no failure.
    if (::fsync(f.fd) != 0 && errno != EINVAL && errno != EROFS && errno != ENOTSUP)
        throw FileError(systemErrorText(errno));
    const int fd = f.fd;
    f.fd = -1;
    if (::close(fd) != 0 && errno != EINTR)
        throw FileError(systemErrorText(errno));
}

// "." + name + ".XXXXXX", the name shortened so that the whole fits the
// folder's name limit whenever the name itself fits.
std::string temporaryName(const std::string &folder, const std::string &name)
{
    long max = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
    if (max <= 0)
        max = NAME_MAX;
    constexpr std::size_t kExtra = 8; // "." and ".XXXXXX"
    std::string stem = name;
    if (stem.size() + kExtra > static_cast<std::size_t>(max))
        stem.resize(static_cast<std::size_t>(max) > kExtra ? static_cast<std::size_t>(max) - kExtra : 0);
    return "." + stem + ".XXXXXX";
}

} // namespace

void writeFileAtomic(const std::string &path, std::string_view data)
{
    writeFileAtomic(path, [data](const ByteSink &sink) { sink(data); });
}

void writeFileAtomic(const std::string &requested, const ProduceBytes &produce)
{
    struct stat st {};
    const bool existed = ::stat(requested.c_str(), &st) == 0;
    if (existed && S_ISDIR(st.st_mode))
        throw FileError(cannotCreateText(requested));
    if (existed && !S_ISREG(st.st_mode))
        return writeInPlace(requested, produce); // through the links as they stand (/dev/stdout too)
    // The file itself, behind any links: that is what gets replaced.
    std::string path = requested;
    if (existed) {
        if (char *real = ::realpath(requested.c_str(), nullptr)) {
            path = real;
            std::free(real);
        }
    } else {
        path = resolveLinks(requested);
    }
    if (existed) {
        // A file the user may not write is not replaced behind their back;
        // root is held to the file's write bits as well.
        const bool writable = ::geteuid() == 0 ? (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0
                                               : ::access(path.c_str(), W_OK) == 0;
        if (!writable)
            throw FileError(systemErrorText(EACCES));
    }

    const std::string folder = folderOf(path);
    const std::string pattern = folder + temporaryName(folder, fileNameOf(path));
    std::string temp = pattern;
    Fd f;
    // An unnamed file where the system has them: a process killed while
    // writing leaves nothing behind. It gets its name only when complete.
    bool named = false;
    if (::access("/proc/self/fd", X_OK) == 0)
        f.fd = ::open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (f.fd < 0) {
        f.fd = ::mkostemp(temp.data(), O_CLOEXEC);
        if (f.fd < 0)
            throw FileError(cannotCreateText(requested));
        named = true;
    }
    auto fail = [&](int errorNumber) {
        ::close(f.fd);
        f.fd = -1;
        if (named)
            ::unlink(temp.c_str());
        throw FileError(systemErrorText(errorNumber));
    };
    int writeError = 0;
    try {
        writeError = writeProduced(f.fd, produce);
    } catch (...) {
        // The producer failed: the old file stays, the temporary goes.
        ::close(f.fd);
        f.fd = -1;
        if (named)
            ::unlink(temp.c_str());
        throw;
    }
    if (writeError)
        fail(writeError);
    mode_t mode = 0666;
    if (existed) {
        // Owner and group first: changing them clears the set-id bits.
        if ((st.st_uid != ::geteuid() || st.st_gid != ::getegid()))
            (void)::fchown(f.fd, st.st_uid, st.st_gid); // not permitted for ordinary users: kept as is
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode &= ~mask;
    }
    // A file system without modes (FAT, say) refuses this; the content is
    // what matters then.
    (void)::fchmod(f.fd, mode);
    if (::fsync(f.fd) != 0)
        fail(errno);
    if (!named) {
        const std::string self = "/proc/self/fd/" + std::to_string(f.fd);
        static std::uint64_t counter = 0;
        for (int attempt = 0; !named; ++attempt) {
            temp = pattern;
            std::uint64_t v = (static_cast<std::uint64_t>(::getpid()) << 20) ^ ++counter ^
                              static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&attempt)) ^
                              static_cast<std::uint64_t>(attempt) * 0x9E3779B97F4A7C15ull;
            for (std::size_t i = temp.size() - 6; i < temp.size(); ++i, v /= 36)
                temp[i] = "0123456789abcdefghijklmnopqrstuvwxyz"[v % 36];
            if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) == 0)
                named = true;
            else if (errno != EEXIST || attempt > 100)
                fail(errno);
        }
    }
    const int fd = f.fd;
    f.fd = -1;
    if (::close(fd) != 0) {
        const int e = errno;
        ::unlink(temp.c_str());
        throw FileError(systemErrorText(e));
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        throw FileError(cannotCreateText(requested));
    }
    // The rename itself reaches the disk with the folder.
    const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        (void)::fsync(dir);
        ::close(dir);
    }
}

std::string folderOf(std::string_view path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string_view::npos)
        return {};
    return std::string(path.substr(0, slash + 1));
}

std::string fileNameOf(std::string_view path)
{
    const auto slash = path.find_last_of('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

} // namespace common
