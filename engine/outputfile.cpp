#include "outputfile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/fileio.h"

namespace engine {

void writeFileInPieces(const std::string &path, const std::function<void(const OutputSink &)> &produce)
{
    // Keep the mode of a file that is replaced; new files get the usual one.
    mode_t mode = 0666;
    struct stat st {};
    const bool existed = ::stat(path.c_str(), &st) == 0;
    if (existed) {
        if (S_ISDIR(st.st_mode) || ::access(path.c_str(), W_OK) != 0)
            throw common::FileError(common::cannotCreateText(path));
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode &= ~mask;
    }
    std::string temp = common::folderOf(path) + "." + common::fileNameOf(path) + ".XXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd < 0)
        throw common::FileError(common::cannotCreateText(path));
    auto fail = [&](int error) {
        if (fd >= 0)
            ::close(fd);
        ::unlink(temp.c_str());
        (void)error; // the text users know for a failed write, whatever the cause
        throw common::FileError(common::streamWriteErrorText());
    };
    struct WriteFailed {
        int error;
    };
    try {
        produce([&](std::string_view piece) {
            const char *p = piece.data();
            std::size_t left = piece.size();
            while (left > 0) {
                const ssize_t put = ::write(fd, p, left);
                if (put < 0) {
                    if (errno == EINTR)
                        continue;
                    throw WriteFailed{errno};
                }
                p += put;
                left -= static_cast<std::size_t>(put);
            }
        });
    } catch (const WriteFailed &w) {
        fail(w.error);
    } catch (...) {
        ::close(fd);
        ::unlink(temp.c_str());
        throw;
    }
    (void)::fchmod(fd, mode);
    if (::fsync(fd) != 0)
        fail(errno);
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0)
        fail(errno);
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        throw common::FileError(common::cannotCreateText(path));
    }
}

} // namespace engine
