/*
 * Implements the three chained browser controls. Entering a folder goes through
 * TDirectoryListBox::setDirectory, which makes it the process's current folder, redraws the path
 * and subfolders, tells the drive combo which volume holds it and hands it to the file list. The
 * file list reads the matching files and watches the folder, rereading it shortly after changes.
 * Choosing a volume in the combo calls back into setDirectory with the folder last shown on that
 * volume. A folder that cannot be entered is thrown as common::FileError, and the file list leaves
 * opening a file to its owner through its signals.
 */
#include "filebrowser.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStorageInfo>
#include <QStyle>

#include "common/fileio.h"
#include "common/qt/qtext.h"

namespace {
// Item data slot for the full path, so a caption can be indented while opening uses the real path.
constexpr int kPathRole = Qt::UserRole + 1;

std::string folderCannotBeEntered(const QString &folder)
{
    return "フォルダ " + folder.toStdString() + " に移動できません";
}
} // namespace

// ---------------------------------------------------------------- drives

TDriveComboBox::TDriveComboBox(QWidget *parent) : QComboBox(parent)
{
    refreshVolumes();
    connect(this, &QComboBox::activated, this, &TDriveComboBox::driveChosen);
}

void TDriveComboBox::refreshVolumes()
{
    // Blocks the combo's signals while it is cleared and refilled, so the rebuild emits no index
    // changes.
    const QSignalBlocker block(this);
    clear();
    QStringList roots;
    for (const QStorageInfo &v : QStorageInfo::mountedVolumes()) {
        if (!v.isValid() || !v.isReady())
            continue;
        const QString root = v.rootPath();
        // Several mounts can report the same root; each root is listed once.
        if (roots.contains(root))
            continue;
        roots << root;
    }
    // The file system root is always offered, even when it is not among the ready volumes.
    if (!roots.contains(QStringLiteral("/")))
        roots.prepend(QStringLiteral("/"));
    std::sort(roots.begin(), roots.end());
    for (const QString &root : roots) {
        QStorageInfo info(root);
        const QString name = info.name();
        // Example: root "/mnt/usb" with name "DATA" shows as "/mnt/usb [DATA]"; "/" and unnamed
        // volumes show the bare root. The root itself is kept as item data for lookups.
        const QString text = name.isEmpty() || root == QLatin1String("/") ? root : root + QStringLiteral(" [") + name + u']';
        addItem(style()->standardIcon(QStyle::SP_DriveHDIcon), text, root);
    }
}

void TDriveComboBox::followFolder(const QString &folder)
{
    // The volume is the longest root that is a prefix of the folder.
    int best = -1;
    qsizetype bestLength = -1;
    for (int i = 0; i < count(); ++i) {
        const QString root = itemData(i).toString();
        // The trailing slash keeps "/mnt/usb2/x" from matching root "/mnt/usb"; "/" matches every
        // folder, but being shortest it wins only when no other root does.
        const bool under = folder == root || root == QLatin1String("/") ||
                           folder.startsWith(root.endsWith(u'/') ? root : root + u'/');
        if (under && root.size() > bestLength) {
            best = i;
            bestLength = root.size();
        }
    }
    if (best >= 0) {
        // Remembered per volume, so choosing that volume again returns to this folder.
        lastFolder_[itemData(best).toString()] = folder;
        // Blocked so that this programmatic selection emits no signals from the combo.
        const QSignalBlocker block(this);
        setCurrentIndex(best);
    }
}

void TDriveComboBox::driveChosen(int index)
{
    if (!dirList_ || index < 0)
        return;
    const QString root = itemData(index).toString();
    // A volume not yet visited has no entry and falls back to its root.
    const QString folder = lastFolder_.value(root, root);
    common::guarded(window(), [&] {
        try {
            dirList_->setDirectory(folder);
        } catch (const common::FileError &) {
            dirList_->setDirectory(root); // the folder last shown there is gone
        }
    });
}

// ---------------------------------------------------------------- folders

TDirectoryListBox::TDirectoryListBox(QWidget *parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void TDirectoryListBox::setDirectory(const QString &folder)
{
    const QFileInfo info(folder);
    // Made absolute and cleaned, so a relative or ".."-bearing argument is stored in the form that
    // fill splits.
    const QString path = QDir::cleanPath(info.absoluteFilePath());
    // Throws before anything changes: directory_, the list and the chained controls keep their old
    // state.
    if (!info.isDir() || !QDir::setCurrent(path))
        throw common::FileError(folderCannotBeEntered(folder));
    directory_ = path;
    fill();
    // The combo and file list follow only after directory_ is set and the list is filled;
    // directoryChanged fires last.
    if (drive_)
        drive_->followFolder(directory_);
    if (fileList_)
        fileList_->setDirectory(directory_);
    emit directoryChanged(directory_);
}

void TDirectoryListBox::fill()
{
    clear();
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    // The path from the root down, one step of indentation per level.
    QStringList parts = directory_.split(u'/', Qt::SkipEmptyParts);
    QString path = QStringLiteral("/");
    auto *rootItem = new QListWidgetItem(open, QStringLiteral("/"), this);
    rootItem->setData(kPathRole, path);
    // Example: "/home/a" gives "/", "  home" and "    a", the current folder, which is selected;
    // its subfolders follow, indented six spaces.
    int depth = 1;
    for (const QString &part : parts) {
        path = path.endsWith(u'/') ? path + part : path + u'/' + part;
        auto *item = new QListWidgetItem(open, QString(depth * 2, u' ') + part, this);
        item->setData(kPathRole, path);
        ++depth;
    }
    // The last path item is the current folder itself.
    setCurrentRow(count() - 1);
    const QFileInfoList subs =
        QDir(directory_).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &s : subs) {
        auto *item = new QListWidgetItem(closed, QString(depth * 2, u' ') + s.fileName(), this);
        // Subfolders keep their absolute path, so opening one does not depend on its indented
        // caption.
        item->setData(kPathRole, s.absoluteFilePath());
    }
}

