/*
 * Main window: a file picked in the file list is read, optionally converted to Shift-JIS, shown in
 * the source view a piece at a time, and then structured. The shared result feeds the list model
 * and the indent tree, and it can be saved or handed to an external line-analysis command.
 * messageBox, chooseSavePath, runAndWait and shellOpen are callable members set in the
 * constructor, so other code such as the start options can replace them. Settings are read at
 * creation and written at destruction, followed by the excluded-tag list, which is written only
 * when its serialized bytes changed. Failures are mostly thrown as common::FileError.
 */
#include "zezoravazadaform.h"

#include <algorithm>

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QSettings>
#include <QTemporaryDir>
#include <QUrl>

#include "common/fileio.h"
#include "common/qt/appsetup.h"
#include "common/qt/desktopopen.h"
#include "common/qt/qtext.h"
#include "common/version/versioninfo.h"
#include "engine/saving.h"
#include "engine/document.h"
#include "engine/structuring.h"
#include "engine/textfile.h"
#include "nkf32/nkfconvert.h"
#include "passprogress.h"
#include "settings.h"
#include "startup.h"

namespace {

// The source view holds at most this many bytes of text.
constexpr std::size_t kMemoLimit = std::size_t{1} << 30;

std::string localPath(const QString &path)
{
    // Gives the path's bytes in the file system's encoding, as the engine and common functions
    // take std::string paths.
    return QFile::encodeName(path).toStdString();
}

QString utf8(std::string_view s)
{
    return common::fromUtf8(s);
}

} // namespace

// ====================================================================== construction

TZezoravaZadaForm::TZezoravaZadaForm(QWidget *parent, const QString &programFile)
    : QMainWindow(parent), ProgramFile(programFile.isEmpty() ? QCoreApplication::applicationFilePath() : programFile)
{
    setObjectName(QStringLiteral("ZezoravaZadaForm"));
    CommonUtil1 = new TCommonUtil(this);
    // Defaults of the replaceable callbacks: a modal box, the save dialog (empty on cancel), a
    // blocking run of a command line, and a desktop open that reports failure in a box.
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
    shellOpen = [this](const QString &path) {
        const QUrl url = QUrl::fromLocalFile(path);
        common::openWithDesktop(url, [this, url] {
            messageBox(QMessageBox::Critical, QStringLiteral("開けません"), common::desktopOpenFailureText(url));
        });
    };

    buildWindow();
    buildMenus();
    buildOpening();
    AboutBox = new TAboutBox(this);
    MaskSetForm = new TMaskSetForm(this);
    // FormCreate runs last, once the window, its dialogs and the callbacks exist, since it sets
    // the title, tab and stored values on them.
    FormCreate();
}

TZezoravaZadaForm::~TZezoravaZadaForm()
{
    // FormDestroy sets destroyed_, so any further call to it returns at once.
    FormDestroy();
}

// ====================================================================== start and end

QString TZezoravaZadaForm::captionWithVersion() const
{
    QString os, version, flags, type;
    CommonUtil1->GetFixedVersion(ProgramFile, os, version, flags, type);
    // Only the version field is used: for version "1.2" the title is the program title followed by
    // " Ver.1.2".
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
    // The trailing '/' lets file names be appended directly.
    if (!ProgramFolder.endsWith(u'/'))
        ProgramFolder += u'/';
    Files = common::ProgramFiles::forProgramFolder(localPath(ProgramFolder));
    // The list and its stored copy are emptied first, so if loading fails the window shows an
    // empty list and the stored copy stays unset.
    IgnoreTagList.clear();
    storedIgnoreTags_.reset();
    common::guarded(this, [this] {
        IgnoreTagList = engine::IgnoreList::load(Files.ignoreListToRead());
        storedIgnoreTags_ = IgnoreTagList.serialize();
    });
    // -1 leaves no row current.
    showIgnoreTags(-1);
}

void TZezoravaZadaForm::FormDestroy()
{
    if (destroyed_)
        return;
    destroyed_ = true;
    if (!common::guarded(this, [this] { RegWrite(); }))
        return; // the excluded-tag list is then not saved
    common::guarded(this, [this] { saveIgnoreTags(); });
}

