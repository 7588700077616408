// sourceview_bench: candidates for the source view of a big page, each in
// its own process so that the peak memory is its own.
//
//   sourceview_bench MODE FILE
//
// MODE plain:  QPlainTextEdit::setPlainText of the whole decoded page, as
//              the view was filled before.
//      pieces: the view as nestview fills it (SourceFill): the first screen
//              at once, the rest appended in pieces from the event loop.
// Prints the time to the first screen painted, the time until the whole
// text is in the view, the longest pause of the event loop meanwhile, and
// the peak memory.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>
#include <cstdio>
#include <string>
#include <sys/resource.h>

#include "common/qt/qtext.h"
#include "common/sjiscodec.h"
#include "mainwindow/sourcefill.h"
#include "mainwindow/startup.h"

namespace {

double peakMegabytes()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

double seconds(const QElapsedTimer &t)
{
    return static_cast<double>(t.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char **argv)
{
    startup::useOffscreenWithoutDisplay();
    QApplication app(argc, argv);
    startup::setUpApplication(app);
    if (argc < 3) {
        std::fprintf(stderr, "usage: sourceview_bench plain|pieces FILE\n");
        return 2;
    }
    const std::string mode = argv[1];
    QFile f(QString::fromLocal8Bit(argv[2]));
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot open %s\n", argv[2]);
        return 2;
    }
    const QByteArray raw = f.readAll();
    const std::string sjis(raw.constData(), static_cast<std::size_t>(raw.size()));
    std::printf("%-9s %6.1f MB page, before the view: peak %.0f MB\n", mode.c_str(), sjis.size() / 1048576.0,
                peakMegabytes());

    QElapsedTimer clock;
    clock.start();
    QElapsedTimer tick;
    qint64 longestPause = 0;
    double firstScreen = 0;
    QWidget *view = nullptr;

    if (mode == "plain") {
        auto *edit = new QPlainTextEdit;
        edit->setUndoRedoEnabled(false);
        edit->setPlainText(common::fromSjis(sjis));
        edit->resize(634, 345);
        edit->show();
        edit->repaint();
        firstScreen = seconds(clock);
        view = edit;
    } else if (mode == "pieces") {
        auto *edit = new QPlainTextEdit;
        edit->setUndoRedoEnabled(false);
        edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        edit->resize(634, 345);
        edit->show();
        SourceFill fill(edit);
        fill.show(sjis);
        edit->repaint();
        firstScreen = seconds(clock);
        // The event loop's pauses while the rest is appended.
        tick.start();
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            longestPause = std::max(longestPause, tick.elapsed());
            tick.restart();
            if (fill.done())
                app.quit();
        });
        watch.start(0);
        app.exec();
        view = edit;
    } else {
        std::fprintf(stderr, "unknown mode %s\n", mode.c_str());
        return 2;
    }
    QApplication::processEvents();
    std::printf("%-9s first screen %.3f s, whole text in %.3f s, longest pause %lld ms, peak %.0f MB\n", mode.c_str(),
                firstScreen, seconds(clock), static_cast<long long>(longestPause), peakMegabytes());
    delete view;
    return 0;
}
