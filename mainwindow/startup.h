#pragma once
// What the program sets up once before its windows are made: the
// application title, the Japanese Windows font names mapped to the fonts
// installed here, and Qt's own Japanese texts for standard buttons.
#include <QString>
#include <QStringList>

class QApplication;

namespace startup {

inline constexpr const char *kTitle = "Quillon";

void setUpApplication(QApplication &app);

// Chooses the offscreen platform when there is no display (tests, benchmark);
// call before the QApplication is made.
void useOffscreenWithoutDisplay();

} // namespace startup
