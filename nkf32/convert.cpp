#include <cstring>
#include <iconv.h>
#include <limits>
#include <memory>

#include "kanjicodes.h"

namespace nkf {

namespace {

using common::Cp932Map;

// The tables the encoders need beside CP932 itself.
struct Extras {
    const Cp932Map &map = common::cp932Map();
    // IBM extensions (0xFA40-0xFC4B) -> the same character within rows
    // 1-94 (JIS X 0208, NEC row 13, NEC-selected IBM extensions), as EUC-JP
    // and ISO-2022-JP hold them; 0 when there is none.
    std::uint16_t ibmToRows[0x0D00] = {};
    // Half-width katakana 0xA1-0xDF -> the full-width CP932 code.
    std::uint16_t fullKana[0x40] = {};

    Extras()
    {
        static std::uint16_t firstInRows[0x10000];
        std::memset(firstInRows, 0, sizeof firstInRows);
        for (unsigned row = 1; row <= 94; ++row)
            for (unsigned cell = 1; cell <= 94; ++cell) {
                const unsigned code = sjisFromRowCell(row, cell);
                const std::uint16_t u = map.toUnicode[code];
                if (u != Cp932Map::kNone && firstInRows[u] == 0)
                    firstInRows[u] = static_cast<std::uint16_t>(code);
            }
        for (unsigned code = 0xFA40; code < 0xFD00; ++code) {
            const std::uint16_t u = map.toUnicode[code];
            if (u != Cp932Map::kNone)
                ibmToRows[code - 0xF000] = firstInRows[u];
        }
        for (unsigned b = 0xA1; b <= 0xDF; ++b) {
            const std::uint16_t full = map.fromUnicode[fullWidthOf(b)];
            fullKana[b - 0xA0] = full == Cp932Map::kNone ? static_cast<std::uint16_t>(common::kCp932Geta) : full;
        }
    }

    static char32_t fullWidthOf(unsigned halfKana)
    {
        static const char16_t kFull[] = u"。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノ"
                                        u"ハヒフヘホマミムメモヤユヨラリルレロワン゛゜";
        return kFull[halfKana - 0xA1];
    }

