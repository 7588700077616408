#include "zezoravazadaform.h"

#include <QTabBar>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QMenuBar>
#include <QSettings>
#include <QUrl>
#include <QVBoxLayout>
#include <limits>

#include "common/fileio.h"
#include "common/qt/qtext.h"
#include "engine/outputfile.h"
#include "engine/saving.h"
#include "engine/structuring.h"
#include "engine/textfile.h"
#include "engine/tracewriter.h"
#include "nkf32/nkfconvert.h"
#include "aboutbox.h"
#include "startup.h"

namespace {

// The source view holds at most this many bytes of text.
constexpr std::size_t kMemoLimit = std::size_t{1} << 30;

std::string localPath(const QString &path)
{
    return QFile::encodeName(path).toStdString();
}

QString utf8(std::string_view s)
{
    return common::fromUtf8(s);
}

// Keeps children at fixed distances from the sides of their container that
// they are anchored to, as the window was designed.
class Anchors : public QObject {
public:
    enum Side { Left = 1, Top = 2, Right = 4, Bottom = 8, All = 15 };

    Anchors(QWidget *container, QSize designSize) : QObject(container), container_(container), design_(designSize)
    {
        container->installEventFilter(this);
    }

    void place(QWidget *w, QRect designRect, int sides)
    {
        items_.push_back({w, designRect, sides});
        w->setGeometry(designRect);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == container_ && event->type() == QEvent::Resize)
            relayout();
        return false;
    }

private:
    void relayout()
    {
        const int dw = container_->width() - design_.width();
        const int dh = container_->height() - design_.height();
        for (const Item &it : items_) {
            QRect r = it.rect;
            if (it.sides & Right) {
                if (it.sides & Left)
                    r.setWidth(std::max(0, r.width() + dw));
                else
                    r.moveLeft(r.left() + dw);
            }
            if (it.sides & Bottom) {
                if (it.sides & Top)
                    r.setHeight(std::max(0, r.height() + dh));
                else
                    r.moveTop(r.top() + dh);
            }
            it.widget->setGeometry(r);
        }
    }

    struct Item {
        QWidget *widget;
        QRect rect;
        int sides;
    };
    QWidget *container_;
    QSize design_;
    std::vector<Item> items_;
};

