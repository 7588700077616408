#pragma once
// Appends the pass's trace lines ("cntm=<output length> i=<position>" CR LF)
// to a log file, through a buffer, opening the file once per pass.
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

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
    // The full buffer goes to the writing thread, which writes the buffers
    // in order while the pass fills the others; the pass waits only when
    // all of them are full. A failure shows at the next flush or at finish().
    void flush();
    void settle(); // waits until all is written; throws a failure
    void writeLoop();
    void stopWriting();
    // The last line written, kept as text: the next line is mostly this one
    // with both numbers a little higher, so they are counted up in place and
    // the line is copied; it is written afresh only after a jump or when a
    // number gains a digit. The last two digits of each number change on
    // nearly every line: they are kept apart as a number below 100 and
    // patched into each copy, so line_ itself changes only at a carry into
    // the hundreds (rewriting bytes of the line that is copied next stalls
    // that copy).
    void setLine(std::size_t outputLength, std::size_t position);
    bool addTo(std::size_t lastDigit, std::size_t firstDigit, std::size_t amount);
    void carry(std::size_t outputLength, std::size_t position);
    void put(std::size_t outputLength, std::size_t position);
    // `count` more lines, each with both numbers one higher than the last.
    void putRun(std::size_t count);
    template <std::size_t Width>
    std::size_t putLines(std::size_t count);
    static constexpr std::size_t kBufferSize = 1 << 19;

    char line_[64]; // copied whole: only lineLength_ bytes count
    std::size_t lineLength_ = 0;
    std::size_t cntmEnd_ = 0; // index of the last digit of each number
    std::size_t posStart_ = 0, posEnd_ = 0;
    // Where the last two digits of each number go, and their value. A number
    // below 10 has no such pair: then the pairs are put just past the line's
    // end, where they count for nothing, and are 99, so that every line takes
    // the slow path.
    bool paired_ = false;
    std::size_t cntmPatch_ = 0, posPatch_ = 0;
    unsigned cntmLow_ = 99, posLow_ = 99;
    std::size_t lastOutput_ = 0, lastPosition_ = 0;

    std::string path_;
    int fd_ = -1;
    static constexpr std::size_t kBuffers = 8;
    std::vector<std::unique_ptr<char[]>> storage_;
    char *buffer_; // being filled
    std::size_t used_ = 0;

    // Shared with the writing thread, under mutex_.
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<char *> free_;                      // ready to be filled
    std::deque<std::pair<char *, std::size_t>> full_; // to be written, in order; the first while it is written
    bool stop_ = false;
    int writeError_ = 0;
    std::thread writer_;
};

} // namespace engine