    // The row-1..94 code that stands for a CP932 code in EUC-JP and
    // ISO-2022-JP, or 0.
    unsigned inRows(unsigned code) const
    {
        const unsigned lead = code >> 8;
        if (lead <= 0xEF)
            return cp932Has(map, code) ? code : 0;
        if (lead >= 0xFA && lead <= 0xFC)
            return ibmToRows[code - 0xF000];
        return 0; // user-defined area
    }
};

const Extras &extras()
{
    static const std::unique_ptr<Extras> e = std::make_unique<Extras>();
    return *e;
}

// One character through iconv, for the rare JIS X 0212 characters.
class OneChar {
public:
    OneChar(const char *to, const char *from) : cd_(::iconv_open(to, from)) {}
    ~OneChar()
    {
        if (ok())
            ::iconv_close(cd_);
    }
    OneChar(const OneChar &) = delete;
    OneChar &operator=(const OneChar &) = delete;
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    // Returns the output length, 0 when iconv refuses.
    std::size_t run(const void *in, std::size_t n, unsigned char *out, std::size_t room)
    {
        if (!ok())
            return 0;
        char *src = static_cast<char *>(const_cast<void *>(in));
        char *dst = reinterpret_cast<char *>(out);
        std::size_t dstLeft = room;
        ::iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        if (::iconv(cd_, &src, &n, &dst, &dstLeft) == static_cast<std::size_t>(-1) || n != 0)
            return 0;
        return room - dstLeft;
    }

private:
    iconv_t cd_;
};

// A JIS X 0212 character as Unicode, or 0.
char32_t x0212ToUnicode(unsigned char b1, unsigned char b2)
{
    thread_local OneChar conv("UTF-32LE", "EUC-JP-MS");
    const unsigned char in[3] = {0x8F, b1, b2};
    unsigned char out[8];
    if (conv.run(in, 3, out, sizeof out) != 4)
        return 0;
    return out[0] | out[1] << 8 | out[2] << 16 | static_cast<char32_t>(out[3]) << 24;
}

// Output bytes; every unit asks for its room first.
class Out {
public:
    explicit Out(std::size_t expected) { buf_.resize(expected + 64); }
    void room(std::size_t n)
    {
        if (buf_.size() - len_ < n)
            buf_.resize(buf_.size() * 2 + n);
    }
    void put(unsigned char c) { buf_[len_++] = static_cast<char>(c); }
    void put2(unsigned code)
    {
        buf_[len_++] = static_cast<char>(code >> 8);
        buf_[len_++] = static_cast<char>(code & 0xFF);
    }
    void put(const unsigned char *p, std::size_t n)
    {
        std::memcpy(buf_.data() + len_, p, n);
        len_ += n;
    }
    std::string take()
    {
        buf_.resize(len_);
        return std::move(buf_);
    }

private:
    std::string buf_;
    std::size_t len_ = 0;
};

// Characters CP932 lacks that Windows' own conversion to code page 932
// writes as a close look-alike instead of failing: the compatibility
// spaces as a blank, the non-breaking and soft hyphens and the en dash as
// a hyphen-minus, and a few signs whose twin CP932 has. Anything else
// without a place in the output code stays a replacement.
std::uint16_t lookAlike(char32_t cp)
{
    switch (cp) {
    case 0x00A0: // no-break space
    case 0x2002: // en space
    case 0x2003: // em space
    case 0x2009: // thin space
    case 0x202F: // narrow no-break space
        return 0x20;
    case 0x00AD: // soft hyphen
    case 0x2011: // non-breaking hyphen
    case 0x2013: // en dash
        return 0x2D;
    case 0x00AB: // left-pointing double angle quotation mark
        return 0x81E1; // ≪
    case 0x00BB:
        return 0x81E2; // ≫
    case 0x00B5: // micro sign
        return 0x83CA; // μ
    case 0x00B7: // middle dot
        return 0x8145; // ・
    default:
        return Cp932Map::kNone;
    }
}

// The CP932 code a Unicode character CP932 has no code of its own for is
// written as: a stand-in such as U+00A5 -> 0x5C, or a look-alike; kNone
// when there is neither.
std::uint16_t standIn(const Cp932Map &map, char32_t cp)
{
    const std::uint16_t code = cp < 0x10000 ? map.fromUnicode[cp] : Cp932Map::kNone;
    if (code != Cp932Map::kNone && code < 0x80)
        return code;
    return lookAlike(cp);
}

// Resolves a JIS X 0212 character for an encoder: to a CP932 code if CP932
// has the character, else to a Unicode character, else a bad unit.
template <class Enc>
void resolveX0212(Enc &e, unsigned char b1, unsigned char b2, const unsigned char *raw, std::size_t n)
{
    const char32_t u = x0212ToUnicode(b1, b2);
    if (u == 0) {
        e.bad(false, raw, n);
        return;
    }
    const std::uint16_t code = u < 0x10000 ? e.x.map.fromUnicode[u] : Cp932Map::kNone;
    if (code > 0xFF && code != Cp932Map::kNone)
        e.dbcs(code, raw, n);
    else
        e.uni(u, raw, n);
}

struct SjisEnc {
    Out &o;
    const Extras &x;
    void ascii(unsigned char c, const unsigned char *, std::size_t) { o.room(1), o.put(c); }
    void kana(unsigned char c, const unsigned char *, std::size_t) { o.room(1), o.put(c); }
    void dbcs(unsigned code, const unsigned char *, std::size_t) { o.room(2), o.put2(code); }
    void x0212(unsigned char b1, unsigned char b2, const unsigned char *raw, std::size_t n) { resolveX0212(*this, b1, b2, raw, n); }
    void uni(char32_t cp, const unsigned char *raw, std::size_t n)
    {
        const std::uint16_t code = standIn(x.map, cp);
        if (code == Cp932Map::kNone)
            bad(false, raw, n);
        else if (code < 0x80)
            ascii(static_cast<unsigned char>(code), raw, n);
        else
            dbcs(code, raw, n);
    }
    void bad(bool, const unsigned char *, std::size_t) { o.room(2), o.put2(common::kCp932Geta); }
    void escape(const unsigned char *, std::size_t) {}
    void finish() {}
};

struct EucEnc {
    Out &o;
    const Extras &x;
    void ascii(unsigned char c, const unsigned char *, std::size_t) { o.room(1), o.put(c); }
    void kana(unsigned char c, const unsigned char *, std::size_t) { o.room(2), o.put(0x8E), o.put(c); }
    void dbcs(unsigned code, const unsigned char *raw, std::size_t n)
    {
        const unsigned in = x.inRows(code);
        if (in == 0) {
            bad(false, raw, n);
            return;
        }
        unsigned row, cell;
        rowCellFromSjis(in, row, cell);
        o.room(2);
        o.put(static_cast<unsigned char>(row + 0xA0));
        o.put(static_cast<unsigned char>(cell + 0xA0));
    }
    void x0212(unsigned char b1, unsigned char b2, const unsigned char *, std::size_t)
    {
        o.room(3), o.put(0x8F), o.put(b1), o.put(b2);
    }
    void uni(char32_t cp, const unsigned char *raw, std::size_t n)
    {
        // EUC-JP holds some characters CP932 lacks (JIS X 0212: accented letters, ...).
        thread_local OneChar conv("EUC-JP-MS", "UTF-32LE");
        const unsigned char in[4] = {static_cast<unsigned char>(cp), static_cast<unsigned char>(cp >> 8),
                                     static_cast<unsigned char>(cp >> 16), 0};
        unsigned char out[8];
        const std::size_t len = conv.run(in, 4, out, sizeof out);
        if (len == 3 && out[0] == 0x8F) {
            o.room(3);
            o.put(out, 3);
            return;
        }
        const std::uint16_t code = standIn(x.map, cp);
        if (code == Cp932Map::kNone)
            bad(false, raw, n);
        else if (code < 0x80)
            ascii(static_cast<unsigned char>(code), raw, n);
        else
            dbcs(code, raw, n);
    }
    void bad(bool, const unsigned char *, std::size_t) { o.room(2), o.put(0xA2), o.put(0xAE); }
    void escape(const unsigned char *, std::size_t) {}
    void finish() {}
};

struct JisEnc {
    Out &o;
    const Extras &x;
    bool kanji = false;
    unsigned pending = 0;     // a full-width katakana not yet written
    unsigned pendingHalf = 0; // the half-width byte it came from

