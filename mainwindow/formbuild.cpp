// The construction of nestview's main window: the frame (tabs, progress bar,
// status bar), then one function per tab sheet, the add panel of the
// excluded-tag list, the save dialog and the menus. Positions and sizes are
// those of the window's design; handlers are connected here and live in
// zezoravazadaform.cpp.
#include <QDir>
#include <QMenuBar>
#include <QStyle>
#include <QTabBar>
#include <QVBoxLayout>

#include "common/qt/qtext.h"
#include "layout.h"
#include "startup.h"
#include "zezoravazadaform.h"

using layout::Anchors;
using layout::setBackground;
using layout::windowsFont;

// The frame comes first because every tab builder adds its page to PageControl1; the tabs appear
// in the order the builders are called below.
void TZezoravaZadaForm::buildWindow()
{
    common::mapWindowsFonts();
    setWindowTitle(QString::fromUtf8(startup::kTitle));
    setFont(windowsFont("ＭＳ Ｐゴシック", 12));
    move(192, 114);

    // The central widget holds the tabs and the progress bar in one column; the status bar belongs
    // to the main window itself.
    auto *client = new QWidget(this);
    setCentralWidget(client);
    auto *column = new QVBoxLayout(client);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(7);

    PageControl1 = new QTabWidget(client);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // Narrow tabs, so that the five of them fit the window with a document's
    // name in three captions; scroll arrows appear only for very long names.
    PageControl1->tabBar()->setStyleSheet(QStringLiteral(
        "QTabBar::tab { padding: 3px 6px; margin-right: 1px; border: 1px solid #b0b0b0; border-bottom: none;"
        " border-top-left-radius: 3px; border-top-right-radius: 3px; background: #e4e4e4; }"
        "QTabBar::tab:selected { background: #ffffff; margin-top: 0px; }"
        "QTabBar::tab:!selected { margin-top: 2px; }"));
    // Stretch 1: the tabs take all the height that the fixed-height progress bar and the 8-pixel
    // spacing leave.
    column->addWidget(PageControl1, 1);
    ProgressBar1 = new QProgressBar(client);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setFixedHeight(9);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    column->addWidget(ProgressBar1);
    column->addSpacing(8);

    // A fixed 23-pixel bar with a size grip; StatusText takes its whole width through the stretch
    // of 1.
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setSizeGripEnabled(true);
    StatusBar1->setFixedHeight(23);
    StatusText = new QLabel(StatusBar1);
    StatusBar1->addWidget(StatusText, 1);
    setStatusBar(StatusBar1);

    const QSize sheet(634, 345); // a tab sheet at the design size
    buildSelectTab(sheet);
    buildEnvTab(sheet);
    // These two tabs fill their pages through layouts, so they need no design size.
    buildOriginalTab();
    buildIndentedTab();
    buildStructureTab(sheet);
    buildIgnoreAddPanel(client);
    buildSaveDialog();

    // The design size (650 x 473 outside): 642 x 427 of client area below the menu.
    resize(642, 427 + menuBar()->sizeHint().height());
}

