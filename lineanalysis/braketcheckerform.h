#pragma once
// TBraketCheckerForm: pairscan's one window. It loads an indented text,
// shows it line by line in a grid and marks the lines whose closing tag has
// no opening partner on the same indentation (親は？) and those whose opening
// tag has no closing partner (子は？).
#include <QStringList>
#include <QWidget>

#include <string>
#include <vector>

#include "lineanalysis/gridwidgets.h"
#include "lineanalysis/pairgridmodel.h"

class QAction;
class QFileDialog;
class QKeyEvent;
class QLabel;
class QMenu;
class TCommonUtil;
namespace common {
class FindBar;
}

class TBraketCheckerForm : public QWidget {
    Q_OBJECT
public:
    // `arguments` are the program's arguments after its name; the first one
    // names the file to analyse. `programFolder` holds ignore.trm (the
    // folder of the running program when empty).
    explicit TBraketCheckerForm(const QStringList &arguments, const QString &programFolder = {}, QWidget *parent = nullptr);
    ~TBraketCheckerForm() override;

    // Loads and checks a file (a full path or one relative to the current
    // folder). A missing file changes nothing; a file that cannot be read
    // throws common::FileError and changes nothing either.
    void SourceLoader(const QString &FileName);

    // Handlers.
    void FormCreate();
    void FormActivate();
    void SpecifyReadFileClick();
    void SpinEdit1Change();
    void StringGrid1KeyDown();
    void StringGrid1KeyPress();
    void StringGrid1MouseUp();
    // The next (previous) marked line after (before) the grid's current
    // row, wrapping round; nothing happens when no line is marked.
    void NextMarkClick();
    void PreviousMarkClick();
    // F3 and Shift+F3: the next (previous) hit while the find bar is open,
    // else the next (previous) marked line.
    void F3Key(bool back);

    // The grid's current row (1 for the first data row; 0 when no cell is
    // current).
    int gridRow() const;
    // The number of grid rows, the heading row included.
    int gridRowCount() const;
    // The number of marked lines of the loaded file.
    int markCount() const { return static_cast<int>(markedRows_.size()); }

    lineanalysis::StringGridView *StringGrid1 = nullptr;
    lineanalysis::PairGridModel *gridModel = nullptr;
    QLabel *Totalcount = nullptr;
    lineanalysis::SpinEditBox *SpinEdit1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *MarkCount = nullptr;
    common::FindBar *findBar = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *SpecifyReadFile = nullptr;
    QAction *NextMark = nullptr;
    QAction *PreviousMark = nullptr;
    QFileDialog *OpenDialog1 = nullptr;
    TCommonUtil *CommonUtil1 = nullptr;
    lineanalysis::LineList ListBox1;
    std::vector<std::string> ignorelist;

protected:
    bool event(QEvent *event) override;

private:
    void runStartSteps();
    void moveGridTo(int row);
    void goToRow(int row);
    void fitLineNumbers();
    void followGrid();

    QStringList arguments_;
    QString programFolder_;
    bool activated_ = false;
    std::vector<int> markedRows_; // grid rows (1 = the first line), ascending
};