    static constexpr unsigned char kToKanji[3] = {0x1B, '$', 'B'};
    static constexpr unsigned char kToAscii[3] = {0x1B, '(', 'B'};

    void flush()
    {
        if (pending) {
            const unsigned code = pending;
            pending = 0;
            putKanji(code);
        }
    }
    void putKanji(unsigned code)
    {
        unsigned row, cell;
        rowCellFromSjis(code, row, cell);
        o.room(5);
        if (!kanji) {
            o.put(kToKanji, 3);
            kanji = true;
        }
        o.put(static_cast<unsigned char>(row + 0x20));
        o.put(static_cast<unsigned char>(cell + 0x20));
    }
    void ascii(unsigned char c, const unsigned char *, std::size_t)
    {
        flush();
        o.room(4);
        if (kanji) {
            o.put(kToAscii, 3);
            kanji = false;
        }
        o.put(c);
    }
    // ISO-2022-JP has no half-width katakana: they become full-width ones,
    // a following voiced or semi-voiced mark joining the letter before it.
    void kana(unsigned char c, const unsigned char *, std::size_t)
    {
        if (pending && (c == 0xDE || c == 0xDF)) {
            const unsigned h = pendingHalf;
            const bool ktoh = (h >= 0xB6 && h <= 0xC4) || (h >= 0xCA && h <= 0xCE);
            if (c == 0xDE && ktoh) {
                pending += 1;
                flush();
                return;
            }
            if (c == 0xDE && h == 0xB3) {
                pending = 0x8394; // ヴ
                flush();
                return;
            }
            if (c == 0xDF && h >= 0xCA && h <= 0xCE) {
                pending += 2;
                flush();
                return;
            }
        }
        flush();
        pending = x.fullKana[c - 0xA0];
        pendingHalf = c;
    }
    void dbcs(unsigned code, const unsigned char *raw, std::size_t n)
    {
        flush();
        const unsigned in = x.inRows(code);
        if (in == 0)
            bad(false, raw, n);
        else
            putKanji(in);
    }
    void x0212(unsigned char b1, unsigned char b2, const unsigned char *raw, std::size_t n)
    {
        flush();
        resolveX0212(*this, b1, b2, raw, n);
    }
    void uni(char32_t cp, const unsigned char *raw, std::size_t n)
    {
        flush();
        const std::uint16_t code = standIn(x.map, cp);
        if (code == Cp932Map::kNone)
            bad(false, raw, n);
        else if (code < 0x80)
            ascii(static_cast<unsigned char>(code), raw, n);
        else
            dbcs(code, raw, n);
    }
    void bad(bool, const unsigned char *, std::size_t)
    {
        flush();
        putKanji(common::kCp932Geta);
    }
    void escape(const unsigned char *, std::size_t) {}
    void finish()
    {
        flush();
        if (kanji) {
            o.room(3);
            o.put(kToAscii, 3);
            kanji = false;
        }
    }
};

struct Utf8Enc {
    Out &o;
    const Extras &x;
    void put(char32_t cp)
    {
        o.room(4);
        unsigned char bytes[4];
        o.put(bytes, common::encodeUtf8(cp, bytes));
    }
    void ascii(unsigned char c, const unsigned char *, std::size_t) { o.room(1), o.put(c); }
    void kana(unsigned char c, const unsigned char *, std::size_t) { put(0xFF61 + (c - 0xA1u)); }
    void dbcs(unsigned code, const unsigned char *, std::size_t)
    {
        const std::uint16_t u = x.map.toUnicode[code];
        put(u == Cp932Map::kNone ? common::kReplacementChar : u);
    }
    void x0212(unsigned char b1, unsigned char b2, const unsigned char *raw, std::size_t n)
    {
        const char32_t u = x0212ToUnicode(b1, b2);
        if (u == 0)
            bad(false, raw, n);
        else
            put(u);
    }
    void uni(char32_t cp, const unsigned char *, std::size_t) { put(cp); }
    void bad(bool, const unsigned char *, std::size_t) { put(common::kReplacementChar); }
    void escape(const unsigned char *, std::size_t) {}
    void finish() {}
};

// Same code in and out: every unit's own bytes, a replacement for bad ones.
// In ISO-2022-JP the replacement is written as a kanji and the designation
// in force is written again after it.
template <class Enc>
struct Copy {
    Enc enc;
    bool jis;
    unsigned char lastEscape[4] = {0x1B, '(', 'B', 0};
    std::size_t lastEscapeLength = 3;

