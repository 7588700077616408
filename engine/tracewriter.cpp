#include "tracewriter.h"

#include <cerrno>
#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <utility>
#include <fcntl.h>
#include <unistd.h>

#include "common/fileio.h"

namespace engine {


TraceWriter::TraceWriter(std::string path) : path_(std::move(path))
{
    for (std::size_t i = 0; i < kBuffers; ++i) {
        storage_.emplace_back(new char[kBufferSize]); // not zeroed: pages are taken as they fill
        free_.push_back(storage_.back().get());
    }
    buffer_ = free_.back();
    free_.pop_back();
}

TraceWriter::~TraceWriter()
{
    if (fd_ >= 0) {
        try {
            flush();
            settle();
        } catch (...) {
            // A destructor cannot report; finish() is the reporting path.
        }
        stopWriting();
        ::close(fd_);
    }
}

void TraceWriter::open()
{
    fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd_ < 0)
        throw common::FileError(common::systemErrorText(errno));
    stop_ = false;
    writer_ = std::thread([this] { writeLoop(); });
}

namespace {
// Writes all of [p, p + n); the error number of a failure, else 0.
int writeAll(int fd, const char *p, std::size_t n)
{
    while (n > 0) {
        const ssize_t put = ::write(fd, p, n);
        if (put < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        p += put;
        n -= static_cast<std::size_t>(put);
    }
    return 0;
}
} // namespace

void TraceWriter::writeLoop()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stop_ || !full_.empty(); });
        if (full_.empty())
            return;
        const auto [p, n] = full_.front();
        const bool failed = writeError_ != 0; // nothing more after a failure
        lock.unlock();
        const int error = failed ? 0 : writeAll(fd_, p, n);
        lock.lock();
        full_.pop_front();
        free_.push_back(p);
        if (error != 0)
            writeError_ = error;
        changed_.notify_all();
    }
}

void TraceWriter::stopWriting()
{
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    if (writer_.joinable())
        writer_.join();
}

void TraceWriter::flush()
{
    std::unique_lock lock(mutex_);
    if (used_ > 0) {
        full_.emplace_back(buffer_, std::exchange(used_, 0));
        changed_.notify_all();
        changed_.wait(lock, [this] { return !free_.empty(); });
        buffer_ = free_.back();
        free_.pop_back();
    }
    if (const int error = std::exchange(writeError_, 0))
        throw common::FileError(common::systemErrorText(error));
}

void TraceWriter::settle()
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return full_.empty(); });
    if (const int error = std::exchange(writeError_, 0))
        throw common::FileError(common::systemErrorText(error));
}

