#include "sjiscodec.h"

#include <algorithm>
#include <string>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <iconv.h>
#include <memory>
#include <stdexcept>

namespace common {

namespace {

constexpr std::uint16_t kNone = Cp932Map::kNone;

// Both directions are asked of iconv, every code and every character, so
// that every caller sees exactly iconv's mapping: the codes one call each,
// the characters in one call when iconv can pass over what it cannot
// convert (a call per character costs milliseconds at every first use).
struct Tables : Cp932Map {
    Tables()
    {
        std::fill(std::begin(toUnicode), std::end(toUnicode), kNone);
        std::fill(std::begin(fromUnicode), std::end(fromUnicode), kNone);
        iconv_t dec = ::iconv_open("UTF-32LE", "CP932");
        iconv_t enc = ::iconv_open("CP932", "UTF-32LE");
        if (dec == reinterpret_cast<iconv_t>(-1) || enc == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error("iconv has no CP932 converter");
        auto decode = [&](const char *in, std::size_t n, unsigned code) {
            char *src = const_cast<char *>(in);
            unsigned char out[8];
            char *dst = reinterpret_cast<char *>(out);
            std::size_t dstLeft = sizeof out;
            if (::iconv(dec, &src, &n, &dst, &dstLeft) == static_cast<std::size_t>(-1) || dstLeft != 4)
                return;
            const std::uint32_t u = out[0] | out[1] << 8 | out[2] << 16 | static_cast<std::uint32_t>(out[3]) << 24;
            if (u < 0x10000)
                toUnicode[code] = static_cast<std::uint16_t>(u);
        };
        for (unsigned b = 0; b < 0x100; ++b) {
            const char in[1] = {static_cast<char>(b)};
            decode(in, 1, b);
        }
        for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
            if (!isCp932Lead(static_cast<unsigned char>(lead)))
                continue;
            for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
                const char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
                decode(in, 2, lead << 8 | trail);
            }
        }
        if (!encodeInBatches())
            encodeOneByOne(enc);
        ::iconv_close(dec);
        ::iconv_close(enc);
    }

    // The BMP characters but the surrogates and U+000A, a thousand at a
    // time, each followed by U+000A, through a converter that passes over
    // what it cannot convert: the output is then, for each character, its
    // code (or nothing) and the byte 0x0A, which no other character's code
    // holds. The buffers are small and on the stack: fresh pages cost more
    // here than the conversion. False when the converter has no such mode
    // or an output does not come apart into one piece per character; the
    // table is then left part-filled.
    bool encodeInBatches()
    {
        iconv_t enc = ::iconv_open("CP932//IGNORE", "UTF-32LE");
        if (enc == reinterpret_cast<iconv_t>(-1))
            return false;
        constexpr std::size_t kBatch = 1024;
        std::uint32_t chars[kBatch];
        char in[kBatch * 8];
        char out[kBatch * 3]; // at most two bytes and the mark a character
        bool whole = true;
        for (std::uint32_t u = 0; whole && u < 0x10000;) {
            std::size_t count = 0;
            for (; count < kBatch && u < 0x10000; ++u) {
                if ((u >= 0xD800 && u < 0xE000) || u == 0x0A)
                    continue;
                char *unit = in + 8 * count;
                const char bytes[8] = {static_cast<char>(u & 0xFF), static_cast<char>(u >> 8), 0, 0, '\n', 0, 0, 0};
                std::memcpy(unit, bytes, 8);
                chars[count++] = u;
            }
            whole = encodeBatch(enc, chars, count, in, out, sizeof out);
        }
        ::iconv_close(enc);
        if (whole)
            fromUnicode[0x0A] = 0x0A;
        return whole;
    }

