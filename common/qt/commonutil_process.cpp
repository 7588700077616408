// TCommonUtil::RunAndWait: starts a program from a whole command line and
// returns when it has ended, while the calling thread's events go on being
// handled.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include "commonutil.h"
#include "common/cmdline.h"

namespace {

// Where the program named first on a command line lives: a name with a
// folder part is taken as it stands (relative to the current folder); a
// bare name is looked for in the folder of the calling program first, then
// along PATH. Empty when there is nothing to start.
QString findProgram(const QString &name)
{
    if (name.isEmpty())
        return {};
    auto runnable = [](const QString &path) {
        const QFileInfo info(path);
        return info.isFile() && info.isExecutable();
    };
    if (name.contains(u'/'))
        return runnable(name) ? QFileInfo(name).absoluteFilePath() : QString();
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(name);
    if (runnable(beside))
        return beside;
    return QStandardPaths::findExecutable(name);
}

} // namespace

void TCommonUtil::RunAndWait(const QString &CommandLine)
{
    const QByteArray line = CommandLine.toUtf8();
    const std::vector<std::string> words = common::splitCommandLine(std::string_view(line.constData(), static_cast<std::size_t>(line.size())));
    if (words.empty())
        return;
    const QString program = findProgram(QString::fromStdString(words.front()));
    if (program.isEmpty())
        return;
    QStringList arguments;
    for (std::size_t i = 1; i < words.size(); ++i)
        arguments << QString::fromStdString(words[i]);

    // The started program shares the caller's console output and current
    // folder and gets no input; nothing of it is read back.
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setStandardInputFile(QProcess::nullDevice());

    bool ended = false;
    QObject::connect(&process, &QProcess::finished, [&ended] { ended = true; });
    QObject::connect(&process, &QProcess::errorOccurred, [&ended, &process](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart || process.state() == QProcess::NotRunning)
            ended = true;
    });
    process.start();
    if (process.state() == QProcess::NotRunning)
        ended = true;

    // Sleep in the event dispatcher until an event arrives (the end of the
    // program is one), handle it, and look again. A call made by a handler
    // in the meantime waits for its own program the same way; this wait
    // looks again only after that call has returned. A request to end the
    // application made meanwhile takes effect once the caller returns to
    // the main loop.
    if (!QCoreApplication::instance()) {
        // No event loop to keep going: a plain blocking wait.
        process.waitForFinished(-1);
        ended = true;
    }
    while (!ended)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);

    // The process has been reaped; its pipes and handles close with it.
    process.close();
}
