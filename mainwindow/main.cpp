// nestview: shows how a page's elements nest, as indented lines and as a tree.
//
//   nestview [FILE] [--open FILE] [--tab N] [--expand] [--about]
//
// FILE, --open FILE
//              enters FILE's folder, selects FILE in the file list and loads
//              it at start, as a double-click on it would (a file manager's
//              "open with" passes the plain path).
// --tab N      then shows tab N (0 ファイル選択, 1 動作環境, 2 source,
//              3 indented lines, 4 tree).
// --expand     then expands the whole tree (as "全展開").
// --about      then opens the About box (as "ﾊﾞｰｼﾞｮﾝ情報").
#include <QApplication>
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

    const startup::StartOptions options = startup::parseStartOptions(QApplication::arguments());

    TZezoravaZadaForm ZezoravaZadaForm;
    ZezoravaZadaForm.show();
    if (!options.openFile.isEmpty() || options.tab >= 0 || options.expand || options.about) {
        QTimer::singleShot(0, &ZezoravaZadaForm, [&] {
            auto &form = ZezoravaZadaForm;
            if (!options.openFile.isEmpty())
                common::guarded(&form, [&] { form.openDocument(options.openFile); });
            if (options.expand)
                form.ExpandBtnClick();
            if (options.tab >= 0 && options.tab < form.PageControl1->count())
                form.PageControl1->setCurrentIndex(options.tab);
            if (options.about)
                common::guarded(&form, [&] { form.about1Click(); });
        });
    }
    return app.exec();
}