    bool encodeBatch(iconv_t enc, const std::uint32_t *chars, std::size_t count, char *in, char *out,
                     std::size_t outSize)
    {
        char *src = in;
        std::size_t srcLeft = count * 8;
        char *dst = out;
        std::size_t dstLeft = outSize;
        while (srcLeft > 0) {
            const char *before = src;
            if (::iconv(enc, &src, &srcLeft, &dst, &dstLeft) != static_cast<std::size_t>(-1))
                break;
            if (errno != EILSEQ || src == before)
                return false;
        }
        const std::size_t size = outSize - dstLeft;
        std::size_t k = 0, start = 0;
        for (std::size_t i = 0; i < size; ++i) {
            if (out[i] != '\n')
                continue;
            if (k == count)
                return false;
            const auto *b = reinterpret_cast<const unsigned char *>(out + start);
            const std::size_t n = i - start;
            if (n == 1)
                fromUnicode[chars[k]] = b[0];
            else if (n == 2)
                fromUnicode[chars[k]] = static_cast<std::uint16_t>(b[0] << 8 | b[1]);
            else if (n != 0)
                return false;
            ++k;
            start = i + 1;
        }
        return k == count && start == size;
    }

    // The same, one character per call: the slow and sure way.
    void encodeOneByOne(iconv_t enc)
    {
        std::fill(std::begin(fromUnicode), std::end(fromUnicode), kNone);
        for (std::uint32_t u = 0; u < 0x10000; ++u) {
            if (u >= 0xD800 && u < 0xE000)
                continue;
            char in[4] = {static_cast<char>(u & 0xFF), static_cast<char>(u >> 8), 0, 0};
            char *src = in;
            std::size_t srcLeft = 4;
            unsigned char out[4];
            char *dst = reinterpret_cast<char *>(out);
            std::size_t dstLeft = sizeof out;
            ::iconv(enc, nullptr, nullptr, nullptr, nullptr);
            if (::iconv(enc, &src, &srcLeft, &dst, &dstLeft) == static_cast<std::size_t>(-1))
                continue;
            const std::size_t n = sizeof out - dstLeft;
            if (n == 1)
                fromUnicode[u] = out[0];
            else if (n == 2)
                fromUnicode[u] = static_cast<std::uint16_t>(out[0] << 8 | out[1]);
        }
    }
};

const Tables &tables()
{
    static const std::unique_ptr<Tables> t = std::make_unique<Tables>();
    return *t;
}

} // namespace

const Cp932Map &cp932Map()
{
    return tables();
}

std::int32_t cp932ToUnicode(unsigned code)
{
    if (code > 0xFFFF)
        return -1;
    const std::uint16_t u = tables().toUnicode[code];
    return u == kNone ? -1 : u;
}

std::int32_t unicodeToCp932(char32_t c)
{
    if (c > 0xFFFF)
        return -1;
    const std::uint16_t code = tables().fromUnicode[c];
    return code == kNone ? -1 : code;
}

std::string sjisToUtf8(std::string_view sjis)
{
    const Tables &t = tables();
    std::string out;
    out.reserve(sjis.size() * 3 / 2 + 16);
    const auto *p = reinterpret_cast<const unsigned char *>(sjis.data());
    const auto *end = p + sjis.size();
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            out += static_cast<char>(c);
            ++p;
            continue;
        }
        unsigned code = c;
        std::size_t width = 1;
        if (isCp932Lead(c) && p + 1 < end && isCp932Trail(p[1])) {
            code = c << 8 | p[1];
            width = 2;
        }
        const std::uint16_t u = t.toUnicode[code];
        appendUtf8(out, u == kNone || (width == 1 && isCp932Lead(c)) ? kReplacementChar : u);
        p += width;
    }
    return out;
}

std::string utf8ToSjis(std::string_view utf8)
{
    const Tables &t = tables();
    std::string out;
    out.reserve(utf8.size() + 16);
    const auto *p = reinterpret_cast<const unsigned char *>(utf8.data());
    const auto *end = p + utf8.size();
    while (p < end) {
        if (*p < 0x80) {
            out += static_cast<char>(*p++);
            continue;
        }
        const Utf8Step s = decodeUtf8(p, end);
        p += s.length;
        const std::uint16_t code = s.valid && s.cp < 0x10000 ? t.fromUnicode[s.cp] : kNone;
        if (code == kNone) {
            out += static_cast<char>(kCp932Geta >> 8);
            out += static_cast<char>(kCp932Geta & 0xFF);
        } else if (code > 0xFF) {
            out += static_cast<char>(code >> 8);
            out += static_cast<char>(code & 0xFF);
        } else {
            out += static_cast<char>(code);
        }
    }
    return out;
}

} // namespace common
