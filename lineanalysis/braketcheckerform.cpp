/*
 * Builds a fixed-size window: a grid over a PairGridModel, a spin box holding the current line
 * number, count labels, a context menu and a find bar, and wires their signals together.
 * runStartSteps runs from the constructor and again on the first activation; it reads the ignore
 * list and loads the first argument's file. SourceLoader reads and checks a file into a local
 * LineList before swapping it into ListBox1 and the model. The spin box and the grid keep each
 * other in step: spin changes move the grid through moveGridTo, and grid key and mouse events push
 * the row back through followGrid. Mark navigation binary-searches markedRows_, whose rows are
 * sorted, and wraps round at either end.
 */
#include "braketcheckerform.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QShortcut>

#include <algorithm>

#include "common/fileio.h"
#include "common/programfiles.h"
#include "common/qt/commonutil.h"
#include "common/qt/find.h"
#include "common/qt/qtext.h"
#include "engine/ignorelist.h"
#include "engine/paircheck.h"

namespace {

const QColor kPaleYellow(255, 255, 128);
constexpr int kInitialColumnWidth = 64;
// Widths applied after a load, in order: line number, the two mark columns, source. fitLineNumbers
// may still widen the first one.
constexpr int kLoadedColumnWidths[lineanalysis::PairGridModel::kColumns] = {30, 50, 50, 520};
constexpr int kHeadingHeight = 17;
constexpr int kRowHeight = 15;

// Sizes are set in pixels, so they do not follow the font's point size.
QFont japaneseFont(int pixelSize, bool bold = false)
{
    QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// Sets a single palette role only; a label shows the Window colour only because the constructor
// also turns on its autoFillBackground.
void paintPale(QWidget *w, QPalette::ColorRole role)
{
    QPalette p = w->palette();
    p.setColor(role, kPaleYellow);
    w->setPalette(p);
}

// The window's icon: angle brackets on a pale ground.
QIcon formIcon()
{
    QPixmap pm(32, 32);
    pm.fill(kPaleYellow);
    QPainter painter(&pm);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 0, 160), 3));
    painter.drawPolyline(QPolygon({{13, 7}, {4, 16}, {13, 25}}));
    painter.drawPolyline(QPolygon({{19, 7}, {28, 16}, {19, 25}}));
    painter.setPen(QPen(QColor(200, 0, 0), 2));
    painter.drawLine(18, 5, 14, 27);
    return QIcon(pm);
}

// A directory counts as missing, so SourceLoader leaves the window unchanged when it is given a
// folder.
bool fileExists(const QString &name)
{
    const QFileInfo info(name);
    return info.exists() && !info.isDir();
}

} // namespace

