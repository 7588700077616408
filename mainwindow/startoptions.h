#pragma once
// nestview's start options, for screenshots, demonstrations and timing:
//
//   nestview [FILE] [--open FILE [--quit-after-load]] [--tab N] [--expand] [--about]
//            [--line-analysis] [--add-tag NAME]
//
// FILE, --open FILE  enters FILE's folder, selects FILE in the file list and
//                    loads it at start, as a double-click on it would (a file
//                    manager's "open with" passes the plain path; the first
//                    file named counts).
// --quit-after-load  then ends the program as soon as the tree is finished:
//                    exit status 0, or 2 when the load failed (the failure
//                    is written to the standard error instead of a box).
// --tab N            then shows tab N (0 ファイル選択, 1 動作環境, 2 source,
//                    3 indented lines, 4 tree).
// --expand           then expands the whole tree (as "全展開").
// --about            then opens the About box (as "ﾊﾞｰｼﾞｮﾝ情報").
// --line-analysis    then runs "行分析表示" and waits until pairscan ends.
// --add-tag NAME     then adds NAME to the excluded tags, as if typed into the
//                    add field and ended with Enter.
// With --quit-after-load the program ends after all of these.
#include <QString>
#include <QStringList>

class TZezoravaZadaForm;

struct StartOptions {
    QString openFile;
    bool quitAfterLoad = false;
    int tab = -1;
    bool expand = false;
    bool about = false;
    bool lineAnalysis = false;
    QString addTag;
    QString error; // what was wrong with the command line; empty when all is well

    bool any() const
    {
        return !openFile.isEmpty() || tab >= 0 || expand || about || lineAnalysis || !addTag.isEmpty();
    }
};

extern const char *const kStartUsage;

// `arguments`: the program's arguments after its name.
StartOptions parseStartOptions(const QStringList &arguments);

// Carries out the options on a shown window. Returns false when the page
// of --open could not be loaded.
bool applyStartOptions(TZezoravaZadaForm &form, const StartOptions &options);
