// pairscan started as a program by RunAndWait, the way the main program's
// line-analysis launch starts it: the indented lines go into w.htm in the
// program folder, pairscan runs on it, and w.htm is deleted afterwards.
// PAIRSCAN_REPORT makes pairscan write what its window shows and close.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "common/fileio.h"
#include "common/qt/commonutil.h"

namespace {

class Launch : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("my tools")));
        folder = dir.filePath(QStringLiteral("my tools"));
        report = dir.filePath(QStringLiteral("report.txt"));
        qputenv("PAIRSCAN_REPORT", QFile::encodeName(report));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(QStringLiteral("config"))));
    }
    void TearDown() override
    {
        qunsetenv("PAIRSCAN_REPORT");
        qunsetenv("XDG_CONFIG_HOME");
    }

    // Writes w.htm, runs the command line built by `commandFor` from its
    // path, deletes w.htm, and gives pairscan's report.
    template <class Build>
    QString launch(const std::string &indentedText, Build commandFor)
    {
        const QString wHtm = QDir(folder).filePath(QStringLiteral("w.htm"));
        common::writeFileAtomic(QFile::encodeName(wHtm).toStdString(), indentedText);
        QFile::remove(report);
        util.RunAndWait(commandFor(wHtm));
        QFile::remove(wHtm);
        EXPECT_FALSE(QFile::exists(wHtm));
        QFile f(report);
        if (!f.open(QIODevice::ReadOnly))
            return QStringLiteral("<pairscan wrote no report>");
        return QString::fromUtf8(f.readAll());
    }

    QTemporaryDir dir;
    QString folder, report;
    TCommonUtil util;
};

const std::string kIndented = "<div>\r\n  <span>\x95\x5c\r\n  </div>\r\n</div>\r\n";

TEST_F(Launch, QuotedPathAndNameLoadTheFile)
{
    const QString shown = launch(kIndented, [](const QString &path) {
        return QStringLiteral("pairscan \"%1\" \"%2\"").arg(path, QStringLiteral("「my page.htm」"));
    });
    // The open dialog speaks Japanese, as nestview's does.
    EXPECT_EQ(shown, QStringLiteral("Totalcount: 全4 件中\n"
                                    "SpinEdit1: 1 of 4\n"
                                    "rows: 5\n"
                                    "OpenDialog1: アドレス:\n"
                                    "MarkCount:  印のある行 2 (F3 で次へ)\n"
                                    "    1\t\t\t<div>\n"
                                    "    2\t子は？\t\t  <span>表\n"
                                    "    3\t\t親は？\t  </div>\n"
                                    "    4\t\t\t</div>\n"));
}

TEST_F(Launch, UnquotedPathWithBlankGivesAnEmptyWindow)
{
    const QString shown = launch(kIndented, [](const QString &path) {
        return QStringLiteral("pairscan %1 %2").arg(path, QStringLiteral("「page.htm」"));
    });
    EXPECT_EQ(shown, QStringLiteral("Totalcount: 全　0行のうち\nSpinEdit1: 0 of 0\nrows: 3\nOpenDialog1: アドレス:\n"));
}

TEST_F(Launch, NoDocumentLoadedGivesAnEmptyText)
{
    const QString shown = launch(std::string(), [](const QString &path) {
        return QStringLiteral("pairscan \"%1\" \"\"").arg(path);
    });
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Totalcount: 全0 件中\n"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("\nrows: 1\n"))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("MarkCount:  印のある行 0 (F3 で次へ)\n"))) << shown.toStdString();
}

} // namespace
