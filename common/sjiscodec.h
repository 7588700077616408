#pragma once
// CP932 (Japanese Windows Shift-JIS) <-> Unicode, for showing Shift-JIS bytes
// in widgets and on UTF-8 terminals, and as the character tables of the
// Kanji code converter. The mapping is iconv's CP932 (wave dash, full-width
// tilde, NEC and IBM extensions as Japanese Windows has them).
//
// String conversions never lose the rest of the text: a byte sequence that
// is no character becomes U+FFFD (to UTF-8) or the geta mark 〓 0x81AC (to
// CP932), and so does a character that CP932 cannot hold.
#include <cstdint>
#include <string>
#include <string_view>

namespace common {

// A CP932 code is a single byte (0x00-0xFF) or a lead and a trail byte as
// (lead << 8) | trail.
inline bool isCp932Lead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
inline bool isCp932Trail(unsigned char c) { return c >= 0x40 && c <= 0xFC && c != 0x7F; }

inline constexpr unsigned kCp932Geta = 0x81AC; // 〓, the replacement in CP932
inline constexpr char32_t kReplacementChar = 0xFFFD;

// Both directions of iconv's CP932 as tables, built once on first use:
// toUnicode by CP932 code, fromUnicode by BMP character (CP932 holds no
// other); kNone marks an empty entry.
struct Cp932Map {
    static constexpr std::uint16_t kNone = 0xFFFF;
    std::uint16_t toUnicode[0x10000];
    std::uint16_t fromUnicode[0x10000];
};
const Cp932Map &cp932Map();

// The character of a CP932 code, or -1 when CP932 has none there.
std::int32_t cp932ToUnicode(unsigned code);
// The CP932 code that iconv's CP932 gives a character, or -1. Several
// characters share a code (U+301C and U+FF5E both give 0x8160).
std::int32_t unicodeToCp932(char32_t c);

// One step of strict UTF-8 decoding (no overlong forms, no surrogates,
// nothing above U+10FFFF). When `valid` is false, `length` is the longest
// start of a sequence that could have been good (at least 1 byte), and
// `truncated` tells that the input ended inside an otherwise good sequence.
struct Utf8Step {
    char32_t cp = 0;
    unsigned length = 1;
    bool valid = false;
    bool truncated = false;
};

inline Utf8Step decodeUtf8(const unsigned char *p, const unsigned char *end)
{
    Utf8Step s;
    const unsigned char c = *p;
    if (c < 0x80) {
        s.cp = c;
        s.valid = true;
        return s;
    }
    unsigned need;
    unsigned char lo = 0x80, hi = 0xBF; // range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
        need = 1;
        s.cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        need = 2;
        s.cp = c & 0x0F;
        if (c == 0xE0)
            lo = 0xA0;
        else if (c == 0xED)
            hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        need = 3;
        s.cp = c & 0x07;
        if (c == 0xF0)
            lo = 0x90;
        else if (c == 0xF4)
            hi = 0x8F;
    } else {
        return s; // a continuation byte or a byte that never starts a sequence
    }
    for (unsigned i = 1; i <= need; ++i) {
        if (p + i >= end) {
            s.length = i;
            s.truncated = true;
            return s;
        }
        const unsigned char t = p[i];
        if (t < (i == 1 ? lo : 0x80) || t > (i == 1 ? hi : 0xBF)) {
            s.length = i;
            return s;
        }
        s.cp = (s.cp << 6) | (t & 0x3F);
    }
    s.length = need + 1;
    s.valid = true;
    return s;
}

// Writes the UTF-8 bytes of `cp` (at most U+10FFFF) to `out`; returns
// their number, 1 to 4.
inline std::size_t encodeUtf8(char32_t cp, unsigned char out[4])
{
    if (cp < 0x80) {
        out[0] = static_cast<unsigned char>(cp);
        return 1;
    }
    if (cp < 0x800) {
        out[0] = static_cast<unsigned char>(0xC0 | (cp >> 6));
        out[1] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
        return 2;
    }
    if (cp < 0x10000) {
        out[0] = static_cast<unsigned char>(0xE0 | (cp >> 12));
        out[1] = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
        out[2] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
        return 3;
    }
    out[0] = static_cast<unsigned char>(0xF0 | (cp >> 18));
    out[1] = static_cast<unsigned char>(0x80 | ((cp >> 12) & 0x3F));
    out[2] = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
    out[3] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
    return 4;
}

inline void appendUtf8(std::string &out, char32_t cp)
{
    unsigned char bytes[4];
    out.append(reinterpret_cast<const char *>(bytes), encodeUtf8(cp, bytes));
}

// A lead byte with a trail byte is one character even when CP932 has none
// there (one U+FFFD); a lead byte without a trail byte is replaced alone,
// so that the byte after it (a line break, say) survives.
std::string sjisToUtf8(std::string_view sjis);
std::string utf8ToSjis(std::string_view utf8);

} // namespace common