// The flags give a title bar with a close button and no minimise or maximise button. An empty
// programFolder falls back to the running program's folder.
TBraketCheckerForm::TBraketCheckerForm(const QStringList &arguments, const QString &programFolder, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      arguments_(arguments),
      programFolder_(programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : programFolder)
{
    common::mapWindowsFonts();
    setObjectName(QStringLiteral("BraketCheckerForm"));
    setWindowTitle(QStringLiteral("行分析"));
    setWindowIcon(formIcon());
    setFixedSize(688, 446);
    setFont(japaneseFont(12));

    gridModel = new lineanalysis::PairGridModel(this);
    StringGrid1 = new lineanalysis::StringGridView(this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setGeometry(0, 0, 688, 409);
    StringGrid1->setModel(gridModel);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    StringGrid1->setWordWrap(false);
    StringGrid1->setTextElideMode(Qt::ElideNone);
    StringGrid1->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    StringGrid1->verticalHeader()->hide();
    // The minimum is lowered to 1 so the fixed 15-pixel rows and the 17-pixel heading below are
    // not raised to a larger minimum.
    StringGrid1->verticalHeader()->setMinimumSectionSize(1);
    StringGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    StringGrid1->verticalHeader()->setDefaultSectionSize(kRowHeight);
    QHeaderView *heading = StringGrid1->horizontalHeader();
    heading->setMinimumSectionSize(1);
    heading->setSectionsClickable(false);
    heading->setHighlightSections(false);
    heading->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    heading->setFixedHeight(kHeadingHeight);
    for (int c = 0; c < lineanalysis::PairGridModel::kColumns; ++c)
        StringGrid1->setColumnWidth(c, kInitialColumnWidth);
    // Before any load the model has its kInitialDataRows empty rows, so this cell exists.
    StringGrid1->setCurrentIndex(gridModel->index(0, 0));

    Totalcount = new QLabel(QStringLiteral("全　0行のうち"), this);
    Totalcount->setObjectName(QStringLiteral("Totalcount"));
    Totalcount->setGeometry(0, 421, 121, 15);
    Totalcount->setFont(japaneseFont(15));
    Totalcount->setAutoFillBackground(true);
    paintPale(Totalcount, QPalette::Window);

    SpinEdit1 = new lineanalysis::SpinEditBox(this);
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    SpinEdit1->setGeometry(128, 420, 73, 22);
    // No lines yet: the box shows 0 and moving does nothing.
    SpinEdit1->setRange(0, 0);
    SpinEdit1->setValue(0);
    SpinEdit1->setFont(japaneseFont(13, true));
    {
        QPalette p = SpinEdit1->palette();
        p.setColor(QPalette::Base, kPaleYellow);
        p.setColor(QPalette::Text, Qt::blue);
        SpinEdit1->setPalette(p);
    }

    Label2 = new QLabel(QStringLiteral("行"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(200, 421, 15, 15);
    Label2->setFont(japaneseFont(15));
    Label2->setAutoFillBackground(true);
    paintPale(Label2, QPalette::Window);

    // The count of marked lines, beside the total once a file is loaded.
    MarkCount = new QLabel(this);
    MarkCount->setObjectName(QStringLiteral("MarkCount"));
    MarkCount->setGeometry(228, 421, 250, 15);
    MarkCount->setFont(japaneseFont(15));
    MarkCount->setAutoFillBackground(true);
    paintPale(MarkCount, QPalette::Window);
    MarkCount->hide();

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    SpecifyReadFile = PopupMenu1->addAction(QStringLiteral("指定ソース読み込み"));
    SpecifyReadFile->setObjectName(QStringLiteral("SpecifyReadFile"));
    PopupMenu1->addSeparator();
    NextMark = PopupMenu1->addAction(QStringLiteral("次の印の行へ"));
    NextMark->setObjectName(QStringLiteral("NextMark"));
    PreviousMark = PopupMenu1->addAction(QStringLiteral("前の印の行へ"));
    PreviousMark->setObjectName(QStringLiteral("PreviousMark"));
    // The keys are shown in the menu; the window's own shortcuts below act on them.
    NextMark->setShortcut(QKeySequence(Qt::Key_F3));
    PreviousMark->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3));
    NextMark->setShortcutContext(Qt::WidgetShortcut);
    PreviousMark->setShortcutContext(Qt::WidgetShortcut);
    StringGrid1->setContextMenuPolicy(Qt::CustomContextMenu);

    OpenDialog1 = new QFileDialog(this);
    OpenDialog1->setObjectName(QStringLiteral("OpenDialog1"));
    OpenDialog1->setAcceptMode(QFileDialog::AcceptOpen);
    OpenDialog1->setFileMode(QFileDialog::ExistingFile);
    OpenDialog1->setDefaultSuffix(QStringLiteral("html"));
    OpenDialog1->setNameFilter(QStringLiteral("html (*.htm*)"));
    OpenDialog1->setOption(QFileDialog::DontUseNativeDialog);

    CommonUtil1 = new TCommonUtil(this);
    CommonUtil1->setObjectName(QStringLiteral("CommonUtil1"));

    // customContextMenuRequested gives positions in viewport coordinates, so they are mapped from
    // the viewport, not from the grid.
    connect(StringGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu1->popup(StringGrid1->viewport()->mapToGlobal(pos)); });
    connect(SpecifyReadFile, &QAction::triggered, this, &TBraketCheckerForm::SpecifyReadFileClick);
    connect(NextMark, &QAction::triggered, this, &TBraketCheckerForm::NextMarkClick);
    connect(PreviousMark, &QAction::triggered, this, &TBraketCheckerForm::PreviousMarkClick);

    // Ctrl+F finds a text in the lines; F3 goes on while the find bar is
    // open and moves between the marked lines otherwise.
    findBar = new common::FindBar(StringGrid1, 3, false);
    // Moving the spin box here makes SpinEdit1Change call moveGridTo. That returns at once because
    // the grid is already on that row.
    connect(findBar, &common::FindBar::found, this, [this] { SpinEdit1->setValue(gridRow()); });
    auto *f3 = new QShortcut(QKeySequence(Qt::Key_F3), this);
    auto *shiftF3 = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3), this);
    connect(f3, &QShortcut::activated, this, [this] { F3Key(false); });
    connect(shiftF3, &QShortcut::activated, this, [this] { F3Key(true); });
    connect(SpinEdit1, &QSpinBox::valueChanged, this, &TBraketCheckerForm::SpinEdit1Change);
    connect(StringGrid1, &lineanalysis::StringGridView::keyDown, this, &TBraketCheckerForm::StringGrid1KeyDown);
    connect(StringGrid1, &lineanalysis::StringGridView::keyPress, this, &TBraketCheckerForm::StringGrid1KeyPress);
    connect(StringGrid1, &lineanalysis::StringGridView::mouseUp, this, &TBraketCheckerForm::StringGrid1MouseUp);

    FormCreate();
}

