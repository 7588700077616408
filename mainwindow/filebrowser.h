#pragma once
// The file browser of the main window: a drive chooser, a folder list and a
// file list chained together. The folder that the folder list shows is the
// process's current folder.
#include <QComboBox>
#include <QFileSystemWatcher>
#include <QTimer>
#include <QListWidget>
#include <QString>
#include <QStringList>

class TFileListBox;
class TDirectoryListBox;

// Lists the mounted volumes; choosing one shows that volume's last folder
// in the folder list.
class TDriveComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TDriveComboBox(QWidget *parent = nullptr);
    void setDirList(TDirectoryListBox *list) { dirList_ = list; }
    // Selects the volume holding `folder` (no signal to the folder list).
    void followFolder(const QString &folder);
    void refreshVolumes();

private:
    void driveChosen(int index);
    TDirectoryListBox *dirList_ = nullptr;
    QHash<QString, QString> lastFolder_; // volume root -> folder last shown on it
};

// The current folder's path from the root down, then its subfolders; a
// double-click opens the folder under the pointer.
class TDirectoryListBox : public QListWidget {
    Q_OBJECT
public:
    explicit TDirectoryListBox(QWidget *parent = nullptr);

    QString Directory() const { return directory_; }
    // Enters the folder: it becomes the process's current folder and the
    // chained controls follow. Throws common::FileError when it cannot be
    // entered; nothing changes then.
    void setDirectory(const QString &folder);

    void setFileList(TFileListBox *list) { fileList_ = list; }
    void setDriveCombo(TDriveComboBox *combo) { drive_ = combo; }

signals:
    void directoryChanged(const QString &folder);

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void fill();
    void openItem(QListWidgetItem *item);

    QString directory_;
    TFileListBox *fileList_ = nullptr;
    TDriveComboBox *drive_ = nullptr;
};

// The files of one folder whose names match Mask (letter case ignored; a
// mask may hold several patterns separated by ";"). The list follows the
// folder: a file saved into it, renamed or deleted shows at once, and the
// selection stays on its file. Enter on a file is a double-click.
class TFileListBox : public QListWidget {
    Q_OBJECT
public:
    explicit TFileListBox(QWidget *parent = nullptr);

    QString Mask() const { return mask_; }
    void setMask(const QString &mask); // reads the folder again
    QString Directory() const { return directory_; }
    void setDirectory(const QString &folder);
    // Full path of the selected entry; empty when none is selected.
    QString FileName() const;
    // Selects the entry of that name (no entry selected when it is missing).
    void selectFile(const QString &name);
    void Update(); // reads the folder again

signals:
    void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint &pos);
    void dblClick();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void folderChanged();

    QString mask_ = QStringLiteral("*.htm*");
    QString directory_;
    QFileSystemWatcher watcher_;
    QTimer settle_; // a burst of changes (a save's temporary file and rename) is read once
};
