#pragma once
// The structuring pass's observer in the main window: appends the trace
// lines to the trace file and shows the progress in the progress bar and
// the status bar's text at a bounded rate (the clock is looked at every 64K
// positions, the bars are repainted at most every 80 ms). No events are
// processed meanwhile: the pass blocks the window as designed.
#include <QElapsedTimer>
#include <cstddef>
#include <string>

#include "engine/structuring.h"
#include "engine/tracewriter.h"

namespace common {
class FileError;
}
class QLabel;
class QProgressBar;
class QStatusBar;

class PassProgress : public engine::PassObserver {
public:
    // `tracePath`: the trace file, appended to (created at the first traced
    // position). `length`: the text's length in bytes. Sets the bar's range
    // and puts it at 0.
    PassProgress(const std::string &tracePath, std::size_t length, QProgressBar *bar, QStatusBar *statusBar,
                 QLabel *statusText);

    // Throws common::FileError when the trace cannot be written; its text
    // names the trace file's full path and keeps the system's text.
    void traced(std::size_t outputLength, std::size_t position) override;
    void tracedRun(std::size_t firstOutputLength, std::size_t firstPosition, std::size_t count) override;

    // Shows exactly the final values (one bar step per traced position, the
    // last position) and writes the rest of the trace.
    void finish();

private:
    void show();
    [[noreturn]] void traceFailed(const common::FileError &e) const;

    engine::TraceWriter trace_;
    std::size_t length_;
    int shift_; // bar steps are positions >> shift_, so that they fit an int
    QProgressBar *bar_;
    QStatusBar *statusBar_;
    QLabel *statusText_;
    std::size_t last_ = 0;
    std::size_t count_ = 0;
    QElapsedTimer clock_;
    qint64 shownAt_ = 0;
};
