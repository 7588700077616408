#pragma once
// Appends the pass's trace lines ("cntm=<output length> i=<position>" CR LF)
// to a log file, through a buffer, opening the file once per pass.
#include <cstring>
#include <string>

#include "structuring.h"

namespace engine {

class TraceWriter : public PassObserver {
public:
    // The file is opened (created when missing) at the first traced
    // position, so a pass over an empty text leaves no file behind.
    explicit TraceWriter(std::string path);
    ~TraceWriter() override;
    TraceWriter(const TraceWriter &) = delete;
    TraceWriter &operator=(const TraceWriter &) = delete;

    // Throws common::FileError with the system's text when the file cannot
    // be opened or written: that ends the pass at this position.
    void traced(std::size_t outputLength, std::size_t position) override;
    void tracedRun(std::size_t firstOutputLength, std::size_t firstPosition, std::size_t count) override;

    // Writes what is buffered and closes the file; throws like traced().
    void finish();

    const std::string &path() const { return path_; }

private:
    void open();
    void flush();
    // The last line, kept as text: the next line is mostly this one with
    // both numbers a little higher, so they are counted up in place.
    void setLine(std::size_t outputLength, std::size_t position);
    bool addTo(std::size_t lastDigit, std::size_t firstDigit, unsigned amount);
    // The next line, written to the buffer. Usually only the last digits
    // change: they are kept apart and patched into the copied line, so the
    // line itself is rewritten only at a carry (at most every tenth line).
    void put(std::size_t outputLength, std::size_t position)
    {
        const std::size_t grown = outputLength - lastOutput_;
        const bool follows = lineLength_ != 0 && position == lastPosition_ + 1 && outputLength >= lastOutput_ &&
                             grown < 10;
        if (follows && cntmDigit_ + grown <= 9 && posDigit_ + 1 <= 9) {
            cntmDigit_ += static_cast<unsigned>(grown);
            ++posDigit_;
        } else {
            step(outputLength, position, follows);
        }
        lastOutput_ = outputLength;
        lastPosition_ = position;
        if (kBufferSize - used_ < sizeof line_)
            flush();
        char *to = buffer_ + used_;
        std::memcpy(to, line_, sizeof line_); // fixed size: only lineLength_ bytes count
        to[cntmEnd_] = static_cast<char>('0' + cntmDigit_);
        to[posEnd_] = static_cast<char>('0' + posDigit_);
        used_ += lineLength_;
    }
    void step(std::size_t outputLength, std::size_t position, bool follows);
    static constexpr std::size_t kBufferSize = 1 << 20;

    char line_[64];
    std::size_t lineLength_ = 0;
    std::size_t cntmEnd_ = 0; // index of the last digit of each number
    std::size_t posStart_ = 0, posEnd_ = 0;
    std::size_t lastOutput_ = 0, lastPosition_ = 0;
    unsigned cntmDigit_ = 0, posDigit_ = 0; // the last digits, as they stand

    std::string path_;
    int fd_ = -1;
    char *buffer_;
    std::size_t used_ = 0;
};

} // namespace engine