// ファイル選択: the drive chooser, folder list and file list, chained.
void TZezoravaZadaForm::buildSelectTab(QSize sheet)
{
    // Created without a parent; addTab gives the page to the tab widget.
    TabSelect = new QWidget;
    PageControl1->addTab(TabSelect, QStringLiteral("ファイル選択"));
    auto *anchors = new Anchors(TabSelect, sheet);
    DriveComboBox1 = new TDriveComboBox(TabSelect);
    DirectoryListBox1 = new TDirectoryListBox(TabSelect);
    FileListBox1 = new TFileListBox(TabSelect);
    FileListBox1->setObjectName(QStringLiteral("FileListBox1"));
    FileListBox1->setToolTip(QStringLiteral("右ボタンを押すと、表示する拡張子を変更できます"));
    anchors->place(DriveComboBox1, {0, 8, 273, 22}, Anchors::Left | Anchors::Top);
    anchors->place(DirectoryListBox1, {0, 32, 273, 285}, Anchors::Left | Anchors::Top | Anchors::Bottom);
    anchors->place(FileListBox1, {280, 8, 345, 325}, Anchors::All);
    // The controls are linked both ways before the first setDirectory, so that call already
    // reaches the combo and the file list.
    DriveComboBox1->setDirList(DirectoryListBox1);
    DirectoryListBox1->setDriveCombo(DriveComboBox1);
    DirectoryListBox1->setFileList(FileListBox1);
    // Starts in the process's current folder, which fills the folder and file lists at once.
    common::guarded(this, [this] { DirectoryListBox1->setDirectory(QDir::currentPath()); });
    connect(FileListBox1, &TFileListBox::dblClick, this,
            [this] { common::guarded(this, [this] { FileListBox1DblClick(); }); });
    // Only the button is passed on; the modifiers and position that mouseDown carries are dropped.
    connect(FileListBox1, &TFileListBox::mouseDown, this, [this](Qt::MouseButton b, Qt::KeyboardModifiers, QPoint) {
        common::guarded(this, [this, b] { FileListBox1MouseDown(b); });
    });
}

// 動作環境: the excluded-tag list and the Shift-JIS switch.
void TZezoravaZadaForm::buildEnvTab(QSize sheet)
{
    TabEnv = new QWidget;
    PageControl1->addTab(TabEnv, QStringLiteral("動作環境"));
    auto *anchors = new Anchors(TabEnv, sheet);
    Label1 = new QLabel(QStringLiteral("構造化除外タグ"), TabEnv);
    anchors->place(Label1, {8, 8, 200, 14}, Anchors::Left | Anchors::Top);
    IgnoreTags = new QListWidget(TabEnv);
    IgnoreTags->setObjectName(QStringLiteral("IgnoreTags"));
    IgnoreTags->setFont(windowsFont("ＭＳ ゴシック", 15, true));
    IgnoreTags->setSelectionMode(QAbstractItemView::SingleSelection);
    // A right-click asks for a custom menu; buildMenus connects it to PopupMenu1.
    IgnoreTags->setContextMenuPolicy(Qt::CustomContextMenu);
    // The form's eventFilter sees this list's events before the list does, as it does for AddTag.
    IgnoreTags->installEventFilter(this);
    anchors->place(IgnoreTags, {8, 24, 609, 281}, Anchors::Left | Anchors::Top | Anchors::Bottom);
    isShiftJis = new QCheckBox(QStringLiteral("Shift-JISに変換して処理"), TabEnv);
    isShiftJis->setObjectName(QStringLiteral("isShiftJis"));
    // Checked at start, so Shift-JIS conversion is on until the user clears it.
    isShiftJis->setChecked(true);
    anchors->place(isShiftJis, {8, 320, 160, 17}, Anchors::Left | Anchors::Bottom);
}

// オリジナルソース: the loaded text, editable, long lines wrapped.
void TZezoravaZadaForm::buildOriginalTab()
{
    TabOriginal = new QWidget;
    PageControl1->addTab(TabOriginal, QStringLiteral("オリジナルソース"));
    Memo1 = new QPlainTextEdit(TabOriginal);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setUndoRedoEnabled(false);
    Memo1Fill = new SourceFill(Memo1);
    auto *fill = new QVBoxLayout(TabOriginal);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(Memo1);
}