void TDirectoryListBox::openItem(QListWidgetItem *item)
{
    if (!item)
        return;
    const QString path = item->data(kPathRole).toString();
    // A folder that vanished or may not be entered is reported; the list is
    // shown anew.
    if (!common::guarded(window(), [&] { setDirectory(path); }))
        fill();
}

void TDirectoryListBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    QListWidgetItem *item = itemAt(event->position().toPoint());
    event->accept();
    openItem(item);
}

void TDirectoryListBox::keyPressEvent(QKeyEvent *event)
{
    // Enter opens the current item as a double-click does; every other key keeps the list's own
    // navigation.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        openItem(currentItem());
        return;
    }
    QListWidget::keyPressEvent(event);
}

// ---------------------------------------------------------------- files

TFileListBox::TFileListBox(QWidget *parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSortingEnabled(false);
    // Each watcher change restarts a 100 ms single-shot timer, so folderChanged runs once, 100 ms
    // after the last change of a burst.
    settle_.setSingleShot(true);
    settle_.setInterval(100);
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, &settle_, qOverload<>(&QTimer::start));
    connect(&settle_, &QTimer::timeout, this, &TFileListBox::folderChanged);
}

void TFileListBox::folderChanged()
{
    // Update clears and rebuilds every item, so the selection, the current item and the scroll
    // position are saved by text or value first and restored by name afterwards.
    const QList<QListWidgetItem *> chosen = selectedItems();
    const QString name = chosen.isEmpty() ? QString() : chosen.first()->text();
    const QString current = currentItem() ? currentItem()->text() : QString();
    const int scrolled = verticalScrollBar()->value();
    Update();
    if (!current.isEmpty()) {
        const QList<QListWidgetItem *> found = findItems(current, Qt::MatchExactly);
        if (!found.isEmpty())
            setCurrentItem(found.first(), QItemSelectionModel::NoUpdate);
    }
    if (!name.isEmpty())
        selectFile(name);
    // Restored last, after selectFile may have scrolled to its item.
    verticalScrollBar()->setValue(scrolled);
}

void TFileListBox::setMask(const QString &mask)
{
    mask_ = mask;
    Update();
}

void TFileListBox::setDirectory(const QString &folder)
{
    directory_ = folder;
    // Only one folder is watched at a time: the previous one is dropped first.
    if (!watcher_.directories().isEmpty())
        watcher_.removePaths(watcher_.directories());
    if (!folder.isEmpty())
        watcher_.addPath(folder); // a folder that cannot be watched is simply read as it is now
    Update();
}

void TFileListBox::Update()
{
    clear();
    if (directory_.isEmpty())
        return;
    // Example: "*.htm*;*.txt" gives two patterns; an empty mask gives none, and entryList with no
    // patterns lists every file.
    const QStringList patterns = mask_.split(u';', Qt::SkipEmptyParts);
    // Without QDir::CaseSensitive the patterns ignore letter case.
    const QStringList names = QDir(directory_).entryList(patterns, QDir::Files | QDir::Hidden | QDir::System,
                                                         QDir::Name | QDir::IgnoreCase);
    addItems(names);
}

QString TFileListBox::FileName() const
{
    const QList<QListWidgetItem *> chosen = selectedItems();
    if (chosen.isEmpty())
        return {};
    // Joins the folder and the selected entry's text; the list holds names only.
    return QDir(directory_).filePath(chosen.first()->text());
}

void TFileListBox::selectFile(const QString &name)
{
    clearSelection();
    const QList<QListWidgetItem *> found = findItems(name, Qt::MatchExactly);
    if (!found.isEmpty()) {
        setCurrentItem(found.first());
        found.first()->setSelected(true);
    }
}

void TFileListBox::mousePressEvent(QMouseEvent *event)
{
    // A right-button press does not move the selection; it opens the mask chooser.
    if (event->button() != Qt::RightButton)
        QListWidget::mousePressEvent(event);
    else
        event->accept();
    // Emitted for every button after the base handling, so the owner sees the press with the
    // selection already moved by a left click and unchanged by a right one.
    emit mouseDown(event->button(), event->modifiers(), event->position().toPoint());
}

void TFileListBox::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        emit dblClick();
        return;
    }
    QListWidget::keyPressEvent(event);
}

void TFileListBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
    // The base handler is never called, so only this signal reports a double-click, and only for
    // the left button.
    if (event->button() == Qt::LeftButton)
        emit dblClick();
}
