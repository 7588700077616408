// Prints how long the line-analysis window takes to load and check a
// generated indented text, to show its last line, to go to the next marked
// line and to find a text that no line holds (a search of every line).
// Usage: pairscan_load [LINES]   (default 1000000)
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <string>

#include "common/fileio.h"
#include "common/qt/find.h"
#include "lineanalysis/braketcheckerform.h"

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const long lines = argc > 1 ? std::atol(argv[1]) : 1000000;

    QTemporaryDir dir;
    const std::string path = QFile::encodeName(dir.filePath(QStringLiteral("big.htm"))).toStdString();
    std::string text;
    for (long i = 0; i < lines; ++i) {
        const int depth = static_cast<int>(i % 40);
        text += std::string(static_cast<std::size_t>(2 * depth), ' ');
        text += (i % 3 == 0) ? "<div class=\"x\">\r\n" : (i % 3 == 1) ? "\x93\xfa\x96\x7b\x8c\xea text\r\n" : "</div>\r\n";
    }
    common::writeFileAtomic(path, text);

    TBraketCheckerForm form({}, dir.path());
    form.show();
    QApplication::processEvents();
    QElapsedTimer t;
    t.start();
    form.SourceLoader(QString::fromStdString(path));
    const double load = static_cast<double>(t.nsecsElapsed()) / 1e9;
    t.restart();
    form.SpinEdit1->setValue(form.SpinEdit1->maximum());
    QApplication::processEvents();
    const double jump = static_cast<double>(t.nsecsElapsed()) / 1e9;
    form.SpinEdit1->setValue(1);
    t.restart();
    form.NextMarkClick();
    const double mark = static_cast<double>(t.nsecsElapsed()) / 1e9;
    t.restart();
    const QModelIndex none = common::findInModel(*form.gridModel, form.StringGrid1->currentIndex(),
                                                 QStringLiteral("見つからない"), true, 3);
    const double find = static_cast<double>(t.nsecsElapsed()) / 1e9;
    std::printf("lines:                %ld (%.1f MB)\n", lines, static_cast<double>(text.size()) / 1e6);
    std::printf("load and check:       %.3f s\n", load);
    std::printf("move to last line:    %.3f s\n", jump);
    std::printf("next marked line:     %.6f s (%d marked)\n", mark, form.markCount());
    std::printf("find, no line holds:  %.3f s%s\n", find, none.isValid() ? " (found?)" : "");
    return 0;
}