QFont windowsFont(const char *family, int pixels, bool bold = false)
{
    QFont f(QString::fromUtf8(family));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

void setBackground(QWidget *w, QColor colour, QPalette::ColorRole role = QPalette::Base)
{
    QPalette p = w->palette();
    p.setColor(role, colour);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// Observes the structuring pass: writes the trace and shows the progress at
// a bounded rate (the time is looked at every 64K positions, the bars are
// repainted at most every 80 ms); no events are processed meanwhile.
class PassProgress : public engine::PassObserver {
public:
    PassProgress(TZezoravaZadaForm &form, std::size_t length)
        : form_(form), trace_("runlog.log"), length_(length),
          shift_(length > static_cast<std::size_t>(std::numeric_limits<int>::max()) ? 8 : 0)
    {
        clock_.start();
    }

    void traced(std::size_t outputLength, std::size_t position) override
    {
        trace_.traced(outputLength, position);
        last_ = position;
        ++count_;
        if ((count_ & 0xFFFF) == 0 && clock_.elapsed() - shownAt_ >= 80) {
            show();
            shownAt_ = clock_.elapsed();
        }
    }
    void tracedRun(std::size_t firstOutputLength, std::size_t firstPosition, std::size_t count) override
    {
        trace_.tracedRun(firstOutputLength, firstPosition, count);
        last_ = firstPosition + count - 1;
        const std::size_t before = count_;
        count_ += count;
        if ((before >> 16) != (count_ >> 16) && clock_.elapsed() - shownAt_ >= 80) {
            show();
            shownAt_ = clock_.elapsed();
        }
    }

    // The final values: one step per traced position, the last position.
    void show()
    {
        if (count_ == 0)
            return;
        form_.ProgressBar1->setValue(static_cast<int>(count_ >> shift_));
        form_.setStatusText(QString::number(last_) + u'/' + QString::number(length_) + QStringLiteral("     ") +
                            QLocale().toString(QDateTime::currentDateTime(), QStringLiteral("yyyy/MM/dd H:mm:ss")));
        form_.ProgressBar1->repaint();
        form_.StatusBar1->repaint();
    }

    void finish() { trace_.finish(); }
    int maximum() const { return static_cast<int>(length_ >> shift_); }

private:
    TZezoravaZadaForm &form_;
    engine::TraceWriter trace_;
    std::size_t length_;
    int shift_;
    std::size_t last_ = 0;
    std::size_t count_ = 0;
    QElapsedTimer clock_;
    qint64 shownAt_ = 0;
};

} // namespace

// ====================================================================== construction

TZezoravaZadaForm::TZezoravaZadaForm(QWidget *parent, const QString &programFile)
    : QMainWindow(parent), ProgramFile(programFile.isEmpty() ? QCoreApplication::applicationFilePath() : programFile)
{
    setObjectName(QStringLiteral("ZezoravaZadaForm"));
    CommonUtil1 = new TCommonUtil(this);
    messageBox = [this](QMessageBox::Icon icon, const QString &caption, const QString &text) {
        QMessageBox box(icon, caption, text, QMessageBox::Ok, this);
        box.exec();
    };
    chooseSavePath = [this]() -> QString {
        if (SaveDialog1->exec() != QDialog::Accepted)
            return {};
        return SaveDialog1->selectedFiles().value(0);
    };
    runAndWait = [this](const QString &commandLine) { CommonUtil1->RunAndWait(commandLine); };
    shellOpen = [](const QString &path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };

    buildWindow();
    buildMenus();
    AboutBox = new TAboutBox(this);
    MaskSetForm = new TMaskSetForm(this);
    FormCreate();
}

TZezoravaZadaForm::~TZezoravaZadaForm()
{
    FormDestroy();
}

void TZezoravaZadaForm::buildWindow()
{
    common::mapWindowsFonts();
    setWindowTitle(QString::fromUtf8(startup::kTitle));
    setFont(windowsFont("ＭＳ Ｐゴシック", 12));
    move(192, 114);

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
    column->addWidget(PageControl1, 1);
    ProgressBar1 = new QProgressBar(client);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setFixedHeight(9);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    column->addWidget(ProgressBar1);
    column->addSpacing(8);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setSizeGripEnabled(true);
    StatusBar1->setFixedHeight(23);
    StatusText = new QLabel(StatusBar1);
    StatusBar1->addWidget(StatusText, 1);
    setStatusBar(StatusBar1);

    const QSize sheet(634, 345); // a tab sheet at the design size

    // ---- ファイル選択
    TabSelect = new QWidget;
    PageControl1->addTab(TabSelect, QStringLiteral("ファイル選択"));
    auto *selectAnchors = new Anchors(TabSelect, sheet);
    DriveComboBox1 = new TDriveComboBox(TabSelect);
    DirectoryListBox1 = new TDirectoryListBox(TabSelect);
    FileListBox1 = new TFileListBox(TabSelect);
    FileListBox1->setObjectName(QStringLiteral("FileListBox1"));
    FileListBox1->setToolTip(QStringLiteral("右ボタンを押すと、表示する拡張子を変更できます"));
    selectAnchors->place(DriveComboBox1, {0, 8, 273, 22}, Anchors::Left | Anchors::Top);
    selectAnchors->place(DirectoryListBox1, {0, 32, 273, 285}, Anchors::Left | Anchors::Top | Anchors::Bottom);
    selectAnchors->place(FileListBox1, {280, 8, 345, 325}, Anchors::All);
    DriveComboBox1->setDirList(DirectoryListBox1);
    DirectoryListBox1->setDriveCombo(DriveComboBox1);
    DirectoryListBox1->setFileList(FileListBox1);
    common::guarded(this, [this] { DirectoryListBox1->setDirectory(QDir::currentPath()); });
    connect(FileListBox1, &TFileListBox::dblClick, this,
            [this] { common::guarded(this, [this] { FileListBox1DblClick(); }); });
    connect(FileListBox1, &TFileListBox::mouseDown, this, [this](Qt::MouseButton b, Qt::KeyboardModifiers, QPoint) {
        common::guarded(this, [this, b] { FileListBox1MouseDown(b); });
    });

    // ---- 動作環境
    TabEnv = new QWidget;
    PageControl1->addTab(TabEnv, QStringLiteral("動作環境"));
    auto *envAnchors = new Anchors(TabEnv, sheet);
    Label1 = new QLabel(QStringLiteral("構造化除外タグ"), TabEnv);
    envAnchors->place(Label1, {8, 8, 200, 14}, Anchors::Left | Anchors::Top);
    IgnoreTags = new QListWidget(TabEnv);
    IgnoreTags->setObjectName(QStringLiteral("IgnoreTags"));
    IgnoreTags->setFont(windowsFont("ＭＳ ゴシック", 15, true));
    IgnoreTags->setSelectionMode(QAbstractItemView::SingleSelection);
    IgnoreTags->setContextMenuPolicy(Qt::CustomContextMenu);
    IgnoreTags->installEventFilter(this);
    envAnchors->place(IgnoreTags, {8, 24, 609, 281}, Anchors::Left | Anchors::Top | Anchors::Bottom);
    isShiftJis = new QCheckBox(QStringLiteral("Shift-JISに変換して処理"), TabEnv);
    isShiftJis->setObjectName(QStringLiteral("isShiftJis"));
    isShiftJis->setChecked(true);
    envAnchors->place(isShiftJis, {8, 320, 160, 17}, Anchors::Left | Anchors::Bottom);

    // ---- オリジナルソース
    TabOriginal = new QWidget;
    PageControl1->addTab(TabOriginal, QStringLiteral("オリジナルソース"));
    Memo1 = new QPlainTextEdit(TabOriginal);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setUndoRedoEnabled(false);
    auto *originalFill = new QVBoxLayout(TabOriginal);
    originalFill->setContentsMargins(0, 0, 0, 0);
    originalFill->addWidget(Memo1);

    // ---- インデント
    TabIndented = new QWidget;
    PageControl1->addTab(TabIndented, QStringLiteral("インデント"));
    ShowResultList = new QListView(TabIndented);
    ShowResultList->setObjectName(QStringLiteral("ShowResultList"));
    ShowResultListModel = new ResultListModel(this);
    ShowResultList->setModel(ShowResultListModel);
    ShowResultList->setUniformItemSizes(true);
    ShowResultList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ShowResultList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ShowResultList->setTextElideMode(Qt::ElideNone); // long lines are cut at the edge
    setBackground(ShowResultList, QColor(255, 255, 128));
    auto *indentedFill = new QVBoxLayout(TabIndented);
    indentedFill->setContentsMargins(0, 0, 0, 0);
    indentedFill->addWidget(ShowResultList);

    // ---- 構造化
    TabStructure = new QWidget;
    PageControl1->addTab(TabStructure, QStringLiteral("構造化"));
    auto *structureAnchors = new Anchors(TabStructure, sheet);
    TreeIndent1 = new TTreeIndent(TabStructure);
    TreeIndent1->setObjectName(QStringLiteral("TreeIndent1"));
    TreeIndent1->setFont(windowsFont("ＭＳ 明朝", 12));
    TreeIndent1->setIndentation(19);
    TreeIndent1->setToolTip(QStringLiteral("ダブルクリックでファイル選択に"));
    TreeIndent1->setContextMenuPolicy(Qt::CustomContextMenu);
    {
        QPalette p = TreeIndent1->palette();
        p.setColor(QPalette::Base, QColor(128, 255, 128));
        p.setColor(QPalette::Text, QColor(128, 0, 0));
        TreeIndent1->setPalette(p);
    }
    structureAnchors->place(TreeIndent1, {0, 0, 634, 317}, Anchors::All);
    ExpandBtn = new QPushButton(style()->standardIcon(QStyle::SP_ArrowDown), QStringLiteral("全展開"), TabStructure);
    CollapseBtn = new QPushButton(style()->standardIcon(QStyle::SP_ArrowUp), QStringLiteral("全たたみ"), TabStructure);
    BrowserBtn =
        new QPushButton(style()->standardIcon(QStyle::SP_DesktopIcon), QStringLiteral("画面表示"), TabStructure);
    structureAnchors->place(ExpandBtn, {24, 320, 75, 25}, Anchors::Left | Anchors::Bottom);
    structureAnchors->place(CollapseBtn, {112, 320, 75, 25}, Anchors::Left | Anchors::Bottom);
    structureAnchors->place(BrowserBtn, {200, 320, 75, 25}, Anchors::Left | Anchors::Bottom);
    connect(ExpandBtn, &QPushButton::clicked, this, [this] { common::guarded(this, [this] { ExpandBtnClick(); }); });
    connect(CollapseBtn, &QPushButton::clicked, this, [this] { common::guarded(this, [this] { CollapseBtnClick(); }); });
    connect(BrowserBtn, &QPushButton::clicked, this, [this] { common::guarded(this, [this] { BrowserBtnClick(); }); });
    connect(TreeIndent1, &TTreeIndent::dblClick, this, [this] { TreeIndent1DblClick(); });

    // ---- the add panel of the excluded-tag list, over whatever tab is shown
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
    AddTag->setAttribute(Qt::WA_InputMethodEnabled, false);
    AddTag->installEventFilter(this);
    IgnoreAddPanel->hide();

    // ---- SaveDialog1
    SaveDialog1 = new QFileDialog(this, QStringLiteral("構造化ソース保存"));
    SaveDialog1->setAcceptMode(QFileDialog::AcceptSave);
    SaveDialog1->setFileMode(QFileDialog::AnyFile);
    SaveDialog1->setNameFilter(QStringLiteral("htmlファイル (*.htm*)"));
    SaveDialog1->setDefaultSuffix(QStringLiteral("htm"));
    SaveDialog1->setOption(QFileDialog::DontConfirmOverwrite, false);
    SaveDialog1->setOption(QFileDialog::DontUseNativeDialog, true);
    SaveDialog1->setSizeGripEnabled(true);

    // The design size (650 x 473 outside): 642 x 427 of client area below the menu.
    resize(642, 427 + menuBar()->sizeHint().height());
}

void TZezoravaZadaForm::buildMenus()
{
    Help1 = menuBar()->addMenu(QStringLiteral("ヘルプ"));
    Contents1 = Help1->addAction(QStringLiteral("目次"));
    about1 = Help1->addAction(QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
    Exit1 = menuBar()->addAction(QStringLiteral("終了"));
    connect(Contents1, &QAction::triggered, this, [this] { common::guarded(this, [this] { Contents1Click(); }); });
    connect(about1, &QAction::triggered, this, [this] { common::guarded(this, [this] { about1Click(); }); });
    connect(Exit1, &QAction::triggered, this, [this] { Exit1Click(); });

    SaveStructure = new QMenu(this);
    Save1 = SaveStructure->addAction(QStringLiteral("保存"));
    TagCheck = SaveStructure->addAction(QStringLiteral("行分析表示"));
    connect(Save1, &QAction::triggered, this, [this] { common::guarded(this, [this] { Save1Click(); }); });
    connect(TagCheck, &QAction::triggered, this, [this] { common::guarded(this, [this] { TagCheckClick(); }); });
    connect(TreeIndent1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { SaveStructure->popup(TreeIndent1->viewport()->mapToGlobal(at)); });

    PopupMenu1 = new QMenu(this);
    AddIgnoreTag = PopupMenu1->addAction(QStringLiteral("除外タグの追加"));
    DelIgnoreTag = PopupMenu1->addAction(QStringLiteral("除外タグの削除"));
    connect(AddIgnoreTag, &QAction::triggered, this, [this] { AddIgnoreTagClick(); });
    connect(DelIgnoreTag, &QAction::triggered, this,
            [this] { common::guarded(this, [this] { DelIgnoreTagClick(); }); });
    connect(IgnoreTags, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu1->popup(IgnoreTags->viewport()->mapToGlobal(at)); });
}

// ====================================================================== start and end

QString TZezoravaZadaForm::captionWithVersion() const
{
    QString os, version, flags, type;
    CommonUtil1->GetFixedVersion(ProgramFile, os, version, flags, type);
    return QString::fromUtf8(startup::kTitle) + QStringLiteral(" Ver.") + version;
}

void TZezoravaZadaForm::FormCreate()
{
    common::guarded(this, [this] { setWindowTitle(captionWithVersion()); });
    PageControl1->setCurrentWidget(TabSelect);
    // A setting that cannot be applied is reported; the ones after it keep
    // the window's design values.
    common::guarded(this, [this] { RegRead(); });
    ProgramFolder = QFileInfo(ProgramFile).absolutePath();
    if (!ProgramFolder.endsWith(u'/'))
        ProgramFolder += u'/';
    IgnoreTagList.clear();
    common::guarded(this, [this] { IgnoreTagList = engine::IgnoreList::load(localPath(ignoreFilePath())); });
    showIgnoreTags(-1);
}

void TZezoravaZadaForm::FormDestroy()
{
    if (destroyed_)
        return;
    destroyed_ = true;
    if (!common::guarded(this, [this] { RegWrite(); }))
        return; // the excluded-tag list is then not saved
    common::guarded(this, [this] { IgnoreTagList.save(localPath(ignoreFilePath())); });
}

namespace {
QString settingsName(const QString &programFile)
{
    return QFileInfo(programFile).completeBaseName();
}

QString readSetting(QSettings &s, const QString &key, const QString &fallback)
{
    if (!s.contains(key))
        return fallback;
    const QVariant v = s.value(key);
    if (v.typeId() != QMetaType::QString)
        throw common::FileError("設定 " + key.toStdString() + " の値が文字列ではありません");
    return v.toString();
}
} // namespace

void TZezoravaZadaForm::RegRead()
{
    QSettings s(QStringLiteral("ORIVANT"), settingsName(ProgramFile));
    s.beginGroup(QStringLiteral("MOSSGATE"));
    FileListBox1->setMask(readSetting(s, QStringLiteral("MASK"), QStringLiteral("*.htm*")));
    QString folder = readSetting(s, QStringLiteral("DIRECTORY"), QStringLiteral("C:\\"));
    if (folder.compare(QLatin1String("C:\\"), Qt::CaseInsensitive) == 0)
        folder = QStringLiteral("/"); // the root of the file system
    DirectoryListBox1->setDirectory(folder);
    // A whole decimal integer: 0 is off, any other on; no number is on.
    bool isNumber = false;
    const qlonglong nkf = readSetting(s, QStringLiteral("NKF"), QStringLiteral("1")).toLongLong(&isNumber, 10);
    isShiftJis->setChecked(!isNumber || nkf != 0);
}

void TZezoravaZadaForm::RegWrite()
{
    QSettings s(QStringLiteral("ORIVANT"), settingsName(ProgramFile));
    s.beginGroup(QStringLiteral("MOSSGATE"));
    s.setValue(QStringLiteral("MASK"), FileListBox1->Mask());
    s.setValue(QStringLiteral("DIRECTORY"), DirectoryListBox1->Directory());
    s.setValue(QStringLiteral("NKF"), isShiftJis->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    s.endGroup();
    s.sync();
    if (s.status() != QSettings::NoError)
        throw common::FileError("設定を " + s.fileName().toStdString() + " に書き込めません");
}

void TZezoravaZadaForm::closeEvent(QCloseEvent *event)
{
    event->accept();
}

void TZezoravaZadaForm::Exit1Click()
{
    close();
}

// ====================================================================== document loading

void TZezoravaZadaForm::FileListBox1DblClick()
{
    const QString path = FileListBox1->FileName();
    if (path.isEmpty())
        return; // nothing selected: nothing to open
    const std::string file = localPath(path);
    const std::string name = QFileInfo(path).fileName().toStdString();

    const engine::TextCheck check = engine::checkTextFile(file);
    switch (check.verdict) {
    case engine::TextVerdict::CannotOpen:
        messageBox(QMessageBox::Critical, utf8(engine::kHeldByOtherCaption), utf8(engine::heldByOtherText(name)));
        return;
    case engine::TextVerdict::EndOfFile:
        throw common::FileError(engine::kReadPastEndText);
    case engine::TextVerdict::ReadError:
        throw common::FileError(common::systemErrorText(check.errorNumber));
    case engine::TextVerdict::NotText:
        messageBox(QMessageBox::Critical, utf8(engine::kNotTextCaption), utf8(engine::notTextText(name)));
        return;
    case engine::TextVerdict::Text:
        break;
    }

    SaveDialog1->setDirectory(FileListBox1->Directory());
    SaveDialog1->selectFile(path);
    emptyResultViews();

    auto fitsMemo = [](const std::string &text) {
        if (text.size() > kMemoLimit)
            throw common::FileError("文字列の大きさが メモ の制限を越えました");
    };
    std::string text;
    if (isShiftJis->isChecked()) {
        const int rc = SetNkfOption("-s");
        std::string naked = engine::loadTextFile(file);
        fitsMemo(naked);
        MemoNaked = std::move(naked);
        // A refused option converts nothing: the source view stays empty.
        if (rc == 0 && !nkf::convert(MemoNaked, text))
            throw common::FileError("文字コードを変換できません");
    } else {
        text = engine::loadTextFile(file);
    }
    fitsMemo(text);
    Memo1->setPlainText(common::fromSjis(text));
    Memo1Bytes = std::move(text);

    BracketedName = QStringLiteral("「") + QFileInfo(path).fileName() + QStringLiteral("」");
    PageControl1->setCurrentWidget(TabOriginal);
    PageControl1->setTabText(PageControl1->indexOf(TabOriginal), BracketedName + QStringLiteral("　オリジナル"));
    PageControl1->setTabText(PageControl1->indexOf(TabIndented), BracketedName + QStringLiteral("　インデント"));
    PageControl1->setTabText(PageControl1->indexOf(TabStructure), BracketedName + QStringLiteral("　構造化"));
    repaint();
    StructuringDo();
}

void TZezoravaZadaForm::emptyResultViews()
{
    ShowResultListModel->clear();
    FixedResult.reset();
}

void TZezoravaZadaForm::StructuringDo()
{
    const std::string_view source = Memo1Bytes;
    PassProgress progress(*this, source.size());
    ProgressBar1->setRange(0, progress.maximum());
    ProgressBar1->setValue(0);
    FixedResult.reset();

    engine::StructureResult result = engine::structure(source, engine::TagSet(IgnoreTagList.entries()), &progress);
    progress.show(); // exactly the final values
    progress.finish();

    auto output = std::make_shared<const engine::StructureResult>(std::move(result));
    FixedResult = output;
    ShowResultListModel->setText(output);
    PageControl1->setCurrentWidget(TabIndented);
    TreeIndent1->LoadIndentedLines(output);
    PageControl1->setCurrentWidget(TabStructure);
}

void TZezoravaZadaForm::setStatusText(const QString &text)
{
    StatusText->setText(text);
}

// ====================================================================== file-type mask

void TZezoravaZadaForm::FileListBox1MouseDown(Qt::MouseButton button)
{
    if (button != Qt::RightButton)
        return;
    const QString mask = FileListBox1->Mask();
    if (mask == QLatin1String("*.*")) {
        MaskSetForm->setItemIndex(1);
    } else if (mask == QLatin1String("*.htm*")) {
        MaskSetForm->setItemIndex(0);
    } else {
        MaskSetForm->setItemIndex(2);
        MaskSetForm->extedit->setText(mask.mid(2, 20));
    }
    MaskSetForm->exec();
    switch (MaskSetForm->ItemIndex()) {
    case 1:
        FileListBox1->setMask(QStringLiteral("*.*"));
        break;
    case 0:
        FileListBox1->setMask(QStringLiteral("*.htm*"));
        break;
    default:
        FileListBox1->setMask(QStringLiteral("*.") + MaskSetForm->extedit->text());
        break;
    }
    Memo1->clear();
    Memo1Bytes.clear();
    ShowResultListModel->clear();
    TreeIndent1->Clear();
    repaint();
}

// ====================================================================== tree and commands

void TZezoravaZadaForm::ExpandBtnClick()
{
    TreeIndent1->FullExpand();
}

void TZezoravaZadaForm::CollapseBtnClick()
{
    TreeIndent1->FullCollapse();
}

void TZezoravaZadaForm::TreeIndent1DblClick()
{
    PageControl1->setCurrentWidget(TabSelect);
}

void TZezoravaZadaForm::BrowserBtnClick()
{
    setStatusText(QStringLiteral("ブラウザを起動します"));
    const QString file = FileListBox1->FileName();
    if (!file.isEmpty())
        shellOpen(file); // a failure is not reported
}

QString TZezoravaZadaForm::helpFilePath() const
{
    const QFileInfo program(ProgramFile);
    return program.absolutePath() + u'/' + program.completeBaseName() + QStringLiteral(".chm");
}

void TZezoravaZadaForm::Contents1Click()
{
    const QString help = helpFilePath();
    if (QFileInfo::exists(help))
        shellOpen(help);
    else
        messageBox(QMessageBox::Critical, QStringLiteral("目次表示不可"),
                   QStringLiteral("ヘルプファイル") + help + QStringLiteral("がありません"));
}

void TZezoravaZadaForm::about1Click()
{
    QString os, version, flags, type, comments, company, description, fileVersion, internalName, copyright,
        trademarks, originalName, privateBuild, product, productVersion, specialBuild;
    CommonUtil1->GetVersionInfo(ProgramFile, os, version, flags, type, comments, company, description, fileVersion,
                                internalName, copyright, trademarks, originalName, privateBuild, product,
                                productVersion, specialBuild);
    char libraryVersion[101] = {};
    GetNkfVersion(libraryVersion);
    libraryVersion[100] = '\0';
    AboutBox->setTexts(version, comments, copyright, QString::fromUtf8(libraryVersion));
    AboutBox->exec();
}

void TZezoravaZadaForm::Save1Click()
{
    const QString path = chooseSavePath();
    if (path.isEmpty())
        return;
    const auto shown = ShowResultListModel->text();
    engine::writeFileInPieces(localPath(path), [&](const engine::OutputSink &sink) {
        if (shown)
            engine::writeStructuredSource(*shown, sink);
    });
}

QString TZezoravaZadaForm::lineAnalysisCommand(const QString &handOverPath) const
{
    // Quoted, so that a folder or a document name holding blanks stays one argument.
    return QStringLiteral("pairscan \"%1\" \"%2\"").arg(QDir::toNativeSeparators(handOverPath), BracketedName);
}

void TZezoravaZadaForm::TagCheckClick()
{
    const QString path = ProgramFolder + QStringLiteral("w.htm");
    const auto shown = ShowResultListModel->text();
    engine::writeFileInPieces(localPath(path), [&](const engine::OutputSink &sink) {
        if (shown)
            shown->writeViewLines(sink);
    });
    runAndWait(lineAnalysisCommand(path));
    QFile::remove(path); // a failure to delete is ignored
}

// ====================================================================== excluded-tag list

void TZezoravaZadaForm::showIgnoreTags(int selectRow)
{
    IgnoreTags->clear();
    for (const std::string &e : IgnoreTagList.entries())
        IgnoreTags->addItem(common::fromSjis(e));
    if (selectRow >= 0 && selectRow < IgnoreTags->count())
        IgnoreTags->setCurrentRow(selectRow);
    else
        IgnoreTags->setCurrentRow(-1);
}

void TZezoravaZadaForm::AddIgnoreTagClick()
{
    IgnoreAddPanel->move(5, 56);
    IgnoreAddPanel->show();
    IgnoreAddPanel->raise();
    AddTag->setFocus();
}

QString TZezoravaZadaForm::AddTagKeyPress(const QString &typed)
{
    QString out;
    for (QChar c : typed) {
        if (c == u'<' || c == u'>')
            continue;
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - u'a' + u'A');
        out += c;
    }
    return out;
}

bool TZezoravaZadaForm::AddTagKeyDown(int key)
{
    if (key == Qt::Key_Escape) {
        AddTag->clear();
        IgnoreAddPanel->hide();
        return true;
    }
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (enter) {
        IgnoreTagList.insert(common::toSjis(AddTag->text()));
        AddTag->clear();
        IgnoreAddPanel->hide();
    }
    IgnoreTagList.deduplicate();
    showIgnoreTags(IgnoreTags->currentRow());
    IgnoreTagList.save(localPath(ignoreFilePath()));
    return enter;
}

void TZezoravaZadaForm::DelIgnoreTagClick()
{
    const int p = IgnoreTags->currentRow();
    if (p < 0 || IgnoreTags->selectedItems().isEmpty()) {
        messageBox(QMessageBox::Information, QStringLiteral("削除？"), QStringLiteral("カーソルが設定されていません"));
        return;
    }
    IgnoreTagList.removeAt(static_cast<std::size_t>(p));
    const int left = static_cast<int>(IgnoreTagList.size());
    showIgnoreTags(p < left ? p : left - 1);
}

void TZezoravaZadaForm::IgnoreTagsKeyDown(int key)
{
    if (key == Qt::Key_Delete)
        DelIgnoreTagClick();
}

bool TZezoravaZadaForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QMainWindow::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    if (watched == IgnoreTags) {
        common::guarded(this, [&] { IgnoreTagsKeyDown(key->key()); });
        return key->key() == Qt::Key_Delete;
    }
    if (watched == AddTag) {
        bool taken = false;
        common::guarded(this, [&] { taken = AddTagKeyDown(key->key()); });
        if (taken)
            return true;
        const QString typed = key->text();
        if (!typed.isEmpty() && typed.at(0).unicode() >= 0x20) {
            AddTag->insert(AddTagKeyPress(typed));
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}
