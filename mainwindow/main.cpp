// nestview: shows how a page's elements nest, as indented lines and as a tree.
//
//   nestview [--open FILE] [--tab N]
//
// --open FILE  enters FILE's folder, selects FILE in the file list and loads
//              it at start, as a double-click on it would.
// --tab N      then shows tab N (0 ファイル選択, 1 動作環境, 2 source,
//              3 indented lines, 4 tree).
// --expand     then expands the whole tree (as "全展開").
// --about      then opens the About box (as "ﾊﾞｰｼﾞｮﾝ情報").
// --line-analysis  then runs "行分析表示" and waits for pairscan.
// --add-tag NAME   then adds NAME to the excluded tags, as typed into the
//                  add field and ended with Enter.
// --quit       then closes the window (the settings and the list are saved as
//              at any exit); failures go to standard error instead of boxes.
#include <QApplication>
#include <QFileInfo>
#include <QTimer>
#include <cstdio>

#include "common/hugepages.h"
#include "common/qt/qtext.h"
#include "startup.h"
#include "zezoravazadaform.h"

int main(int argc, char *argv[])
{
    common::restartWithHugePages(argv);
    QApplication app(argc, argv);
    startup::setUpApplication(app);

    QString openFile;
    int tab = -1;
    bool expand = false;
    bool about = false;
    bool lineAnalysis = false;
    bool quit = false;
    QString addTag;
    const QStringList args = QApplication::arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--expand"))
            expand = true;
        else if (args[i] == QLatin1String("--about"))
            about = true;
        else if (args[i] == QLatin1String("--line-analysis"))
            lineAnalysis = true;
        else if (args[i] == QLatin1String("--quit"))
            quit = true;
        else if (i + 1 == args.size())
            break;
        else if (args[i] == QLatin1String("--open"))
            openFile = args[++i];
        else if (args[i] == QLatin1String("--tab"))
            tab = args[++i].toInt();
        else if (args[i] == QLatin1String("--add-tag"))
            addTag = args[++i];
    }
    if (quit) {
        common::setFailureSink([](QWidget *, const QString &caption, const QString &text) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(caption), qPrintable(text));
        });
    }

    TZezoravaZadaForm ZezoravaZadaForm;
    ZezoravaZadaForm.show();
    if (!openFile.isEmpty() || tab >= 0 || expand || about || lineAnalysis || !addTag.isEmpty() || quit) {
        QTimer::singleShot(0, &ZezoravaZadaForm, [&] {
            auto &form = ZezoravaZadaForm;
            if (!openFile.isEmpty()) {
                const QFileInfo file(openFile);
                if (common::guarded(&form, [&] { form.DirectoryListBox1->setDirectory(file.absolutePath()); })) {
                    form.FileListBox1->selectFile(file.fileName());
                    common::guarded(&form, [&] { form.FileListBox1DblClick(); });
                }
            }
            if (expand)
                form.ExpandBtnClick();
            if (tab >= 0 && tab < form.PageControl1->count())
                form.PageControl1->setCurrentIndex(tab);
            if (about)
                common::guarded(&form, [&] { form.about1Click(); });
            if (lineAnalysis)
                common::guarded(&form, [&] { form.TagCheckClick(); });
            if (!addTag.isEmpty()) {
                form.AddIgnoreTagClick();
                form.AddTag->setText(TZezoravaZadaForm::AddTagKeyPress(addTag));
                common::guarded(&form, [&] { form.AddTagKeyDown(Qt::Key_Return); });
            }
            if (quit)
                form.close();
        });
    }
    return app.exec();
}
