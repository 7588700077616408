#pragma once
// What both programs set up before their windows are made, and where their
// windows stand on the screen.
#include <QRect>
#include <QString>

class QApplication;
class QSettings;
class QWidget;

namespace common {

// The title of the general error handler's boxes, the Japanese Windows
// font names mapped, Qt's own Japanese texts (standard buttons, the file
// dialogs) and the Japanese locale, and windows kept on the screen.
void setUpJapaneseApplication(QApplication &app, const QString &title);

// Whether Qt's Japanese texts were found and installed.
bool japaneseTextsInstalled();

// From here on every window and box, when shown, stands wholly on the
// screen that holds its parent (or the pointer); one without a place of
// its own is centred there.
void keepWindowsOnScreen(QApplication &app);

// `frame` moved (not resized, unless it is larger) so that it lies wholly
// inside `screen`.
QRect fittedInto(const QRect &frame, const QRect &screen);

// A window's place (and size, unless its size is fixed) kept in `settings`
// under "Window/..."; a stored place that lies off every screen is ignored.
void saveWindowPlace(const QWidget &window, QSettings &settings);
void restoreWindowPlace(QWidget &window, QSettings &settings);

} // namespace common
