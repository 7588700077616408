#pragma once
// The window layouts name the Japanese Windows fonts; on this system the
// IPA fonts stand in for them.
namespace lineanalysis {

// Maps ＭＳ Ｐゴシック, ＭＳ ゴシック and ＭＳ 明朝 to the IPA fonts. Safe to call
// more than once.
void installJapaneseFontSubstitutes();

} // namespace lineanalysis
