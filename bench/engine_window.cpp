// engine_window PAGE [IGNORE.TRM]: loads one page through nestview's file
// list double-click (offscreen, with the trace), and prints the time to the
// finished tree, the lines and nodes, and the process's peak memory. One
// page per run, so that the peak is that page's.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

#include "common/fileio.h"
#include "common/hugepages.h"
#include "common/qt/qtext.h"
#include "mainwindow/startup.h"
#include "mainwindow/zezoravazadaform.h"

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: engine_window PAGE [IGNORE.TRM]\n");
        return 2;
    }
    common::restartWithHugePages(argv); // as nestview itself does
    startup::useOffscreenWithoutDisplay();
    QApplication app(argc, argv);
    startup::setUpApplication(app);
    const QFileInfo page(QString::fromLocal8Bit(argv[1]));

    QTemporaryDir tmp;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, tmp.filePath(QStringLiteral("settings")));
    QDir(tmp.path()).mkpath(QStringLiteral("prog"));
    QDir(tmp.path()).mkpath(QStringLiteral("docs"));
    const std::string ignore = argc > 2 ? common::readWholeFile(argv[2]) : std::string("BR\r\nIMG\r\n");
    common::writeFileAtomic(tmp.filePath(QStringLiteral("prog/ignore.trm")).toStdString(), ignore);
    const QString doc = tmp.filePath(QStringLiteral("docs/") + page.fileName());
    QFile::copy(page.absoluteFilePath(), doc);
    common::setFailureSink([](QWidget *, const QString &, const QString &text) {
        std::fprintf(stderr, "failure: %s\n", text.toUtf8().constData());
    });

    TZezoravaZadaForm w(nullptr, tmp.filePath(QStringLiteral("prog/nestview")));
    w.show();
    QApplication::processEvents();
    w.DirectoryListBox1->setDirectory(tmp.filePath(QStringLiteral("docs")));
    w.FileListBox1->selectFile(page.fileName());

    QElapsedTimer clock;
    clock.start();
    const bool ok = common::guarded(&w, [&] { w.FileListBox1DblClick(); });
    QApplication::processEvents(); // the first paint of the finished views
    const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    std::printf("%s: %s, %.2f s to the finished tree (%zu lines, %zu nodes), peak %.0f MB\n",
                page.fileName().toLocal8Bit().constData(), ok ? "shown" : "FAILED", seconds,
                w.ShowResultListModel->lineCount(), w.TreeIndent1->nodeCount(),
                static_cast<double>(u.ru_maxrss) / 1024.0);
    return ok ? 0 : 1;
}