void TZezoravaZadaForm::RegRead()
{
    // The key is the base name without the last suffix: "nestview.exe" gives "nestview".
    const StoredSettings stored = readSettings(QFileInfo(ProgramFile).completeBaseName());
    // Each setting is applied in turn; one that cannot be read or applied
    // ends the reading, and the ones after it keep the design values.
    if (stored.count >= 1)
        FileListBox1->setMask(stored.values.mask);
    // Settings apply in their stored order: a count of 2 sets the mask and the folder and leaves
    // the Shift-JIS box as designed.
    if (stored.count >= 2)
        DirectoryListBox1->setDirectory(stored.values.directory);
    if (stored.count >= 3)
        isShiftJis->setChecked(stored.values.shiftJis);
    // Thrown after the settings read so far are applied; the window's place is then not restored.
    if (!stored.failure.isEmpty())
        throw common::FileError(stored.failure.toStdString());
    // The window's size and place, beside the other settings.
    QSettings s(QStringLiteral("ORIVANT"), QFileInfo(ProgramFile).completeBaseName());
    s.beginGroup(QStringLiteral("MOSSGATE"));
    common::restoreWindowPlace(*this, s);
}

void TZezoravaZadaForm::RegWrite()
{
    {
        // In its own scope, so the window place is written and this QSettings is destroyed before
        // writeSettings runs and perhaps throws.
        QSettings s(QStringLiteral("ORIVANT"), QFileInfo(ProgramFile).completeBaseName());
        s.beginGroup(QStringLiteral("MOSSGATE"));
        common::saveWindowPlace(*this, s);
    }
    writeSettings(QFileInfo(ProgramFile).completeBaseName(),
                  {FileListBox1->Mask(), DirectoryListBox1->Directory(), isShiftJis->isChecked()});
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
    // One read serves both steps; refusedByTextCheck returns true after a box or throws, before
    // anything on screen changes.
    engine::LoadedDocument doc = readDocument(path);
    if (refusedByTextCheck(doc, path))
        return;
    SaveDialog1->setDirectory(FileListBox1->Directory());
    SaveDialog1->selectFile(path);
    emptyResultViews();
    // The list and FixedResult are emptied before a later load failure is thrown, so the source
    // view still shows the previous text.
    throwLoadFailure(doc);
    // The fill holds a view into Memo1Bytes, so it is stopped before those bytes are replaced.
    Memo1Fill->stop();
    Memo1Bytes = std::move(doc.text);
    Memo1Fill->show(Memo1Bytes);
    showDocumentName(path);
    // The first piece and the new tab names are painted before the structuring, which runs to its
    // end before this returns.
    repaint();
    StructuringDo();
}

// One read of the file: the text check, the optional conversion to
// Shift-JIS and the line breaks; the outcome says how it went.
engine::LoadedDocument TZezoravaZadaForm::readDocument(const QString &path)
{
    const engine::Conversion toSjis{[] { return SetNkfOption("-s") == 0; }, nkf::keeps, nkf::convert};
    engine::LoadRequest request;
    request.maxBytes = kMemoLimit;
    // Unless the Shift-JIS box is checked, the request carries no conversion.
    request.conversion = isShiftJis->isChecked() ? &toSjis : nullptr;
    return engine::loadDocument(localPath(path), request);
}

// A refusal of the text check is shown in its message box; reading past
// the end goes to the general error handler.
bool TZezoravaZadaForm::refusedByTextCheck(const engine::LoadedDocument &doc, const QString &path)
{
    const std::string name = QFileInfo(path).fileName().toStdString();
    // Only the three outcomes of the check are handled here; all others, including the later
    // failures, fall through to throwLoadFailure.
    switch (doc.outcome) {
    case engine::LoadOutcome::CannotOpen:
        messageBox(QMessageBox::Critical, utf8(engine::kHeldByOtherCaption), utf8(engine::heldByOtherText(name)));
        return true;
    case engine::LoadOutcome::EndOfFile:
        throw common::FileError(engine::kReadPastEndText);
    case engine::LoadOutcome::NotText:
        messageBox(QMessageBox::Critical, utf8(engine::kNotTextCaption), utf8(engine::notTextText(name)));
        return true;
    default:
        return false;
    }
}

// A load that failed after the check ends the command with its text.
void TZezoravaZadaForm::throwLoadFailure(const engine::LoadedDocument &doc)
{
    switch (doc.outcome) {
    case engine::LoadOutcome::ReadError:
        throw common::FileError(doc.message);
    case engine::LoadOutcome::TooLarge:
        throw common::FileError("文字列の大きさが メモ の制限を越えました");
    case engine::LoadOutcome::ConversionFailed:
        throw common::FileError("文字コードを変換できません");
    default:
        break;
    }
}

void TZezoravaZadaForm::showDocumentName(const QString &path)
{
    // For "a.htm" the three tabs read 「a.htm」 plus their own suffix; BracketedName is also passed
    // to the line-analysis command.
    BracketedName = QStringLiteral("「") + QFileInfo(path).fileName() + QStringLiteral("」");
    PageControl1->setCurrentWidget(TabOriginal);
    PageControl1->setTabText(PageControl1->indexOf(TabOriginal), BracketedName + QStringLiteral("　オリジナル"));
    PageControl1->setTabText(PageControl1->indexOf(TabIndented), BracketedName + QStringLiteral("　インデント"));
    PageControl1->setTabText(PageControl1->indexOf(TabStructure), BracketedName + QStringLiteral("　構造化"));
}

