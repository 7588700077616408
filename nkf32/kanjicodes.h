#pragma once
// The inside of nkf32: the four Kanji codes, their decoders (shared by the
// conversion and the detection), the conversion and the detection.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/sjiscodec.h"

namespace nkf {

enum class Code : std::uint8_t { Ascii, Jis, Euc, Sjis, Utf8 };

// The code's name as NkfDetect reports it: ISO-2022-JP, EUC-JP, Shift_JIS, UTF-8, ASCII.
const char *codeName(Code c);

// Decides the code of a text by the byte rules of the four codes: which
// byte sequences are valid in which code, and how Japanese the characters
// read in each. A tie goes to Shift-JIS. With `whenBroken`, a text that
// breaks every code's rules is judged by that function when it names
// Shift-JIS, EUC-JP or UTF-8 (the benchmark compares detectors this way).
Code detect(std::string_view text, Code (*whenBroken)(std::string_view) = nullptr);

// Converts text of code `from` to code `to`. Ascii as `from` copies the
// text. Same-code conversion keeps every valid character byte for byte.
std::string convert(std::string_view text, Code from, Code to);

// An upper bound of convert()'s output length for any codes.
std::size_t outputBound(std::size_t inputLength);

// ---- shared by the decoders, the encoders and the scoring ----

// JIS X 0208 row and cell (1..94 each; CP932 rows go on past 94) <-> CP932 code.
inline unsigned sjisFromRowCell(unsigned row, unsigned cell)
{
    const unsigned lead = (row + 1) / 2 + (row <= 62 ? 0x80 : 0xC0);
    const unsigned trail = (row & 1) ? cell + 0x3F + (cell >= 64 ? 1 : 0) : cell + 0x9E;
    return lead << 8 | trail;
}

inline void rowCellFromSjis(unsigned code, unsigned &row, unsigned &cell)
{
    const unsigned lead = code >> 8, trail = code & 0xFF;
    const unsigned pair = lead <= 0x9F ? lead - 0x81 : lead - 0xC1;
    if (trail >= 0x9F) {
        row = pair * 2 + 2;
        cell = trail - 0x9E;
    } else {
        row = pair * 2 + 1;
        cell = trail - 0x3F - (trail >= 0x80 ? 1 : 0);
    }
}

inline bool cp932Has(const common::Cp932Map &m, unsigned code)
{
    return m.toUnicode[code] != common::Cp932Map::kNone;
}

// A decoder calls its sink once for each unit of the text; `raw` and `n`
// are the unit's own bytes:
//   ascii(b)      a byte 0x00-0x7F
//   kana(b)       a half-width katakana as its CP932 byte 0xA1-0xDF
//   dbcs(code)    a two-byte CP932 code (a Shift-JIS pair may name no
//                 character; the other decoders give only codes CP932 has)
//   x0212(b1,b2)  a JIS X 0212 character (EUC bytes 0xA1-0xFE)
//   uni(cp)       a character CP932 has no code for
//   bad(trunc)    bytes that are no character (trunc: cut off by the end)
//   escape()      an ISO-2022-JP designation (only for same-code copies)

template <class Sink>
void decodeSjis(std::string_view text, Sink &s)
{
    const auto *p = reinterpret_cast<const unsigned char *>(text.data());
    const auto *end = p + text.size();
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            s.ascii(c, p, 1);
            ++p;
        } else if (c >= 0xA1 && c <= 0xDF) {
            s.kana(c, p, 1);
            ++p;
        } else if (common::isCp932Lead(c)) {
            if (p + 1 >= end) {
                s.bad(true, p, 1);
                ++p;
            } else if (common::isCp932Trail(p[1])) {
                s.dbcs(static_cast<unsigned>(c << 8 | p[1]), p, 2);
                p += 2;
            } else {
                s.bad(false, p, 1); // the next byte stays (a line break, say)
                ++p;
            }
        } else {
            s.bad(false, p, 1); // 0x80, 0xA0, 0xFD-0xFF
            ++p;
        }
    }
}

template <class Sink>
void decodeEuc(std::string_view text, Sink &s, const common::Cp932Map &m)
{
    const auto *p = reinterpret_cast<const unsigned char *>(text.data());
    const auto *end = p + text.size();
    auto isGr = [](unsigned char b) { return b >= 0xA1 && b <= 0xFE; };
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            s.ascii(c, p, 1);
            ++p;
        } else if (isGr(c)) {
            if (p + 1 >= end) {
                s.bad(true, p, 1);
                ++p;
            } else if (isGr(p[1])) {
                const unsigned code = sjisFromRowCell(c - 0xA0u, p[1] - 0xA0u);
                if (cp932Has(m, code))
                    s.dbcs(code, p, 2);
                else
                    s.bad(false, p, 2);
                p += 2;
            } else {
                s.bad(false, p, 1);
                ++p;
            }
        } else if (c == 0x8E) {
            if (p + 1 >= end) {
                s.bad(true, p, 1);
                ++p;
            } else if (p[1] >= 0xA1 && p[1] <= 0xDF) {
                s.kana(p[1], p, 2);
                p += 2;
            } else {
                s.bad(false, p, 1);
                ++p;
            }
        } else if (c == 0x8F) {
            if (p + 1 < end && isGr(p[1]) && p + 2 < end && isGr(p[2])) {
                s.x0212(p[1], p[2], p, 3);
                p += 3;
            } else {
                const bool cut = p + 1 >= end || (isGr(p[1]) && p + 2 >= end);
                const std::size_t n = (p + 1 < end && isGr(p[1])) ? 2 : 1;
                s.bad(cut, p, n);
                p += n;
            }
        } else {
            s.bad(false, p, 1);
            ++p;
        }
    }
}