// インデント: the indented lines on light yellow.
void TZezoravaZadaForm::buildIndentedTab()
{
    TabIndented = new QWidget;
    PageControl1->addTab(TabIndented, QStringLiteral("インデント"));
    ShowResultList = new QListView(TabIndented);
    ShowResultList->setObjectName(QStringLiteral("ShowResultList"));
    // The model's parent is the form, not the view.
    ShowResultListModel = new ResultListModel(this);
    ShowResultList->setModel(ShowResultListModel);
    // Uniform sizes let the view measure a single row for all of them, which keeps long lists
    // quick to lay out.
    ShowResultList->setUniformItemSizes(true);
    ShowResultList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ShowResultList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ShowResultList->setTextElideMode(Qt::ElideNone); // long lines are cut at the edge
    setBackground(ShowResultList, QColor(255, 255, 128));
    auto *fill = new QVBoxLayout(TabIndented);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(ShowResultList);
}

// 構造化: the tree on light green in maroon Mincho, and its three buttons.
void TZezoravaZadaForm::buildStructureTab(QSize sheet)
{
    TabStructure = new QWidget;
    PageControl1->addTab(TabStructure, QStringLiteral("構造化"));
    auto *anchors = new Anchors(TabStructure, sheet);
    TreeIndent1 = new TTreeIndent(TabStructure);
    TreeIndent1->setObjectName(QStringLiteral("TreeIndent1"));
    TreeIndent1->setFont(windowsFont("ＭＳ 明朝", 12));
    // Each tree level is indented 19 pixels.
    TreeIndent1->setIndentation(19);
    TreeIndent1->setToolTip(QStringLiteral("ダブルクリックでファイル選択に"));
    TreeIndent1->setContextMenuPolicy(Qt::CustomContextMenu);
    // Base is the tree's background and Text the colour of its items.
    QPalette p = TreeIndent1->palette();
    p.setColor(QPalette::Base, QColor(128, 255, 128));
    p.setColor(QPalette::Text, QColor(128, 0, 0));
    TreeIndent1->setPalette(p);
    anchors->place(TreeIndent1, {0, 0, 634, 317}, Anchors::All);

    ExpandBtn = new QPushButton(style()->standardIcon(QStyle::SP_ArrowDown), QStringLiteral("全展開"), TabStructure);
    CollapseBtn = new QPushButton(style()->standardIcon(QStyle::SP_ArrowUp), QStringLiteral("全たたみ"), TabStructure);
    BrowserBtn =
        new QPushButton(style()->standardIcon(QStyle::SP_DesktopIcon), QStringLiteral("画面表示"), TabStructure);
    anchors->place(ExpandBtn, {24, 320, 75, 25}, Anchors::Left | Anchors::Bottom);
    anchors->place(CollapseBtn, {112, 320, 75, 25}, Anchors::Left | Anchors::Bottom);
    anchors->place(BrowserBtn, {200, 320, 75, 25}, Anchors::Left | Anchors::Bottom);
    connect(ExpandBtn, &QPushButton::clicked, this, [this] { common::guarded(this, [this] { ExpandBtnClick(); }); });
    connect(CollapseBtn, &QPushButton::clicked, this, [this] { common::guarded(this, [this] { CollapseBtnClick(); }); });
    connect(BrowserBtn, &QPushButton::clicked, this, [this] { common::guarded(this, [this] { BrowserBtnClick(); }); });
    connect(TreeIndent1, &TTreeIndent::dblClick, this, [this] { TreeIndent1DblClick(); });
}

// The add panel of the excluded-tag list, over whatever tab is shown.
void TZezoravaZadaForm::buildIgnoreAddPanel(QWidget *client)
{
    // Placed by absolute geometry in the client area and never added to its layout, so it stays at
    // this spot when the window is resized.
    IgnoreAddPanel = new QFrame(client);
    IgnoreAddPanel->setObjectName(QStringLiteral("IgnoreAddPanel"));
    IgnoreAddPanel->setFrameShape(QFrame::Panel);
    IgnoreAddPanel->setFrameShadow(QFrame::Raised);
    setBackground(IgnoreAddPanel, QColor(255, 128, 64), QPalette::Window);
    IgnoreAddPanel->setGeometry(424, 56, 185, 65);
    Label2 = new QLabel(QStringLiteral("除外タグの追加"), IgnoreAddPanel);
    Label2->setGeometry(16, 8, 150, 16);
    AddTag = new QLineEdit(IgnoreAddPanel);
    AddTag->setObjectName(QStringLiteral("AddTag"));
    AddTag->setGeometry(16, 30, 121, 21);
    // Input methods are off, so keys reach the edit directly without composition.
    AddTag->setAttribute(Qt::WA_InputMethodEnabled, false);
    AddTag->installEventFilter(this);
    // Starts hidden; nothing in this builder shows it.
    IgnoreAddPanel->hide();
}

