#include <cstring>
#include <utility>
#include <memory>

#include "kanjicodes.h"

namespace nkf {

namespace {

using common::Cp932Map;

// How Japanese a text reads in one code: each character adds what it is
// worth (kana and common kanji much, rare rows little, places that hold
// no character in everyday text a loss), and bytes that are no character
// in that code count as errors.
struct Score {
    const Cp932Map &map;
    double points = 0;
    std::size_t errors = 0;
    std::size_t wide = 0; // characters beyond ASCII
    double structureBonus = 0; // given for each character of two or more bytes

    void ascii(unsigned char, const unsigned char *, std::size_t) {}
    void kana(unsigned char, const unsigned char *, std::size_t)
    {
        points -= 0.5;
        ++wide;
    }
    void dbcs(unsigned code, const unsigned char *, std::size_t)
    {
        ++wide;
        points += structureBonus;
        if (!cp932Has(map, code)) {
            points -= 4;
            return;
        }
        const unsigned lead = code >> 8;
        if (lead >= 0xF0) {
            points -= lead >= 0xFA ? 1 : 3; // IBM extensions, user-defined area
            return;
        }
        unsigned row, cell;
        rowCellFromSjis(code, row, cell);
        if (row == 1)
            points += (code == 0x8141 || code == 0x8142 || code == 0x815B || code == 0x8175 || code == 0x8176) ? 2.5 : 1;
        else if (row == 4)
            points += 3;
        else if (row == 5)
            points += 2.5;
        else if (row == 2 || row == 3)
            points += 0.5;
        else if (row >= 16 && row <= 47)
            points += 2;
        else if (row >= 48 && row <= 84)
            points += 0.5;
        else if (row >= 89)
            points -= 2; // NEC-selected IBM extensions
        else if (row == 13)
            points -= 0.5;
        // rows 6-8 (Greek, Cyrillic, box drawing) count nothing
    }
    void x0212(unsigned char, unsigned char, const unsigned char *, std::size_t)
    {
        points -= 1;
        ++wide;
    }
    void uni(char32_t cp, const unsigned char *, std::size_t)
    {
        ++wide;
        if (cp >= 0x2000)
            points -= 1;
    }
    void bad(bool truncated, const unsigned char *, std::size_t)
    {
        if (truncated)
            points -= 1; // a text cut inside a character: likely, not certain
        else
            ++errors;
    }
    void escape(const unsigned char *, std::size_t) {}
};

bool hasJisDesignation(std::string_view t)
{
    for (std::size_t i = t.find('\x1B'); i != std::string_view::npos && i + 2 < t.size(); i = t.find('\x1B', i + 1)) {
        const char a = t[i + 1], b = t[i + 2];
        if ((a == '$' && (b == '@' || b == 'B' || b == '(')) || (a == '(' && (b == 'J' || b == 'I')))
            return true;
    }
    return false;
}

constexpr double kUtf8Bonus = 1.5;

struct Verdict {
    Code code;
    std::size_t errors; // of the chosen code
    bool clear;         // the other codes are far behind
};

Verdict judge(std::string_view text, bool jisEscapes)
{
    const Cp932Map &m = common::cp932Map();
    Score sjis{m}, euc{m}, utf8{m}, jis{m};
    // Bytes of another code seldom keep UTF-8's rules for long: each
    // character that does counts as a sign of UTF-8.
    utf8.structureBonus = kUtf8Bonus;
    decodeSjis(text, sjis);
    decodeEuc(text, euc, m);
    decodeUtf8(text, utf8, m);
    if (jisEscapes)
        decodeJis(text, jis, m);
    else
        jis.errors = text.size(); // never chosen

    // Errors weigh most, then the points. A tie goes to Shift-JIS, then to
    // UTF-8.
    const std::pair<Code, const Score *> c[4] = {
        {Code::Sjis, &sjis}, {Code::Utf8, &utf8}, {Code::Euc, &euc}, {Code::Jis, &jis}};
    auto value = [](const Score &s) { return s.points - 5.0 * static_cast<double>(s.errors); };
    std::size_t best = 0;
    for (std::size_t i = 1; i < 4; ++i)
        if (value(*c[i].second) > value(*c[best].second))
            best = i;
    const Score &b = *c[best].second;
    bool clear = b.errors == 0 && b.wide >= 64;
    for (std::size_t i = 0; i < 4; ++i)
        if (i != best && value(*c[i].second) > value(b) - 100.0)
            clear = false;
    return {c[best].first, b.errors, clear};
}

bool hasHighByte(std::string_view t)
{
    for (const char ch : t)
        if (static_cast<unsigned char>(ch) >= 0x80)
            return true;
    return false;
}

} // namespace

Code detect(std::string_view text, Code (*whenBroken)(std::string_view))
{
    if (text.size() >= 3 && std::memcmp(text.data(), "\xEF\xBB\xBF", 3) == 0)
        return Code::Utf8;
    const bool jis = hasJisDesignation(text);
    if (!hasHighByte(text))
        return jis ? Code::Jis : Code::Ascii;

    // A long text is judged by its start when that leaves no doubt, and
    // as a whole otherwise.
    Verdict v{};
    for (std::size_t limit = 64 * 1024;; limit *= 4) {
        const std::string_view part = text.substr(0, limit);
        v = judge(part, jis);
        if (v.clear || part.size() == text.size())
            break;
    }
    // On request (the benchmark compares with a statistical detector), a
    // damaged text, which breaks the rules of every code, is judged by the
    // caller's detector instead. Measured on snippets of real pages that
    // wins as many UTF-8 texts as it loses EUC-JP ones, so the library
    // itself asks no other detector.
    if (whenBroken && v.errors > 0) {
        const Code u = whenBroken(text);
        if (u == Code::Sjis || u == Code::Euc || u == Code::Utf8)
            return u;
    }
    return v.code;
}

} // namespace nkf
