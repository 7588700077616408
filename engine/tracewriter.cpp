#include "tracewriter.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "common/fileio.h"

namespace engine {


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

void TraceWriter::setLine(std::size_t outputLength, std::size_t position)
{
    char *p = line_;
    std::memcpy(p, "cntm=", 5);
    p = std::to_chars(p + 5, p + 25, outputLength).ptr;
    cntmEnd_ = static_cast<std::size_t>(p - line_) - 1;
    std::memcpy(p, " i=", 3);
    posStart_ = static_cast<std::size_t>(p - line_) + 3;
    p = std::to_chars(p + 3, p + 23, position).ptr;
    posEnd_ = static_cast<std::size_t>(p - line_) - 1;
    p[0] = '\r';
    p[1] = '\n';
    lineLength_ = static_cast<std::size_t>(p + 2 - line_);
    cntmDigit_ = static_cast<unsigned>(line_[cntmEnd_] - '0');
    posDigit_ = static_cast<unsigned>(line_[posEnd_] - '0');
}

// A line that needs more than its last digits changed: a carry, a jump, or
// a number that gains a digit (then it is written afresh).
void TraceWriter::step(std::size_t outputLength, std::size_t position, bool follows)
{
    if (follows) {
        line_[cntmEnd_] = static_cast<char>('0' + cntmDigit_);
        line_[posEnd_] = static_cast<char>('0' + posDigit_);
        if (addTo(cntmEnd_, 5, static_cast<unsigned>(outputLength - lastOutput_)) && addTo(posEnd_, posStart_, 1)) {
            cntmDigit_ = static_cast<unsigned>(line_[cntmEnd_] - '0');
            posDigit_ = static_cast<unsigned>(line_[posEnd_] - '0');
            return;
        }
    }
    setLine(outputLength, position);
}

// Adds a small amount to the decimal number whose digits run from
// `firstDigit` to `lastDigit` in line_; false when it would gain a digit.
bool TraceWriter::addTo(std::size_t lastDigit, std::size_t firstDigit, unsigned amount)
{
    std::size_t i = lastDigit;
    while (amount != 0) {
        if (i + 1 == firstDigit)
            return false;
        const unsigned v = static_cast<unsigned>(line_[i] - '0') + amount;
        line_[i] = static_cast<char>('0' + v % 10);
        amount = v / 10;
        --i;
    }
    return true;
}

void TraceWriter::traced(std::size_t outputLength, std::size_t position)
{
    if (fd_ < 0)
        open();
    put(outputLength, position);
}

void TraceWriter::tracedRun(std::size_t firstOutputLength, std::size_t firstPosition, std::size_t count)
{
    if (count == 0)
        return;
    if (fd_ < 0)
        open();
    for (std::size_t k = 0; k < count; ++k) {
        put(firstOutputLength + k, firstPosition + k);
    }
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
