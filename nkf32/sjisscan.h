#pragma once
// Whether a text is Shift-JIS (CP932) that a conversion to Shift-JIS gives
// back byte for byte: every byte is a one-byte character (0x00-0x7F,
// 0xA1-0xDF) or a lead byte (0x81-0x9F, 0xE0-0xFC) followed by a trail byte
// (0x40-0x7E, 0x80-0xFC); no 0x80, 0xA0 or 0xFD-0xFF stands alone, and no
// lead byte ends the text.
//
//     if (nkf::isWholeSjis(page)) { /* use the page as it is */ }
//
// On x86-64 the text is read 64 bytes at a time: which bytes are trail
// bytes follows from the runs of lead-range bytes alone (a byte after any
// other byte begins a character, and within a run lead and trail take
// turns), so no byte waits for the one before it. Elsewhere a byte at a
// time.
#include <string_view>

namespace nkf {

bool isWholeSjis(std::string_view text);

} // namespace nkf
