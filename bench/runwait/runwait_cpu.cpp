// Prints the processor time the calling program uses while RunAndWait waits
// for a started program (default "sleep 5"), with a window shown as nestview
// has one. Usage: runwait_cpu [COMMAND LINE]
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>

#include <cstdio>
#include <sys/resource.h>

#include "common/qt/commonutil.h"

namespace {
double seconds(const timeval &t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; }
} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString commandLine = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("sleep 5");

    QLabel window(QStringLiteral("waiting"));
    window.show();
    int ticks = 0; // a clock on the window, as a sign that events are handled
    QTimer clock;
    QObject::connect(&clock, &QTimer::timeout, [&] { window.setText(QString::number(++ticks)); });
    clock.start(100);

    TCommonUtil util;
    rusage before{}, after{};
    QElapsedTimer wall;
    getrusage(RUSAGE_SELF, &before);
    wall.start();
    util.RunAndWait(commandLine);
    const double elapsed = static_cast<double>(wall.elapsed()) / 1000.0;
    getrusage(RUSAGE_SELF, &after);

    const double user = seconds(after.ru_utime) - seconds(before.ru_utime);
    const double sys = seconds(after.ru_stime) - seconds(before.ru_stime);
    std::printf("command line:        %s\n", commandLine.toLocal8Bit().constData());
    std::printf("wall time of wait:   %.3f s\n", elapsed);
    std::printf("CPU time of caller:  %.3f s (user %.3f s, system %.3f s)\n", user + sys, user, sys);
    std::printf("CPU share:           %.2f %%\n", elapsed > 0 ? 100.0 * (user + sys) / elapsed : 0.0);
    std::printf("window events seen:  %d clock ticks\n", ticks);
    return 0;
}