TBraketCheckerForm::~TBraketCheckerForm() = default;

bool TBraketCheckerForm::event(QEvent *e)
{
    // The base class handles the event first, so the window is already active when FormActivate
    // runs.
    const bool handled = QWidget::event(e);
    // Only the first activation counts: it is the one that follows the
    // window's first showing. Later ones come from dialogs, message boxes
    // and switches between programs.
    if (e->type() == QEvent::WindowActivate && !activated_) {
        activated_ = true;
        FormActivate();
    }
    return handled;
}

void TBraketCheckerForm::FormCreate()
{
    runStartSteps();
}

void TBraketCheckerForm::FormActivate()
{
    runStartSteps();
}

void TBraketCheckerForm::runStartSteps()
{
    common::guarded(this, [this] {
        // Cleared first because this runs twice (construction and first activation); otherwise the
        // list would be read in twice.
        ignorelist.clear();
        // The user's own list when the program folder is not theirs to write.
        const std::string listPath =
            common::ProgramFiles::forProgramFolder(QFile::encodeName(programFolder_).toStdString()).ignoreListToRead();
        if (fileExists(QFile::decodeName(listPath.c_str())))
            ignorelist = engine::readIgnoreFileLines(listPath);
        // Only the first argument is loaded; any others are ignored.
        if (!arguments_.isEmpty())
            SourceLoader(arguments_.first());
    });
}

void TBraketCheckerForm::SourceLoader(const QString &FileName)
{
    if (!fileExists(FileName))
        return;
    // Everything is read and checked before the window changes, so that a
    // failure leaves it as it was.
    lineanalysis::LineList loaded;
    // If this throws, only the local list is lost: ListBox1, the model and the labels are not yet
    // touched.
    loaded.load(QFile::encodeName(FileName).toStdString());
    std::vector<std::uint8_t> marks = engine::checkPairTags(loaded.firstTags(), ignorelist);
    // The model is detached before ListBox1 is replaced, so it never shows a list whose row count
    // no longer matches its marks.
    gridModel->setContent(nullptr, {});
    ListBox1 = std::move(loaded);
    const int n = static_cast<int>(ListBox1.size());
    markedRows_.clear();
    // Rows come out ascending because i rises, which the binary searches need. The +1 turns line
    // indexes into grid rows: marks at indexes 0 and 4 give rows 1 and 5.
    for (std::size_t i = 0; i < marks.size(); ++i)
        if (marks[i] != engine::kNoMark)
            markedRows_.push_back(static_cast<int>(i) + 1);

    Totalcount->setText(QStringLiteral("全%1 件中").arg(n));
    MarkCount->setText(QStringLiteral(" 印のある行 %1 (F3 で次へ)").arg(markedRows_.size()));
    MarkCount->show();
    // The current column is remembered so the model reset below does not send the cursor back to
    // column 0.
    const int currentColumn = std::max(0, StringGrid1->currentIndex().column());
    {
        // The grid is refilled below; it moves to its first row then.
        const QSignalBlocker quiet(SpinEdit1);
        SpinEdit1->setRange(std::min(1, n), n);
        SpinEdit1->setValue(1);
    }
    gridModel->setContent(&ListBox1, std::move(marks));
    for (int c = 0; c < lineanalysis::PairGridModel::kColumns; ++c)
        StringGrid1->setColumnWidth(c, kLoadedColumnWidths[c]);
    // Runs after the widths are set, so column 0 is widened only when the largest line number
    // needs it.
    fitLineNumbers();
    StringGrid1->horizontalScrollBar()->setValue(0);
    if (n > 0)
        StringGrid1->setCurrentIndex(gridModel->index(0, currentColumn));
    // The value may already be 1 from the blocked call above, in which case no change signal
    // fires; SpinEdit1Change is therefore called directly.
    SpinEdit1->setValue(1);
    SpinEdit1Change();
}

void TBraketCheckerForm::SpecifyReadFileClick()
{
    if (OpenDialog1->exec() != QDialog::Accepted)
        return;
    const QStringList chosen = OpenDialog1->selectedFiles();
    if (chosen.isEmpty())
        return;
    const QString path = QFileInfo(chosen.first()).absoluteFilePath();
    // The path is made absolute before SourceLoader runs; any failure is passed to
    // common::guarded.
    common::guarded(this, [&] { SourceLoader(path); });
}

