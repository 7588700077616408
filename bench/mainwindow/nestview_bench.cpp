// nestview_bench: loads generated pages through the file list's
// double-click, offscreen, and prints the time until the tree is finished
// and the peak memory; then expands and collapses a tree of 1M nodes and
// finds its last node from the top.
//
//   nestview_bench [MEGABYTES|FILE...]  (default: 10 100); a number makes a
//                                    generated page of that size, a FILE is
//                                    loaded from its folder (bench/make_page.sh
//                                    makes real ones)
//   nestview_bench --tree NODES [DEPTH]  only the expand/collapse figures, for
//                                    a tree of elements nested DEPTH deep
//                                    (default 6; 0: one chain of unclosed tags)
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <string>
#include <sys/resource.h>

#include "common/fileio.h"
#include "common/hugepages.h"
#include "common/qt/find.h"
#include "common/qt/qtext.h"
#include "common/sjiscodec.h"
#include "mainwindow/startup.h"
#include "mainwindow/zezoravazadaform.h"

namespace {

double peakMegabytes()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

// A page of about `bytes` bytes of Shift-JIS HTML with Japanese text,
// tables, lists, void elements and PRE blocks.
std::string makePage(std::size_t bytes)
{
    const std::string block = common::utf8ToSjis(
        "<div class=\"section\">\n<h2>第3章 システムの初期化</h2>\n"
        "<p>この章ではシステムの起動と初期化について説明します。<br>ブートローダーが"
        "カーネルを読み込み、<em>init</em> が各サービスを起動します。</p>\n"
        "<table summary=\"一覧\"><tr><th>段階</th><th>内容</th></tr>\n"
        "<tr><td>1</td><td>BIOS/UEFI</td></tr><tr><td>2</td><td>ブートローダー</td></tr></table>\n"
        "<ul><li>項目その一</li><li>項目その二 <img src=\"a.png\" alt=\"図\"></li></ul>\n"
        "<pre>\n  $ systemctl status\n  ● 稼働中\n</pre>\n</div>\n");
    std::string page = "<html>\n<head><title>bench</title></head>\n<body>\n";
    page.reserve(bytes + block.size() + 64);
    while (page.size() + 20 < bytes)
        page += block;
    page += "</body>\n</html>\n";
    return page;
}

// Loads `path` (in `folder`) through the double-click and prints the time
// to the finished tree and until the source view holds the whole text.
void benchFile(TZezoravaZadaForm &w, const QString &folder, const std::string &name)
{
    QFile::remove(folder + QStringLiteral("/runlog.log"));
    w.DirectoryListBox1->setDirectory(folder);
    w.FileListBox1->selectFile(QString::fromStdString(name));

    QElapsedTimer clock;
    clock.start();
    const bool ok = common::guarded(&w, [&] { w.FileListBox1DblClick(); });
    QApplication::processEvents(); // the first paint of the finished views
    const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    const double peakAtTree = peakMegabytes();
    // The source view's fill goes on from the event loop; the longest pause
    // of the loop meanwhile says how responsive the window stays.
    QElapsedTimer tick;
    tick.start();
    qint64 longestPause = 0;
    while (!w.Memo1Fill->done()) {
        QApplication::processEvents();
        longestPause = std::max(longestPause, tick.restart());
    }
    const double filled = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    std::printf("%6.1f MB page: %s, %.2f s to the finished tree (%zu lines, %zu nodes, trace %.0f MB), peak %.0f MB;\n"
                "              source view whole after %.2f s (longest pause %lld ms), peak %.0f MB\n",
                static_cast<double>(QFileInfo(folder + u'/' + QString::fromStdString(name)).size()) / (1 << 20),
                ok ? "shown" : "FAILED", seconds, w.ShowResultListModel->lineCount(), w.TreeIndent1->nodeCount(),
                static_cast<double>(QFileInfo(folder + QStringLiteral("/runlog.log")).size()) / (1 << 20),
                peakAtTree, filled, static_cast<long long>(longestPause), peakMegabytes());
    std::fflush(stdout);
    QFile::remove(folder + QStringLiteral("/runlog.log"));
}

void benchPage(TZezoravaZadaForm &w, const QString &folder, std::size_t megabytes)
{
    const std::string name = "page" + std::to_string(megabytes) + "mb.htm";
    const std::string path = folder.toStdString() + "/" + name;
    common::writeFileAtomic(path, makePage(megabytes << 20));
    benchFile(w, folder, name);
    QFile::remove(QString::fromStdString(path));
}

void benchTree(TZezoravaZadaForm &w, std::size_t nodes, std::size_t depth)
{
    // Indented lines as the pass writes them for a page whose elements
    // nest `depth` levels deep, over and over; with depth 0 every line is
    // indented deeper than the one before (unclosed tags), one chain.
    std::vector<std::string> lines;
    lines.reserve(nodes);
    if (depth == 0) {
        for (std::size_t i = 0; i < nodes; ++i)
            lines.push_back(std::string(2 * i % 400, ' ') + "<p>" + std::to_string(i));
    } else {
        lines.push_back("<html>");
        while (lines.size() + 2 * depth < nodes) {
            for (std::size_t d = 1; d <= depth; ++d)
                lines.push_back(std::string(2 * d, ' ') + "<div>" + std::to_string(lines.size()));
            for (std::size_t d = depth; d >= 1; --d)
                lines.push_back(std::string(2 * (d - 1), ' ') + "</div>");
        }
    }
    w.PageControl1->setCurrentWidget(w.TabStructure);
    QElapsedTimer clock;
    clock.start();
    w.TreeIndent1->LoadIndentedLines(lines);
    QApplication::processEvents();
    std::printf("tree of %zu nodes: built and shown in %.2f s\n", w.TreeIndent1->nodeCount(),
                static_cast<double>(clock.nsecsElapsed()) / 1e9);
    clock.restart();
    w.ExpandBtnClick();
    w.TreeIndent1->viewport()->repaint();
    QApplication::processEvents();
    std::printf("  expand all:   %.2f s\n", static_cast<double>(clock.nsecsElapsed()) / 1e9);
    clock.restart();
    w.TreeIndent1->scrollToBottom();
    w.TreeIndent1->viewport()->repaint();
    QApplication::processEvents();
    std::printf("  scroll to the end: %.2f s\n", static_cast<double>(clock.nsecsElapsed()) / 1e9);
    clock.restart();
    w.CollapseBtnClick();
    w.TreeIndent1->viewport()->repaint();
    QApplication::processEvents();
    std::printf("  collapse all: %.2f s\n", static_cast<double>(clock.nsecsElapsed()) / 1e9);
    // Find (Ctrl+F) the last opening line from the top, all collapsed: every
    // node is looked at, and the hit's parents are opened.
    std::string last;
    for (auto it = lines.rbegin(); it != lines.rend() && last.empty(); ++it)
        if (it->find("</") == std::string::npos)
            last = *it;
    w.TreeIndent1->setCurrentIndex(w.TreeIndent1->model()->index(0, 0));
    w.TreeFind->edit()->setText(QString::fromStdString(last).trimmed());
    clock.restart();
    const bool found = w.TreeFind->findNext();
    w.TreeIndent1->viewport()->repaint();
    QApplication::processEvents();
    std::printf("  find the last node from the top: %.2f s%s\n", static_cast<double>(clock.nsecsElapsed()) / 1e9,
                found ? "" : " (not found)");
    std::printf("  peak %.0f MB\n", peakMegabytes());
}

} // namespace

