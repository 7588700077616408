/*
 * Opens a URL or a local file with the desktop's default program and reports failure through an
 * optional callback. When xdg-open is on PATH it is run without waiting, and a failed start or an
 * abnormal or non-zero exit counts as failure. Without it, QDesktopServices is asked instead.
 * desktopOpenFailureText builds the Japanese message for such a failure.
 */
#include "desktopopen.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>

namespace common {

void openWithDesktop(const QUrl &url, const std::function<void()> &failed)
{
    // xdg-open tells by its exit status whether a program took the target
    // (QDesktopServices only tells whether xdg-open itself started).
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        if (!QDesktopServices::openUrl(url) && failed)
            failed();
        return;
    }
    // The process has no parent; each handler that ends it calls deleteLater.
    auto *process = new QProcess;
    process->setProgram(opener);
    // A local file is passed as a plain path, anything else as the whole URL text.
    process->setArguments({url.isLocalFile() ? url.toLocalFile() : url.toString()});
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::finished, process, [process, failed](int code, QProcess::ExitStatus status) {
        if ((status != QProcess::NormalExit || code != 0) && failed)
            failed();
        process->deleteLater();
    });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, failed](QProcess::ProcessError error) {
        // A process that failed to start emits no finished signal, so that case is reported and
        // cleaned up here; other errors end in finished.
        if (error != QProcess::FailedToStart)
            return;
        if (failed)
            failed();
        process->deleteLater();
    });
    process->start();
}

QString desktopOpenFailureText(const QUrl &url)
{
    const QString target = url.isLocalFile() ? url.toLocalFile() : url.toString();
    return QStringLiteral("%1 を開くプログラムが見つからないか、起動できません").arg(target);
}

} // namespace common
