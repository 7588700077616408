// The line-analysis launch end to end: the window writes w.htm, starts the
// real pairscan through RunAndWait, waits for it and deletes w.htm. pairscan
// writes what it shows to PAIRSCAN_REPORT and closes itself.
#include <QCoreApplication>
#include <QFile>
#include <QTimer>

#include "nkf32/nkf32.h"

#include "fixture.h"

namespace {

class LaunchTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        report = tmp.filePath(QStringLiteral("report.txt"));
        qputenv("PAIRSCAN_REPORT", QFile::encodeName(report));
    }
    void TearDown() override
    {
        qunsetenv("PAIRSCAN_REPORT");
        WindowTest::TearDown();
    }
    QString launchAndReport(TZezoravaZadaForm &w)
    {
        QFile::remove(report);
        w.TagCheckClick(); // the window's own RunAndWait: the real pairscan beside this test
        QFile f(report);
        if (!f.open(QIODevice::ReadOnly))
            return QStringLiteral("<pairscan wrote no report>");
        return QString::fromUtf8(f.readAll());
    }
    QString report;
};

TEST_F(LaunchTest, HandsTheIndentedLinesToPairscanAndRemovesTheFile)
{
    // A program folder and a document name holding blanks.
    QDir(tmp.path()).mkpath(QStringLiteral("program files"));
    const QString program = tmp.filePath(QStringLiteral("program files/nestview"));
    writeFile(tmp.filePath(QStringLiteral("program files/ignore.trm")).toStdString(), "BR\r\n");
    writeFile(doc("my page.htm"), "<html><body><div><p>a<br>b</p><td>open</body></html>");
    auto &w = open(program);
    doubleClick("my page.htm");
    const QString got = launchAndReport(w);
    EXPECT_TRUE(got.contains(QStringLiteral("Totalcount: 全9 件中"))) << got.toStdString();
    EXPECT_TRUE(got.contains(QStringLiteral("    7\t子は？\t\t      <td>open"))) << got.toStdString();
    EXPECT_TRUE(got.contains(QStringLiteral("    8\t\t親は？\t      </body>"))) << got.toStdString();
    EXPECT_TRUE(got.contains(QStringLiteral("    5\t\t\t        <br>b"))) << got.toStdString(); // BR excluded
    EXPECT_FALSE(exists(tmp.filePath(QStringLiteral("program files/w.htm")).toStdString()));
    EXPECT_TRUE(failures.empty());
}

TEST_F(LaunchTest, WithNoDocumentLoadedPairscanShowsAnEmptyText)
{
    auto &w = open();
    const QString got = launchAndReport(w);
    EXPECT_TRUE(got.contains(QStringLiteral("Totalcount: 全0 件中"))) << got.toStdString();
    EXPECT_FALSE(exists(programFolder() + "w.htm"));
}

} // namespace

namespace {

// The caption and the About box read the running program's version block.
TEST_F(WindowTest, CaptionAndAboutBoxShowTheVersionBlock)
{
    const QString copy = tmp.filePath(QStringLiteral("prog/nestview"));
    ASSERT_TRUE(QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/nestview"), copy));
    char library[101] = {};
    GetNkfVersion(library);
    struct Case {
        QString program, caption, version, comments, copyright;
    };
    const Case cases[] = {
        {copy, QStringLiteral("Quillon Ver.1.2.0.49"), QStringLiteral("Ver.1.2.0.49"),
         QStringLiteral("Remarks:HTMLファイルをタグで構造化、束ねる\r\nNkf") + QString::fromUtf8(library) +
             QStringLiteral("を使用"),
         QStringLiteral("Copyright:Copyright (C) ORIVANT")},
        {tmp.filePath(QStringLiteral("prog/ignore.trm")), QStringLiteral("Quillon Ver."), QStringLiteral("Ver."),
         QStringLiteral("Remarks:\r\nNkf") + QString::fromUtf8(library) + QStringLiteral("を使用"),
         QStringLiteral("Copyright:")},
    };
    for (const Case &c : cases) {
        auto &w = open(c.program);
        EXPECT_EQ(w.windowTitle(), c.caption);
        for (int i = 0; i < 2; ++i) { // twice in a row, the same captions
            QTimer::singleShot(0, w.AboutBox, [&w] { w.AboutBox->OKButtonClick(); });
            w.about1Click();
            EXPECT_EQ(w.AboutBox->Version->text(), c.version);
            EXPECT_EQ(w.AboutBox->Comments->text(), c.comments);
            EXPECT_EQ(w.AboutBox->Copyright->text(), c.copyright);
        }
    }
}

} // namespace
