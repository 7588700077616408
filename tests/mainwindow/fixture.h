/*
 * Gives each main-window test a temporary folder holding a program folder, a document folder and
 * the settings location. It also records failure reports and the window's own message boxes in
 * vectors the test inspects. SetUp makes the folders, a default excluded-tag list and the failure
 * sink; open then builds the window and hooks its boxes, and the helpers write and read files,
 * drive the file list and read the views. TearDown destroys the window before it unsets the sink,
 * so failures raised while the window is destroyed are still recorded.
 */
#pragma once
// A main window in a temporary world: its own program folder, settings and
// document folder; failure boxes and the window's own message boxes are
// recorded instead of shown.
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "common/fileio.h"
#include "common/qt/qtext.h"
#include "mainwindow/zezoravazadaform.h"

// One recorded box; reports from the failure sink are always stored with the Critical icon.
struct Box {
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        // Kept so that TearDown can restore the current directory whatever the window or the test
        // changed.
        oldCurrent = QDir::currentPath();
        QDir(tmp.path()).mkpath(QStringLiteral("prog"));
        QDir(tmp.path()).mkpath(QStringLiteral("docs"));
        // Native user-scope settings are redirected into the temporary folder, so tests read and
        // write no settings outside it.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, tmp.filePath(QStringLiteral("settings")));
        common::setFailureSink([this](QWidget *, const QString &caption, const QString &text) {
            failures.push_back({caption, text, QMessageBox::Critical});
        });
        // Default list with CR LF breaks; tests needing other content overwrite it before calling
        // open.
        writeFile(programFolder() + "ignore.trm", "BR\r\nIMG\r\n");
    }

    void TearDown() override
    {
        form.reset();
        common::setFailureSink(nullptr);
        QDir::setCurrent(oldCurrent);
    }

    // Makes the window as the program start does, and records its boxes.
    TZezoravaZadaForm &open(const QString &programFile = {})
    {
        // An empty argument means prog/nestview; the program path given decides which folder the
        // window uses for its list, its hand-over file and its help file.
        form = std::make_unique<TZezoravaZadaForm>(nullptr, programFile.isEmpty() ? programPath() : programFile);
        // The hook is set only after construction, so a box shown while the window is being built
        // is not recorded here.
        form->messageBox = [this](QMessageBox::Icon icon, const QString &caption, const QString &text) {
            boxes.push_back({caption, text, icon});
        };
        return *form;
    }

    // Settings written by the window for the program "nestview".
    QString setting(const QString &key, const QString &program = QStringLiteral("nestview"))
    {
        // Reads the same organisation and application pair the window writes, with keys under the
        // group prefix.
        QSettings s(QStringLiteral("ORIVANT"), program);
        return s.value(QStringLiteral("MOSSGATE/") + key).toString();
    }
    void storeSetting(const QString &key, const QString &value)
    {
        QSettings s(QStringLiteral("ORIVANT"), QStringLiteral("nestview"));
        s.setValue(QStringLiteral("MOSSGATE/") + key, value);
    }

    QString programPath() const { return tmp.filePath(QStringLiteral("prog/nestview")); }
    std::string programFolder() const { return tmp.filePath(QStringLiteral("prog")).toStdString() + "/"; }
    QString docs() const { return tmp.filePath(QStringLiteral("docs")); }
    std::string doc(const std::string &name) const { return docs().toStdString() + "/" + name; }

    static void writeFile(const std::string &path, std::string_view bytes)
    {
        QFile f(QString::fromStdString(path));
        // ASSERT in a void helper only leaves the helper; the calling test goes on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    static std::string readFile(const std::string &path)
    {
        QFile f(QString::fromStdString(path));
        if (!f.open(QIODevice::ReadOnly))
            return "<missing>";
        return f.readAll().toStdString();
    }
    static bool exists(const std::string &path) { return QFile::exists(QString::fromStdString(path)); }

    // Shows the document folder with every file and double-clicks `name`.
    void doubleClick(const std::string &name)
    {
        form->DirectoryListBox1->setDirectory(docs());
        // The mask "*.*" lists every file, so a name with any extension can be selected.
        form->FileListBox1->setMask(QStringLiteral("*.*"));
        form->FileListBox1->selectFile(QString::fromStdString(name));
        // Reports raised by the double-click go through guarded to the failure sink, so a refused
        // load is recorded in failures and the test goes on.
        common::guarded(form.get(), [this] { form->FileListBox1DblClick(); });
    }

    // The rows of the indented-lines view, as bytes.
    std::vector<std::string_view> shownLines() const
    {
        std::vector<std::string_view> rows;
        for (std::size_t i = 0; i < form->ShowResultListModel->lineCount(); ++i)
            rows.push_back(form->ShowResultListModel->line(i));
        return rows;
    }

    QString tabCaption(QWidget *tab) const { return form->PageControl1->tabText(form->PageControl1->indexOf(tab)); }

    // Declared before form, so on destruction the window goes first and its exit writes land while
    // the folder still exists.
    QTemporaryDir tmp;
    QString oldCurrent;
    std::unique_ptr<TZezoravaZadaForm> form;
    std::vector<Box> failures; // the general error handler's boxes
    std::vector<Box> boxes;    // the window's own boxes
};
