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

void useOffscreenWithoutDisplay()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

} // namespace startup
