#include "startup.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "common/qt/qtext.h"

namespace startup {


void setUpApplication(QApplication &app)
{
    // The title is the caption of the general error handler's boxes (not a
    // display name, which some platforms would append to every window title).
    QApplication::setApplicationName(QString::fromUtf8(kTitle));
    common::mapWindowsFonts();
    // The standard buttons and dialogs read as a Japanese user expects.
    auto *qt = new QTranslator(&app);
    if (qt->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(qt);
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
}

void useOffscreenWithoutDisplay()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

} // namespace startup