void TZezoravaZadaForm::buildSaveDialog()
{
    // Created once and kept by the form, so the same dialog is reused for every save.
    SaveDialog1 = new QFileDialog(this, QStringLiteral("構造化ソース保存"));
    SaveDialog1->setAcceptMode(QFileDialog::AcceptSave);
    SaveDialog1->setFileMode(QFileDialog::AnyFile);
    // "*.htm*" matches both .htm and .html; a name typed without a suffix gets .htm.
    SaveDialog1->setNameFilter(QStringLiteral("htmlファイル (*.htm*)"));
    SaveDialog1->setDefaultSuffix(QStringLiteral("htm"));
    // Setting this option to false keeps the overwrite confirmation.
    SaveDialog1->setOption(QFileDialog::DontConfirmOverwrite, false);
    // Qt's own dialog, not the platform's, so the size grip and these options take effect.
    SaveDialog1->setOption(QFileDialog::DontUseNativeDialog, true);
    SaveDialog1->setSizeGripEnabled(true);
}

// The main menu (ヘルプ, 終了), the tree's popup menu and the excluded-tag
// list's popup menu.
void TZezoravaZadaForm::buildMenus()
{
    // Needs TreeIndent1 and IgnoreTags, so it must run after buildStructureTab and buildEnvTab.
    Help1 = menuBar()->addMenu(QStringLiteral("ヘルプ"));
    Contents1 = Help1->addAction(QStringLiteral("目次"));
    about1 = Help1->addAction(QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
    Exit1 = menuBar()->addAction(QStringLiteral("終了"));
    connect(Contents1, &QAction::triggered, this, [this] { common::guarded(this, [this] { Contents1Click(); }); });
    connect(about1, &QAction::triggered, this, [this] { common::guarded(this, [this] { about1Click(); }); });
    // Exit1 sits directly on the menu bar as a top-level command with no drop-down.
    connect(Exit1, &QAction::triggered, this, [this] { Exit1Click(); });

    SaveStructure = new QMenu(this);
    Save1 = SaveStructure->addAction(QStringLiteral("保存"));
    TagCheck = SaveStructure->addAction(QStringLiteral("行分析表示"));
    connect(Save1, &QAction::triggered, this, [this] { common::guarded(this, [this] { Save1Click(); }); });
    connect(TagCheck, &QAction::triggered, this, [this] { common::guarded(this, [this] { TagCheckClick(); }); });
    // The request gives a point in viewport coordinates; mapping it to the screen opens the menu
    // where the click was.
    connect(TreeIndent1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { SaveStructure->popup(TreeIndent1->viewport()->mapToGlobal(at)); });

    PopupMenu1 = new QMenu(this);
    AddIgnoreTag = PopupMenu1->addAction(QStringLiteral("除外タグの追加"));
    DelIgnoreTag = PopupMenu1->addAction(QStringLiteral("除外タグの削除"));
    connect(AddIgnoreTag, &QAction::triggered, this, [this] { AddIgnoreTagClick(); });
    connect(DelIgnoreTag, &QAction::triggered, this,
            [this] { common::guarded(this, [this] { DelIgnoreTagClick(); }); });
    // Same mapping for the tag list, whose right-click opens the add and delete menu.
    connect(IgnoreTags, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu1->popup(IgnoreTags->viewport()->mapToGlobal(at)); });
}
