// Getting at documents and lines without the mouse or from outside: a file
// dropped on the window or named on the command line is opened as a
// double-click would, and Ctrl+F finds a text in the indented lines and the
// tree.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

#include "common/fileio.h"
#include "common/qt/find.h"
#include "common/qt/qtext.h"
#include "zezoravazadaform.h"

namespace {

// The one local file a drop carries, or empty.
QString droppedFile(const QMimeData *data)
{
    if (!data || !data->hasUrls())
        return {};
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || !urls.first().isLocalFile())
        return {};
    const QFileInfo file(urls.first().toLocalFile());
    return file.isFile() ? file.absoluteFilePath() : QString();
}

} // namespace

void TZezoravaZadaForm::buildOpening()
{
    setAcceptDrops(true);
    ShowResultFind = new common::FindBar(ShowResultList);
    TreeFind = new common::FindBar(TreeIndent1);
}

void TZezoravaZadaForm::openDocument(const QString &path)
{
    const QFileInfo file(path);
    if (!file.isFile())
        throw common::FileError("ファイル " + path.toStdString() + " は開けません");
    DirectoryListBox1->setDirectory(file.absolutePath());
    PageControl1->setCurrentWidget(TabSelect);
    FileListBox1->selectFile(file.fileName());
    if (FileListBox1->FileName().isEmpty()) {
        // The mask hides it: show every file, so that the list holds what is loaded.
        FileListBox1->setMask(QStringLiteral("*.*"));
        FileListBox1->selectFile(file.fileName());
    }
    FileListBox1->setFocus();
    FileListBox1DblClick();
}

void TZezoravaZadaForm::dragEnterEvent(QDragEnterEvent *event)
{
    if (!droppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TZezoravaZadaForm::dropEvent(QDropEvent *event)
{
    const QString path = droppedFile(event->mimeData());
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    common::guarded(this, [&] { openDocument(path); });
}