    void raw(const unsigned char *p, std::size_t n) { enc.o.room(n), enc.o.put(p, n); }
    void ascii(unsigned char, const unsigned char *p, std::size_t n) { raw(p, n); }
    void kana(unsigned char, const unsigned char *p, std::size_t n) { raw(p, n); }
    void dbcs(unsigned, const unsigned char *p, std::size_t n) { raw(p, n); }
    void x0212(unsigned char, unsigned char, const unsigned char *p, std::size_t n) { raw(p, n); }
    void uni(char32_t, const unsigned char *p, std::size_t n) { raw(p, n); }
    void bad(bool t, const unsigned char *p, std::size_t n)
    {
        if (!jis) {
            enc.bad(t, p, n);
            return;
        }
        static constexpr unsigned char kGeta[5] = {0x1B, '$', 'B', 0x22, 0x2E};
        raw(kGeta, sizeof kGeta);
        raw(lastEscape, lastEscapeLength);
    }
    void escape(const unsigned char *p, std::size_t n)
    {
        if (!jis)
            return;
        raw(p, n);
        std::memcpy(lastEscape, p, n);
        lastEscapeLength = n;
    }
};

template <class Enc>
std::string run(std::string_view text, Code from, Code to, const Extras &x)
{
    Out o(text.size() + text.size() / 4);
    Enc enc{o, x};
    if (from == to) {
        Copy<Enc> copy{enc, to == Code::Jis};
        decode(from, text, copy, x.map);
    } else {
        decode(from, text, enc, x.map);
        enc.finish();
    }
    return o.take();
}

} // namespace

const char *codeName(Code c)
{
    switch (c) {
    case Code::Jis:
        return "ISO-2022-JP";
    case Code::Euc:
        return "EUC-JP";
    case Code::Sjis:
        return "Shift_JIS";
    case Code::Utf8:
        return "UTF-8";
    case Code::Ascii:
        break;
    }
    return "ASCII";
}

std::string convert(std::string_view text, Code from, Code to)
{
    if (from == Code::Ascii || to == Code::Ascii)
        return std::string(text);
    const Extras &x = extras();
    switch (to) {
    case Code::Sjis:
        return run<SjisEnc>(text, from, to, x);
    case Code::Euc:
        return run<EucEnc>(text, from, to, x);
    case Code::Jis:
        return run<JisEnc>(text, from, to, x);
    case Code::Utf8:
        return run<Utf8Enc>(text, from, to, x);
    case Code::Ascii:
        break;
    }
    return std::string(text);
}

std::size_t outputBound(std::size_t inputLength)
{
    // The widest case is ISO-2022-JP output, where one input byte (a
    // half-width katakana or a bad byte between ASCII bytes) becomes an
    // escape, a two-byte character and an escape back: up to 9 bytes
    // (ISO-2022-JP input repeats its own 4-byte designation). Nothing else
    // grows more. Plus a final escape back to ASCII and the NUL.
    constexpr std::size_t kPerByte = 10, kExtra = 8;
    if (inputLength > (std::numeric_limits<std::size_t>::max() - kExtra) / kPerByte)
        return std::numeric_limits<std::size_t>::max();
    return inputLength * kPerByte + kExtra;
}

} // namespace nkf