namespace {
// "00" to "99", two characters each.
constexpr auto kPairs = [] {
    std::array<char, 200> t{};
    for (int i = 0; i < 100; ++i) {
        t[2 * i] = static_cast<char>('0' + i / 10);
        t[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return t;
}();

inline void putPair(char *at, unsigned value)
{
    std::memcpy(at, kPairs.data() + 2 * value, 2);
}
} // namespace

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
    paired_ = outputLength >= 10 && position >= 10;
    if (paired_) {
        cntmPatch_ = cntmEnd_ - 1;
        posPatch_ = posEnd_ - 1;
        cntmLow_ = static_cast<unsigned>(outputLength % 100);
        posLow_ = static_cast<unsigned>(position % 100);
    } else {
        cntmPatch_ = posPatch_ = lineLength_;
        cntmLow_ = posLow_ = 99;
    }
}

// Adds `amount` to the decimal number whose digits run from `firstDigit` to
// `lastDigit` in line_; false when it would gain a digit.
bool TraceWriter::addTo(std::size_t lastDigit, std::size_t firstDigit, std::size_t amount)
{
    for (std::size_t i = lastDigit; amount != 0; --i) {
        if (i + 1 == firstDigit)
            return false;
        const std::size_t v = static_cast<std::size_t>(line_[i] - '0') + amount;
        line_[i] = static_cast<char>('0' + v % 10);
        amount = v / 10;
    }
    return true;
}

// Makes line_ the line of (outputLength, position) when more than the last
// two digits change: counted up from the last line, or written afresh after
// a jump or when a number gains a digit.
void TraceWriter::carry(std::size_t outputLength, std::size_t position)
{
    const bool follows = lineLength_ != 0 && position == lastPosition_ + 1 && outputLength >= lastOutput_;
    if (follows && paired_) {
        putPair(line_ + cntmPatch_, cntmLow_);
        putPair(line_ + posPatch_, posLow_);
        if (addTo(cntmEnd_, 5, outputLength - lastOutput_) && addTo(posEnd_, posStart_, 1)) {
            cntmLow_ = static_cast<unsigned>(outputLength % 100);
            posLow_ = static_cast<unsigned>(position % 100);
            return;
        }
    }
    setLine(outputLength, position);
}

void TraceWriter::put(std::size_t outputLength, std::size_t position)
{
    const std::size_t grown = outputLength - lastOutput_;
    if (position == lastPosition_ + 1 && outputLength >= lastOutput_ && grown <= 99 - cntmLow_ && posLow_ < 99) {
        cntmLow_ += static_cast<unsigned>(grown);
        ++posLow_;
    } else {
        carry(outputLength, position);
    }
    lastOutput_ = outputLength;
    lastPosition_ = position;
    if (kBufferSize - used_ < sizeof line_)
        flush();
    char *to = buffer_ + used_;
    std::memcpy(to, line_, sizeof line_);
    putPair(to + cntmPatch_, cntmLow_);
    putPair(to + posPatch_, posLow_);
    used_ += lineLength_;
}

// The bulk of the trace, the runs of copied bytes.
void TraceWriter::putRun(std::size_t count)
{
    while (count > 0) {
        if (kBufferSize - used_ < sizeof line_)
            flush();
        const std::size_t n = std::min(count, (kBufferSize - used_) / sizeof line_);
        // The usual line (up to 30 bytes and the pair past its end) takes
        // two 16-byte stores.
        count -= lineLength_ + 2 <= 32 ? putLines<32>(n) : putLines<64>(n);
    }
}

// Up to `count` lines of a run, with room in the buffer for as many lines of
// sizeof line_ bytes: a fixed-size copy and two patched pairs of digits per
// line, with the state in locals. Stops early after a line that has grown
// (a number gained a digit), since `Width` may no longer hold it. Returns
// the number of lines written.
template <std::size_t Width>
std::size_t TraceWriter::putLines(std::size_t count)
{
    const std::size_t output = lastOutput_, position = lastPosition_;
    const std::size_t length = lineLength_;
    // A copy of the line that no store through `to` can touch, so that it
    // stays in registers.
    char line[Width];
    std::memcpy(line, line_, Width);
    unsigned c = cntmLow_, p = posLow_;
    std::size_t cntmPatch = cntmPatch_, posPatch = posPatch_;
    char *to = buffer_ + used_;
    std::size_t k = 0;
    while (k < count) {
        ++k;
        if (c < 99 && p < 99) {
            ++c;
            ++p;
        } else {
            cntmLow_ = c;
            posLow_ = p;
            lastOutput_ = output + k - 1;
            lastPosition_ = position + k - 1;
            carry(output + k, position + k);
            c = cntmLow_;
            p = posLow_;
            cntmPatch = cntmPatch_;
            posPatch = posPatch_;
            if (lineLength_ != length) {
                std::memcpy(to, line_, sizeof line_);
                putPair(to + cntmPatch, c);
                putPair(to + posPatch, p);
                to += lineLength_;
                break;
            }
            std::memcpy(line, line_, Width);
        }
        std::memcpy(to, line, Width);
        putPair(to + cntmPatch, c);
        putPair(to + posPatch, p);
        to += length;
    }
    cntmLow_ = c;
    posLow_ = p;
    lastOutput_ = output + k;
    lastPosition_ = position + k;
    used_ = static_cast<std::size_t>(to - buffer_);
    return k;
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
    put(firstOutputLength, firstPosition);
    putRun(count - 1);
}

void TraceWriter::finish()
{
    if (fd_ < 0)
        return;
    flush();
    settle();
    stopWriting();
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0)
        throw common::FileError(common::systemErrorText(errno));
}

} // namespace engine
