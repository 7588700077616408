#pragma once
// Appends the pass's trace lines ("cntm=<output length> i=<position>" CR LF)
// to a log file, through a buffer, opening the file once per pass.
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

    // Writes what is buffered and closes the file; throws like traced().
    void finish();

    const std::string &path() const { return path_; }

private:
    void open();
    void flush();

    std::string path_;
    int fd_ = -1;
    char *buffer_;
    std::size_t used_ = 0;
};

} // namespace engine
