#include "fileio.h"

#include <cerrno>
#include <cstdio>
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

std::string readWholeFile(const std::string &path)
{
    Fd f;
    f.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (f.fd < 0)
        throw FileError(cannotOpenText(path));
    struct stat st {};
    if (::fstat(f.fd, &st) == 0 && S_ISDIR(st.st_mode))
        throw FileError(cannotOpenText(path));
    // Room for the whole file and one byte more, so that the end is seen
    // without growing; a file that grows meanwhile is read on.
    std::string data;
    data.resize(st.st_size > 0 ? static_cast<std::size_t>(st.st_size) + 1 : 65536);
    std::size_t used = 0;
    for (;;) {
        if (used == data.size())
            data.resize(data.size() * 2);
        const ssize_t got = ::read(f.fd, data.data() + used, data.size() - used);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw FileError(systemErrorText(errno));
        }
        if (got == 0)
            break;
        used += static_cast<std::size_t>(got);
    }
    data.resize(used);
    return data;
}

FileBytes::FileBytes(const std::string &path)
{
    Fd f;
    f.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (f.fd < 0)
        throw FileError(cannotOpenText(path));
    struct stat st {};
    if (::fstat(f.fd, &st) != 0 || S_ISDIR(st.st_mode))
        throw FileError(cannotOpenText(path));
    if (S_ISREG(st.st_mode) && st.st_size > 0) {
        void *m = ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE | MAP_POPULATE, f.fd, 0);
        if (m != MAP_FAILED) {
            map_ = m;
            mapSize_ = static_cast<std::size_t>(st.st_size);
            view_ = std::string_view(static_cast<const char *>(m), mapSize_);
            return;
        }
    }
    copy_ = readWholeFile(path);
    view_ = copy_;
}

FileBytes::~FileBytes()
{
    if (map_)
        ::munmap(map_, mapSize_);
}

void writeFileAtomic(const std::string &path, std::string_view data)
{
    // Keep the mode of a file that is replaced; new files get the usual one.
    mode_t mode = 0666;
    struct stat st {};
    const bool existed = ::stat(path.c_str(), &st) == 0;
    if (existed) {
        if (S_ISDIR(st.st_mode))
            throw FileError(cannotCreateText(path));
        mode = st.st_mode & 07777;
        // A write-protected file is not replaced behind the user's back.
        if (::access(path.c_str(), W_OK) != 0)
            throw FileError(cannotCreateText(path));
    }

    std::string temp = folderOf(path) + "." + fileNameOf(path) + ".XXXXXX";
    Fd f;
    f.fd = ::mkstemp(temp.data());
    if (f.fd < 0)
        throw FileError(cannotCreateText(path));
    auto fail = [&](const std::string &text) {
        ::close(f.fd);
        f.fd = -1;
        ::unlink(temp.c_str());
        throw FileError(text);
    };
    const char *p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        const ssize_t put = ::write(f.fd, p, left);
        if (put < 0) {
            if (errno == EINTR)
                continue;
            fail(streamWriteErrorText());
        }
        p += put;
        left -= static_cast<std::size_t>(put);
    }
    if (!existed) {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode &= ~mask;
    }
    // mkstemp made the file private; give it the mode the target has or
    // would get. A failure here is not fatal: the content is what matters.
    (void)::fchmod(f.fd, mode);
    if (::fsync(f.fd) != 0)
        fail(streamWriteErrorText());
    if (::close(f.fd) != 0) {
        f.fd = -1;
        ::unlink(temp.c_str());
        throw FileError(streamWriteErrorText());
    }
    f.fd = -1;
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        throw FileError(cannotCreateText(path));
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
