/*
 * Hands each traced run to the trace writer and uses the run counts to drive the progress bar and
 * the status text, which show the last position, the text's length and the current time. A trace
 * write failure is rethrown with the trace file's path.
 */
#include "passprogress.h"

#include <QDateTime>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QStatusBar>
#include <limits>

#include "common/fileio.h"

PassProgress::PassProgress(const std::string &tracePath, std::size_t length, QProgressBar *bar,
                           QStatusBar *statusBar, QLabel *statusText)
    : trace_(tracePath), length_(length),
      shift_(length > static_cast<std::size_t>(std::numeric_limits<int>::max()) ? 8 : 0), bar_(bar),
      statusBar_(statusBar), statusText_(statusText)
{
    // shift_ is 8 once the length exceeds INT_MAX: a 3,000,000,000-byte text gets a range of
    // 11,718,750.
    bar_->setRange(0, static_cast<int>(length_ >> shift_));
    bar_->setValue(0);
    clock_.start();
}

// A failure to write the trace names the file, which lies in whatever
// folder is being browsed: the system's text alone does not tell where.
[[noreturn]] void PassProgress::traceFailed(const common::FileError &e) const
{
    throw common::FileError("トレースファイル " + trace_.path() + " に書き込めません: " + e.what());
}

void PassProgress::traced(std::size_t outputLength, std::size_t position)
{
    tracedRun(outputLength, position, 1);
}

void PassProgress::tracedRun(std::size_t firstOutputLength, std::size_t firstPosition, std::size_t count)
{
    try {
        trace_.tracedRun(firstOutputLength, firstPosition, count);
    } catch (const common::FileError &e) {
        traceFailed(e);
    }
    last_ = firstPosition + count - 1;
    const std::size_t before = count_;
    count_ += count;
    // Repaints only when count_ crosses a multiple of 65,536 and at least 80 ms have passed since
    // the last repaint. Example: 65,530 plus a run of 10 gives 65,540, which crosses the boundary.
    if ((before >> 16) != (count_ >> 16) && clock_.elapsed() - shownAt_ >= 80) {
        show();
        shownAt_ = clock_.elapsed();
    }
}

void PassProgress::finish()
{
    // Shown before the trace finishes, so the final values appear even if finishing throws.
    show();
    try {
        trace_.finish();
    } catch (const common::FileError &e) {
        traceFailed(e);
    }
}

void PassProgress::show()
{
    if (count_ == 0)
        return;
    bar_->setValue(static_cast<int>(count_ >> shift_));
    statusText_->setText(QString::number(last_) + u'/' + QString::number(length_) + QStringLiteral("     ") +
                         QLocale().toString(QDateTime::currentDateTime(), QStringLiteral("yyyy/MM/dd H:mm:ss")));
    bar_->repaint();
    statusBar_->repaint();
}
