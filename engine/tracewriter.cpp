#include "tracewriter.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "common/fileio.h"

namespace engine {

namespace {
constexpr std::size_t kBufferSize = 1 << 20;
constexpr std::size_t kLineMax = 5 + 20 + 3 + 20 + 2;
} // namespace

TraceWriter::TraceWriter(std::string path) : path_(std::move(path)), buffer_(new char[kBufferSize]) {}

TraceWriter::~TraceWriter()
{
    if (fd_ >= 0) {
        try {
            flush();
        } catch (...) {
            // A destructor cannot report; finish() is the reporting path.
        }
        ::close(fd_);
    }
    delete[] buffer_;
}

void TraceWriter::open()
{
    fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd_ < 0)
        throw common::FileError(common::systemErrorText(errno));
}

void TraceWriter::flush()
{
    const char *p = buffer_;
    std::size_t left = used_;
    used_ = 0;
    while (left > 0) {
        const ssize_t put = ::write(fd_, p, left);
        if (put < 0) {
            if (errno == EINTR)
                continue;
            throw common::FileError(common::systemErrorText(errno));
        }
        p += put;
        left -= static_cast<std::size_t>(put);
    }
}

void TraceWriter::traced(std::size_t outputLength, std::size_t position)
{
    if (fd_ < 0)
        open();
    if (kBufferSize - used_ < kLineMax)
        flush();
    char *p = buffer_ + used_;
    std::memcpy(p, "cntm=", 5);
    p = std::to_chars(p + 5, p + 25, outputLength).ptr;
    std::memcpy(p, " i=", 3);
    p = std::to_chars(p + 3, p + 23, position).ptr;
    p[0] = '\r';
    p[1] = '\n';
    used_ = static_cast<std::size_t>(p + 2 - buffer_);
}

void TraceWriter::finish()
{
    if (fd_ < 0)
        return;
    flush();
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0)
        throw common::FileError(common::systemErrorText(errno));
}

} // namespace engine