int TBraketCheckerForm::gridRow() const
{
    const QModelIndex current = StringGrid1->currentIndex();
    // Data rows are numbered from 1, so model row 0 is grid row 1.
    return current.isValid() ? current.row() + 1 : 0;
}

int TBraketCheckerForm::gridRowCount() const
{
    // The heading counts as a row here, so data rows run from 1 to gridRowCount() - 1.
    return gridModel->rowCount() + 1;
}

void TBraketCheckerForm::moveGridTo(int row)
{
    // Only rows the grid has; a number beyond them leaves it where it is.
    if (row < 1 || row >= gridRowCount() || row == gridRow())
        return;
    const int column = std::max(0, StringGrid1->currentIndex().column());
    const QModelIndex target = gridModel->index(row - 1, column);
    StringGrid1->setCurrentIndex(target);
    StringGrid1->scrollTo(target);
}

void TBraketCheckerForm::SpinEdit1Change()
{
    // With 10 lines a typed 25 becomes 10. That setValue re-enters this method and moves the grid;
    // the moveGridTo below then finds the row already current.
    if (SpinEdit1->value() > gridRowCount() - 1)
        SpinEdit1->setValue(SpinEdit1->maximum()); // the change this raises moves the grid
    moveGridTo(SpinEdit1->value());
}

// The three grid events each bring the spin edit into step with the grid.
void TBraketCheckerForm::followGrid()
{
    // With no current cell gridRow() is 0, and the spin box is left alone.
    if (gridRow() > 0)
        SpinEdit1->setValue(gridRow());
}

void TBraketCheckerForm::StringGrid1KeyDown()
{
    followGrid();
}

void TBraketCheckerForm::StringGrid1KeyPress()
{
    followGrid();
}

void TBraketCheckerForm::StringGrid1MouseUp()
{
    followGrid();
}

void TBraketCheckerForm::fitLineNumbers()
{
    // The last line has the longest number; any number of that many digits
    // must fit, whatever the font's widest digit.
    const int n = gridModel->loaded() ? gridModel->rowCount() : 0;
    if (n == 0)
        return;
    const QModelIndex last = gridModel->index(n - 1, 0);
    const QString text = gridModel->data(last, Qt::DisplayRole).toString();
    const QFontMetrics metrics(StringGrid1->font());
    // The delegate's hint minus the text's own width leaves the cell's margins. The 5-wide number
    // format means 120 lines give "  120", so every five-digit string from "00000" to "99999" is
    // measured.
    const int padding = StringGrid1->cellWidthHint(last) - metrics.horizontalAdvance(text);
    int widest = 0;
    for (char digit = '0'; digit <= '9'; ++digit)
        widest = std::max(widest, metrics.horizontalAdvance(QString(text.size(), QLatin1Char(digit))));
    // The column is never narrower than its loaded width of 30.
    StringGrid1->setColumnWidth(0, std::max(kLoadedColumnWidths[0], widest + padding));
}

void TBraketCheckerForm::goToRow(int row)
{
    moveGridTo(row);
    // The spin box follows the grid; the change it raises finds the grid already on that row.
    SpinEdit1->setValue(gridRow());
}

void TBraketCheckerForm::NextMarkClick()
{
    if (markedRows_.empty())
        return;
    // upper_bound gives the first marked row after the current one, wrapping to the first. With
    // marks {3, 8}: from row 8 it goes to 3, and with no current cell (0) it goes to 3.
    const auto after = std::upper_bound(markedRows_.begin(), markedRows_.end(), gridRow());
    goToRow(after == markedRows_.end() ? markedRows_.front() : *after);
}

void TBraketCheckerForm::PreviousMarkClick()
{
    if (markedRows_.empty())
        return;
    // lower_bound finds the first mark at or after the current row, so the one before it is the
    // last mark strictly before. With marks {3, 8}: from 5 it goes to 3, and from 3 it wraps to 8.
    const auto at = std::lower_bound(markedRows_.begin(), markedRows_.end(), gridRow());
    goToRow(at == markedRows_.begin() ? markedRows_.back() : *(at - 1));
}

void TBraketCheckerForm::F3Key(bool back)
{
    // The find bar takes F3 only while it is open.
    if (findBar->isOpen())
        back ? findBar->findPrevious() : findBar->findNext();
    else
        back ? PreviousMarkClick() : NextMarkClick();
}
