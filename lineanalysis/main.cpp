// pairscan: the line-analysis program. Its first argument names the file
// to analyse; further arguments are ignored.
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTimer>

#include "common/fileio.h"
#include "common/qt/appsetup.h"
#include "common/qt/qtext.h"
#include "lineanalysis/braketcheckerform.h"
#include "lineanalysis/report.h"

int main(int argc, char **argv)
{
    // The arguments as the program received them: Qt takes the ones it
    // knows out of argv, but a file may well be named like one of them.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);

    QApplication app(argc, argv);
    common::setUpJapaneseApplication(app, QStringLiteral("Deviraz"));

    // The window's place is kept between starts, under the organisation of
    // both programs and the program file's name.
    QSettings settings(QStringLiteral("ORIVANT"), QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
    TBraketCheckerForm form(arguments);
    common::restoreWindowPlace(form, settings);
    form.show();

    // For the tests that start pairscan from another program: write what
    // the window shows to the file named by PAIRSCAN_REPORT once the start
    // is over, then close the window.
    const QString reportPath = qEnvironmentVariable("PAIRSCAN_REPORT");
    if (!reportPath.isEmpty()) {
        QTimer::singleShot(0, &form, [&form, reportPath] {
            common::guarded(&form, [&] {
                common::writeFileAtomic(QFile::encodeName(reportPath).toStdString(), lineanalysis::describeWindow(form).toStdString());
            });
            form.close();
        });
    }
    const int status = app.exec();
    if (reportPath.isEmpty()) // a run for the tests leaves the user's settings alone
        common::saveWindowPlace(form, settings);
    return status;
}
