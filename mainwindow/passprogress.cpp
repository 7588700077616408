#include "passprogress.h"

#include <QDateTime>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QStatusBar>
#include <limits>

PassProgress::PassProgress(const std::string &tracePath, std::size_t length, QProgressBar *bar,
                           QStatusBar *statusBar, QLabel *statusText)
    : trace_(tracePath), length_(length),
      shift_(length > static_cast<std::size_t>(std::numeric_limits<int>::max()) ? 8 : 0), bar_(bar),
      statusBar_(statusBar), statusText_(statusText)
{
    bar_->setRange(0, static_cast<int>(length_ >> shift_));
    bar_->setValue(0);
    clock_.start();
}

void PassProgress::traced(std::size_t outputLength, std::size_t position)
{
    trace_.traced(outputLength, position);
    last_ = position;
    ++count_;
    if ((count_ & 0xFFFF) == 0 && clock_.elapsed() - shownAt_ >= 80) {
        show();
        shownAt_ = clock_.elapsed();
    }
}

void PassProgress::finish()
{
    show();
    trace_.finish();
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
