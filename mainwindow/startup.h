#pragma once
// What the program sets up once before its windows are made: the
// application title, the Japanese Windows font names mapped to the fonts
// installed here, and Qt's own Japanese texts for standard buttons.
class QApplication;

namespace startup {

inline constexpr const char *kTitle = "Quillon";

void setUpApplication(QApplication &app);
// The Windows font names ("ＭＳ Ｐゴシック", "ＭＳ ゴシック", "ＭＳ 明朝") resolve to the
// IPA fonts. Safe to call more than once.
void mapWindowsFonts();

// Chooses the offscreen platform when there is no display (tests, benchmark);
// call before the QApplication is made.
void useOffscreenWithoutDisplay();

} // namespace startup