void TZezoravaZadaForm::emptyResultViews()
{
    ShowResultListModel->clear();
    // With FixedResult null, Save and the line analysis write empty files.
    FixedResult.reset();
}

std::string TZezoravaZadaForm::traceFilePath()
{
    // The trace file goes to the current working folder, not beside the program.
    return localPath(QDir::current().filePath(QStringLiteral("runlog.log")));
}

void TZezoravaZadaForm::StructuringDo()
{
    // Dropped first, so if structuring throws, FixedResult stays null.
    FixedResult.reset();
    PassProgress progress(traceFilePath(), Memo1Bytes.size(), ProgressBar1, StatusBar1, StatusText);
    auto result = std::make_shared<const engine::StructureResult>(
        engine::structure(Memo1Bytes, engine::TagSet(IgnoreTagList.entries()), &progress));
    progress.finish();

    // FixedResult, the list model and the tree share one result; the indented tab is current while
    // the tree loads, and the structure tab is shown last.
    FixedResult = result;
    ShowResultListModel->setText(result);
    PageControl1->setCurrentWidget(TabIndented);
    TreeIndent1->LoadIndentedLines(result);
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
    // The dialog opens on the current mask: item 1 for "*.*", 0 for "*.htm*", otherwise 2 with the
    // text after "*.", so "*.txt" gives "txt", cut to 20 characters.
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
    // Index 2 and any other builds "*." plus the typed text; an empty field gives "*.".
    default:
        FileListBox1->setMask(QStringLiteral("*.") + MaskSetForm->extedit->text());
        break;
    }
    // A new mask empties the source view, its bytes and every result; the fill is stopped first,
    // as it holds a view into Memo1Bytes.
    Memo1Fill->stop();
    Memo1->clear();
    Memo1Bytes.clear();
    emptyResultViews();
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
    // The status text is set even when no file is selected.
    setStatusText(QStringLiteral("ブラウザを起動します"));
    const QString file = FileListBox1->FileName();
    if (!file.isEmpty())
        shellOpen(file); // a failure is reported when the desktop's opener gives up
}

QString TZezoravaZadaForm::helpFilePath() const
{
    const QFileInfo program(ProgramFile);
    // For /opt/x/nestview the help file is /opt/x/nestview.chm.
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
    // The same version block as GetVersionInfo reads, by output.
    const versioninfo::VersionInfo info = versioninfo::getVersionInfo(localPath(ProgramFile));
    auto text = [&info](versioninfo::Output o) { return QString::fromStdString(info[o]); };
    char libraryVersion[101] = {};
    GetNkfVersion(libraryVersion);
    // The last byte is cleared again after the call, so fromUtf8 stops within the 101-byte buffer
    // whatever the library wrote.
    libraryVersion[100] = '\0';
    AboutBox->setTexts(text(versioninfo::VersionText), text(versioninfo::Comments), text(versioninfo::LegalCopyright),
                       QString::fromUtf8(libraryVersion));
    AboutBox->exec();
}

void TZezoravaZadaForm::Save1Click()
{
    const QString path = chooseSavePath();
    if (path.isEmpty())
        return;
    // Without a result the chosen file is written empty.
    common::writeFileAtomic(localPath(path), [&](const common::ByteSink &sink) {
        if (FixedResult)
            engine::writeStructuredSource(*FixedResult, sink);
    });
}

// For "/w/a b/w.htm" and 「x.htm」 both arguments are quoted, giving one argument each despite the
// blank.
QString TZezoravaZadaForm::lineAnalysisCommand(const QString &handOverPath) const
{
    // Quoted, so that a folder or a document name holding blanks stays one argument.
    return QStringLiteral("pairscan \"%1\" \"%2\"").arg(QDir::toNativeSeparators(handOverPath), BracketedName);
}

void TZezoravaZadaForm::TagCheckClick()
{
    // Beside the program when this user may write there, else in a private
    // folder of theirs that goes with the file.
    QString folder = QFile::decodeName(Files.handOverFolder().c_str());
    std::optional<QTemporaryDir> privateFolder;
    if (folder.isEmpty()) {
        privateFolder.emplace(QDir(QDir::tempPath()).filePath(QStringLiteral("quillon-XXXXXX")));
        if (!privateFolder->isValid())
            throw common::FileError(common::cannotCreateText(
                localPath(QDir(QDir::tempPath()).filePath(QStringLiteral("quillon-XXXXXX/w.htm")))));
        folder = privateFolder->path() + u'/';
    }
    const QString path = folder + QStringLiteral("w.htm");
    common::writeFileAtomic(localPath(path), [&](const common::ByteSink &sink) {
        if (FixedResult)
            FixedResult->writeViewLines(sink);
    });
    // runAndWait returns when the command ends, so the file is removed only afterwards.
    runAndWait(lineAnalysisCommand(path));
    QFile::remove(path); // a failure to delete is ignored
}

