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

// The start options (main.cpp tells them); `arguments` with the program first.
struct StartOptions {
    QString openFile; // FILE or --open FILE
    int tab = -1;     // --tab N
    bool expand = false;
    bool about = false;
};
StartOptions parseStartOptions(const QStringList &arguments);

// Chooses the offscreen platform when there is no display (tests, benchmark);
// call before the QApplication is made.
void useOffscreenWithoutDisplay();

} // namespace startup