int main(int argc, char **argv)
{
    common::restartWithHugePages(argv); // as nestview itself does
    startup::useOffscreenWithoutDisplay();
    QApplication app(argc, argv);
    startup::setUpApplication(app);

    QTemporaryDir tmp;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, tmp.filePath(QStringLiteral("settings")));
    QDir(tmp.path()).mkpath(QStringLiteral("prog"));
    QDir(tmp.path()).mkpath(QStringLiteral("docs"));
    common::writeFileAtomic(tmp.filePath(QStringLiteral("prog/ignore.trm")).toStdString(), "BR\r\nIMG\r\n");
    common::setFailureSink([](QWidget *, const QString &, const QString &text) {
        std::fprintf(stderr, "failure: %s\n", text.toUtf8().constData());
    });

    TZezoravaZadaForm w(nullptr, tmp.filePath(QStringLiteral("prog/nestview")));
    w.show();
    QApplication::processEvents();

    const QStringList args = QApplication::arguments();
    if (args.size() >= 3 && args[1] == QLatin1String("--tree")) {
        benchTree(w, args[2].toULongLong(), args.size() >= 4 ? args[3].toULongLong() : 6);
        return 0;
    }
    QStringList pages = args.mid(1);
    if (pages.isEmpty())
        pages = {QStringLiteral("10"), QStringLiteral("100")};
    std::printf("converting load %s\n", w.isShiftJis->isChecked() ? "on" : "off");
    for (const QString &page : pages) {
        bool isNumber = false;
        const std::size_t mb = page.toULongLong(&isNumber);
        if (isNumber) {
            benchPage(w, tmp.filePath(QStringLiteral("docs")), mb);
        } else {
            // A page of one's own, loaded in its own folder; the trace lands there.
            const QFileInfo file(page);
            benchFile(w, file.absolutePath(), file.fileName().toStdString());
        }
    }
    return 0;
}
