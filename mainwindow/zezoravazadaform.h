#pragma once
// TZezoravaZadaForm: the main window of nestview. It hosts the file browser
// from which documents are loaded, the settings tab with the excluded-tag
// list, the three result tabs (source, indented lines, tree) and the
// commands on the result (saving, the line-analysis launch).
//
// Where its parts live: the construction of the window, one function per
// tab, in formbuild.cpp (on the helpers of layout.h); the stored settings in
// settings.h; the pass's progress and trace in passprogress.h; the source
// view's filling in sourcefill.h; the handlers in zezoravazadaform.cpp. The road of one document: FileListBox1DblClick
// loads the file into the source view, StructuringDo runs the pass
// (engine/structuring.h) and hands its result to the indented-lines view
// (resultlist.h) and the tree (treeindent.h).
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "aboutbox.h"
#include "common/programfiles.h"
#include "common/qt/commonutil.h"
#include "engine/document.h"
#include "engine/ignorelist.h"
#include "engine/structuring.h"
#include "filebrowser.h"
#include "masksetform.h"
#include "resultlist.h"
#include "sourcefill.h"
#include "treeindent.h"

namespace common {
class FindBar;
}

class TZezoravaZadaForm : public QMainWindow {
    Q_OBJECT
public:
    // `programFile` is the running program file (the program folder, the
    // settings' name and the help file follow from it); empty means the
    // real one. Construction runs FormCreate, destruction FormDestroy.
    explicit TZezoravaZadaForm(QWidget *parent = nullptr, const QString &programFile = {});
    ~TZezoravaZadaForm() override;

    // ---- controls (named as in the window's layout)
    QTabWidget *PageControl1;
    QWidget *TabSelect, *TabEnv, *TabOriginal, *TabIndented, *TabStructure;
    TDriveComboBox *DriveComboBox1;
    TDirectoryListBox *DirectoryListBox1;
    TFileListBox *FileListBox1;
    QLabel *Label1;
    QListWidget *IgnoreTags;
    QCheckBox *isShiftJis;
    QPlainTextEdit *Memo1;
    SourceFill *Memo1Fill; // fills Memo1 with the loaded text in pieces
    QListView *ShowResultList;
    ResultListModel *ShowResultListModel;
    TTreeIndent *TreeIndent1;
    QPushButton *ExpandBtn, *CollapseBtn, *BrowserBtn;
    QProgressBar *ProgressBar1;
    QStatusBar *StatusBar1;
    QLabel *StatusText; // the status bar's one text field
    QFrame *IgnoreAddPanel;
    QLabel *Label2;
    QLineEdit *AddTag;
    QMenu *SaveStructure;
    QAction *Save1, *TagCheck;
    QMenu *PopupMenu1;
    QAction *AddIgnoreTag, *DelIgnoreTag;
    QFileDialog *SaveDialog1;
    TCommonUtil *CommonUtil1;
    QMenu *Help1;
    QAction *Contents1, *about1, *Exit1;
    TMaskSetForm *MaskSetForm;
    TAboutBox *AboutBox;
    // Ctrl+F in the indented lines and in the tree (opening.cpp).
    common::FindBar *ShowResultFind;
    common::FindBar *TreeFind;

    // ---- data behind the controls
    std::string Memo1Bytes; // the loaded text (Shift-JIS) that the pass reads
    // The last pass's result, as the indented-lines view shows it; saving
    // and the launch use it. Null when the views are empty.
    std::shared_ptr<const engine::StructureResult> FixedResult;
    engine::IgnoreList IgnoreTagList;               // the entries of IgnoreTags
    QString BracketedName;
    QString ProgramFile;
    QString ProgramFolder; // with a trailing separator
    // Where the excluded-tag list and the hand-over file go when this user
    // may not write the program folder.
    common::ProgramFiles Files;

    // ---- handlers
    void FormCreate();
    void FormDestroy();
    void RegRead();
    void RegWrite();
    void FileListBox1DblClick();
    void StructuringDo();
    void FileListBox1MouseDown(Qt::MouseButton button);
    void ExpandBtnClick();
    void CollapseBtnClick();
    void BrowserBtnClick();
    void Contents1Click();
    void about1Click();
    void Exit1Click();
    void TreeIndent1DblClick();
    void Save1Click();
    void TagCheckClick();
    void AddIgnoreTagClick();
    // Returns true when the key is taken (Enter, Escape).
    bool AddTagKeyDown(int key);
    static QString AddTagKeyPress(const QString &typed);
    void DelIgnoreTagClick();
    void IgnoreTagsKeyDown(int key);

    // Opens a document from outside (the command line, a file dropped on
    // the window) as a double-click on it would: the browser moves to its
    // folder, selects it and loads it. Throws common::FileError when its
    // folder cannot be entered.
    void openDocument(const QString &path);

    // The excluded-tag list file that is read: the program folder's, or the
    // user's own copy when the program folder is not theirs to write.
    QString ignoreFilePath() const { return QFile::decodeName(Files.ignoreListToRead().c_str()); }
    // The trace file of the pass: runlog.log in the process's current
    // folder, which is the folder the folder list shows.
    static std::string traceFilePath();
    QString helpFilePath() const;
    QString statusText() const { return StatusText->text(); }
    void setStatusText(const QString &text);

    // ---- the outside world, replaceable by tests
    // A command's own message box (caption, text, icon; OK button).
    std::function<void(QMessageBox::Icon, const QString &caption, const QString &text)> messageBox;
    // Runs SaveDialog1; the chosen path, or empty when cancelled.
    std::function<QString()> chooseSavePath;
    // Starts a program and waits for it (CommonUtil1->RunAndWait).
    std::function<void(const QString &commandLine)> runAndWait;
    // The shell's open verb.
    std::function<void(const QString &path)> shellOpen;

    // The command line of the line-analysis launch for a hand-over file.
    QString lineAnalysisCommand(const QString &handOverPath) const;
    // The caption with the program file's version number.
    QString captionWithVersion() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // ---- construction (formbuild.cpp)
    void buildWindow();
    void buildSelectTab(QSize sheet);
    void buildEnvTab(QSize sheet);
    void buildOriginalTab();
    void buildIndentedTab();
    void buildStructureTab(QSize sheet);
    void buildIgnoreAddPanel(QWidget *client);
    void buildSaveDialog();
    void buildMenus();
    void buildOpening(); // opening.cpp: drops, the keyboard's Enter, find

    // ---- steps of the handlers
    engine::LoadedDocument readDocument(const QString &path);
    bool refusedByTextCheck(const engine::LoadedDocument &doc, const QString &path);
    static void throwLoadFailure(const engine::LoadedDocument &doc);
    void showDocumentName(const QString &path);
    void showIgnoreTags(int selectRow);
    // Writes the excluded-tag list unless it is the list last read or written.
    void saveIgnoreTags();
    void emptyResultViews();
    bool destroyed_ = false;
    std::optional<std::string> storedIgnoreTags_; // the list's file bytes as last read or written
};
