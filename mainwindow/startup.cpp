#include "startup.h"

#include <QApplication>

#include "common/qt/appsetup.h"

namespace startup {


void setUpApplication(QApplication &app)
{
    // The title is the caption of the general error handler's boxes (not a
    // display name, which some platforms would append to every window
    // title); Qt's own texts in Japanese; windows kept on the screen.
    common::setUpJapaneseApplication(app, QString::fromUtf8(kTitle));
}

StartOptions parseStartOptions(const QStringList &arguments)
{
    StartOptions o;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        if (a == QLatin1String("--expand"))
            o.expand = true;
        else if (a == QLatin1String("--about"))
            o.about = true;
        else if (a == QLatin1String("--open") && hasValue)
            o.openFile = arguments[++i];
        else if (a == QLatin1String("--tab") && hasValue)
            o.tab = arguments[++i].toInt();
        else if (!a.startsWith(QLatin1String("--")) && o.openFile.isEmpty())
            o.openFile = a; // the plain path of "open with"
    }
    return o;
}

void useOffscreenWithoutDisplay()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

} // namespace startup
