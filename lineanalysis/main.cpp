// pairscan: the line-analysis program. Its first argument names the file
// to analyse; further arguments are ignored.
#include <QApplication>
#include <QFile>
#include <QTimer>

#include "common/fileio.h"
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
    QApplication::setApplicationName(QStringLiteral("Deviraz"));
    common::setApplicationTitle(QStringLiteral("Deviraz"));

    TBraketCheckerForm form(arguments);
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
    return app.exec();
}
