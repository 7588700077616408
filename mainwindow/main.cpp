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
#include <QApplication>
#include <QFileInfo>
#include <QTimer>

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
    const QStringList args = QApplication::arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--expand"))
            expand = true;
        else if (args[i] == QLatin1String("--about"))
            about = true;
        else if (i + 1 == args.size())
            break;
        else if (args[i] == QLatin1String("--open"))
            openFile = args[++i];
        else if (args[i] == QLatin1String("--tab"))
            tab = args[++i].toInt();
    }

    TZezoravaZadaForm ZezoravaZadaForm;
    ZezoravaZadaForm.show();
    if (!openFile.isEmpty() || tab >= 0 || expand || about) {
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
        });
    }
    return app.exec();
}