// ====================================================================== excluded-tag list

void TZezoravaZadaForm::saveIgnoreTags()
{
    std::string bytes = IgnoreTagList.serialize();
    // A stored copy that is unset never equals the bytes, so after a failed load the list is
    // always written.
    if (storedIgnoreTags_ == bytes)
        return; // unchanged: the file is not touched
    Files.writeIgnoreList(bytes);
    // Updated only after the write returned, so a throw keeps the old copy and the next save tries
    // again.
    storedIgnoreTags_ = std::move(bytes);
}

void TZezoravaZadaForm::showIgnoreTags(int selectRow)
{
    IgnoreTags->clear();
    for (const std::string &e : IgnoreTagList.entries())
        IgnoreTags->addItem(common::fromSjis(e));
    // Rows out of range, such as -1 or count, leave no row current.
    if (selectRow >= 0 && selectRow < IgnoreTags->count())
        IgnoreTags->setCurrentRow(selectRow);
    else
        IgnoreTags->setCurrentRow(-1);
}

void TZezoravaZadaForm::AddIgnoreTagClick()
{
    // The add panel is placed at fixed coordinates within the window.
    IgnoreAddPanel->move(5, 56);
    IgnoreAddPanel->show();
    IgnoreAddPanel->raise();
    AddTag->setFocus();
}

QString TZezoravaZadaForm::AddTagKeyPress(const QString &typed)
{
    QString out;
    // "<br>" gives "BR": angle brackets are dropped and only ASCII a-z is raised; other
    // characters, such as full-width letters, stay as they are.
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
    // Escape empties and hides the field and counts as handled.
    if (key == Qt::Key_Escape) {
        AddTag->clear();
        IgnoreAddPanel->hide();
        return true;
    }
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    std::string added;
    // Only Enter adds the field's text, in Shift-JIS; any other key still deduplicates, reshows
    // and saves the list, and returns false so the caller may insert the typed character.
    if (enter) {
        added = common::toSjis(AddTag->text());
        IgnoreTagList.insert(added);
        AddTag->clear();
        IgnoreAddPanel->hide();
    }
    IgnoreTagList.deduplicate();
    int select = IgnoreTags->currentRow();
    if (enter) {
        // The highlight goes to the entry just added, wherever the sorting put it.
        const std::vector<std::string> &entries = IgnoreTagList.entries();
        const auto at = std::find(entries.begin(), entries.end(), added);
        // -1 when the entry is no longer in the list, which showIgnoreTags shows as no row.
        select = at == entries.end() ? -1 : static_cast<int>(at - entries.begin());
    }
    showIgnoreTags(select);
    saveIgnoreTags();
    return enter;
}

void TZezoravaZadaForm::DelIgnoreTagClick()
{
    const int p = IgnoreTags->currentRow();
    // A current row without a selected item counts as no cursor.
    if (p < 0 || IgnoreTags->selectedItems().isEmpty()) {
        messageBox(QMessageBox::Information, QStringLiteral("削除？"), QStringLiteral("カーソルが設定されていません"));
        return;
    }
    // The removal is not saved here; the next Enter or Escape in the add field or FormDestroy
    // writes it.
    IgnoreTagList.removeAt(static_cast<std::size_t>(p));
    const int left = static_cast<int>(IgnoreTagList.size());
    // The highlight stays on row p, or moves to the new last row: removing row 4 of 5 selects row
    // 3, and removing the only entry gives -1.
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
        // Delete in the tag list is consumed; other keys go on to the list.
        return key->key() == Qt::Key_Delete;
    }
    if (watched == AddTag) {
        bool taken = false;
        // taken is true only when AddTagKeyDown returned true, which it does for Escape and Enter.
        common::guarded(this, [&] { taken = AddTagKeyDown(key->key()); });
        if (taken)
            return true;
        const QString typed = key->text();
        // Printable text, 0x20 and up, is filtered and inserted here and the event consumed, so
        // the raw character never reaches the field; control keys such as Backspace pass on.
        if (!typed.isEmpty() && typed.at(0).unicode() >= 0x20) {
            AddTag->insert(AddTagKeyPress(typed));
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}
