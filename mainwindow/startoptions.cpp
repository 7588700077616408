/*
 * Parses the program's command-line arguments into a StartOptions value, then carries that value
 * out on a main window that is already shown. parseStartOptions reads the arguments once, left to
 * right, and stops at the first error. It checks that --quit-after-load has a file to load only
 * after the loop. applyStartOptions first sends failure reports to the standard error when the
 * program is to quit, then loads the page and runs the other options in a fixed order. openPage
 * wraps the form's messageBox for one load, so that any box shown during it counts as a refusal.
 */
#include "startoptions.h"

#include <QFileInfo>
#include <cstdio>

#include "common/qt/qtext.h"
#include "zezoravazadaform.h"

const char *const kStartUsage =
    "usage: nestview [FILE] [--open FILE [--quit-after-load]] [--tab N] [--expand] [--about]\n"
    "                [--line-analysis] [--add-tag NAME]\n";

StartOptions parseStartOptions(const QStringList &arguments)
{
    StartOptions o;
    // The loop ends at the first error, so later arguments are never looked at; hasValue tells the
    // value-taking options whether an argument follows.
    for (int i = 0; i < arguments.size() && o.error.isEmpty(); ++i) {
        const QString &a = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        if (a == QLatin1String("--expand")) {
            o.expand = true;
        } else if (a == QLatin1String("--about")) {
            o.about = true;
        } else if (a == QLatin1String("--quit-after-load")) {
            o.quitAfterLoad = true;
        } else if (a == QLatin1String("--line-analysis")) {
            o.lineAnalysis = true;
        } else if (a == QLatin1String("--add-tag") && hasValue) {
            o.addTag = arguments[++i];
        } else if (a == QLatin1String("--open") && hasValue) {
            // Only the first file named is kept: in "a.htm --open b.htm", a.htm is opened and
            // b.htm is skipped, though i still steps past it.
            if (o.openFile.isEmpty())
                o.openFile = arguments[i + 1];
            ++i;
        } else if (a == QLatin1String("--tab") && hasValue) {
            bool isNumber = false;
            // For a non-number such as "x", toInt clears isNumber and gives 0; "5" parses but is
            // out of range; either sets the error and ends the loop.
            o.tab = arguments[++i].toInt(&isNumber);
            if (!isNumber || o.tab < 0 || o.tab > 4)
                o.error = QStringLiteral("--tab takes a number from 0 to 4");
        } else if (a == QLatin1String("--open") || a == QLatin1String("--tab") || a == QLatin1String("--add-tag")) {
            // Reached only when no argument follows, since the branches above took these options
            // when one did: a trailing "--tab" gives "--tab needs a value".
            o.error = a + QStringLiteral(" needs a value");
        } else if (!a.startsWith(QLatin1String("--"))) {
            // Any argument not starting with "--" is taken as a path, so a single "-x" counts as a
            // file.
            if (o.openFile.isEmpty())
                o.openFile = a; // the plain path of "open with"
        } else {
            o.error = QStringLiteral("unknown option ") + a;
        }
    }
    // Checked after the loop because --open may follow --quit-after-load.
    if (o.error.isEmpty() && o.quitAfterLoad && o.openFile.isEmpty())
        o.error = QStringLiteral("--quit-after-load needs --open FILE");
    return o;
}

namespace {

// Loads the page of --open as a double-click on it would; false when the
// load failed or was refused.
bool openPage(TZezoravaZadaForm &form, const QString &path)
{
    bool refused = false;
    const auto shownBox = form.messageBox;
    // The wrapper still shows each box but marks the load refused; the previous messageBox is put
    // back once the guarded load returns.
    form.messageBox = [&](QMessageBox::Icon icon, const QString &caption, const QString &text) {
        refused = true;
        shownBox(icon, caption, text);
    };
    const bool ran = common::guarded(&form, [&] { form.openDocument(path); });
    form.messageBox = shownBox;
    // A load can show no box and still leave no result, so FixedResult is checked as well.
    return ran && !refused && form.FixedResult != nullptr;
}

} // namespace

bool applyStartOptions(TZezoravaZadaForm &form, const StartOptions &options)
{
    if (options.quitAfterLoad) {
        // Failures go to the standard error: nothing waits for a click.
        auto toStderr = [](const QString &caption, const QString &text) {
            std::fprintf(stderr, "nestview: %s: %s\n", caption.toLocal8Bit().constData(),
                         text.toLocal8Bit().constData());
        };
        common::setFailureSink([toStderr](QWidget *, const QString &caption, const QString &text) {
            toStderr(caption, text);
        });
        form.messageBox = [toStderr](QMessageBox::Icon, const QString &caption, const QString &text) {
            toStderr(caption, text);
        };
    }
    // No file counts as loaded; the later options run even after a failed load.
    const bool loaded = options.openFile.isEmpty() || openPage(form, options.openFile);
    if (options.expand)
        form.ExpandBtnClick();
    // A tab past the page control's last tab is ignored.
    if (options.tab >= 0 && options.tab < form.PageControl1->count())
        form.PageControl1->setCurrentIndex(options.tab);
    if (options.about)
        common::guarded(&form, [&] { form.about1Click(); });
    if (options.lineAnalysis)
        common::guarded(&form, [&] { form.TagCheckClick(); });
    if (!options.addTag.isEmpty()) {
        // The tag is added as the user would do it: open the add panel, filter the name through
        // AddTagKeyPress (angle brackets dropped, a-z raised), then press Enter.
        form.AddIgnoreTagClick();
        form.AddTag->setText(TZezoravaZadaForm::AddTagKeyPress(options.addTag));
        common::guarded(&form, [&] { form.AddTagKeyDown(Qt::Key_Return); });
    }
    return loaded;
}