template <class Sink>
void decodeUtf8(std::string_view text, Sink &s, const common::Cp932Map &m)
{
    const auto *p = reinterpret_cast<const unsigned char *>(text.data());
    const auto *end = p + text.size();
    if (text.size() >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF)
        p += 3; // a byte-order mark is dropped
    while (p < end) {
        if (*p < 0x80) {
            s.ascii(*p, p, 1);
            ++p;
            continue;
        }
        const common::Utf8Step st = common::decodeUtf8(p, end);
        if (!st.valid) {
            s.bad(st.truncated, p, st.length);
        } else if (st.cp >= 0xFF61 && st.cp <= 0xFF9F) {
            s.kana(static_cast<unsigned char>(st.cp - 0xFF61 + 0xA1), p, st.length);
        } else {
            const std::uint16_t code = st.cp < 0x10000 ? m.fromUnicode[st.cp] : common::Cp932Map::kNone;
            if (code > 0xFF && code != common::Cp932Map::kNone)
                s.dbcs(code, p, st.length);
            else
                s.uni(st.cp, p, st.length); // also U+00A5 and the like, which CP932 only approximates
        }
        p += st.length;
    }
}

template <class Sink>
void decodeJis(std::string_view text, Sink &s, const common::Cp932Map &m)
{
    enum Mode { Roman, Kanji, Kana, Supp } mode = Roman;
    const auto *p = reinterpret_cast<const unsigned char *>(text.data());
    const auto *end = p + text.size();
    while (p < end) {
        const unsigned char c = *p;
        if (c == 0x1B) {
            // ESC ( B, ESC ( J, ESC ( I, ESC $ @, ESC $ B, ESC $ ( D/O/Q/B, ESC & @
            const std::size_t left = static_cast<std::size_t>(end - p);
            std::size_t len = 0;
            Mode next = mode;
            bool prefix = false; // the text ends inside a designation
            if (left >= 2 && p[1] == '(') {
                if (left >= 3) {
                    if (p[2] == 'B' || p[2] == 'J' || p[2] == 'H')
                        len = 3, next = Roman;
                    else if (p[2] == 'I')
                        len = 3, next = Kana;
                } else {
                    prefix = true;
                }
            } else if (left >= 2 && p[1] == '$') {
                if (left >= 3 && (p[2] == '@' || p[2] == 'B')) {
                    len = 3, next = Kanji;
                } else if (left >= 3 && p[2] == '(') {
                    if (left >= 4) {
                        if (p[3] == 'D')
                            len = 4, next = Supp;
                        else if (p[3] == 'B' || p[3] == 'O' || p[3] == 'Q')
                            len = 4, next = Kanji;
                    } else {
                        prefix = true;
                    }
                } else if (left < 3) {
                    prefix = true;
                }
            } else if (left >= 2 && p[1] == '&') {
                if (left >= 3 && p[2] == '@')
                    len = 3; // announces a revision; the next designation follows
                else if (left < 3)
                    prefix = true;
            } else if (left < 2) {
                prefix = true;
            }
            if (len) {
                s.escape(p, len);
                mode = next;
                p += len;
            } else if (prefix) {
                s.bad(true, p, left);
                p = end;
            } else {
                s.ascii(c, p, 1); // some other escape sequence: the bytes pass
                ++p;
            }
        } else if (c == 0x0E) { // SO: katakana until SI
            s.escape(p, 1);
            mode = Kana;
            ++p;
        } else if (c == 0x0F) {
            s.escape(p, 1);
            mode = Roman;
            ++p;
        } else if (c >= 0x80) {
            if (c >= 0xA1 && c <= 0xDF)
                s.kana(c, p, 1);
            else
                s.bad(false, p, 1);
            ++p;
        } else if (c <= 0x20 || c == 0x7F || mode == Roman) {
            s.ascii(c, p, 1); // line breaks and blanks pass in every mode
            ++p;
        } else if (mode == Kana) {
            if (c <= 0x5F)
                s.kana(static_cast<unsigned char>(c | 0x80), p, 1);
            else
                s.bad(false, p, 1);
            ++p;
        } else if (p + 1 >= end) {
            s.bad(true, p, 1);
            ++p;
        } else if (p[1] <= 0x20 || p[1] >= 0x7F) {
            s.bad(false, p, 1);
            ++p;
        } else {
            if (mode == Supp) {
                s.x0212(static_cast<unsigned char>(c | 0x80), static_cast<unsigned char>(p[1] | 0x80), p, 2);
            } else {
                const unsigned code = sjisFromRowCell(c - 0x20u, p[1] - 0x20u);
                if (cp932Has(m, code))
                    s.dbcs(code, p, 2);
                else
                    s.bad(false, p, 2);
            }
            p += 2;
        }
    }
}

template <class Sink>
void decode(Code from, std::string_view text, Sink &s, const common::Cp932Map &m)
{
    switch (from) {
    case Code::Sjis:
        decodeSjis(text, s);
        break;
    case Code::Euc:
        decodeEuc(text, s, m);
        break;
    case Code::Utf8:
        decodeUtf8(text, s, m);
        break;
    case Code::Jis:
        decodeJis(text, s, m);
        break;
    case Code::Ascii:
        decodeSjis(text, s);
        break;
    }
}

} // namespace nkf
