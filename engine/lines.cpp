/*
 * Splits a byte text into lines held as offset and length references, copies those lines into
 * strings on request, and upper-cases ASCII across a whole string using the per-byte helper. The
 * splitter finds breaks by searching ahead with memchr, so each byte is scanned a bounded number
 * of times.
 */
#include "lines.h"

#include <cstring>

#include "common/hugepages.h"

namespace engine {

std::vector<LineRef> splitLines(std::string_view text)
{
    // Anything from the first NUL on is dropped before any line is cut, so bytes after it produce
    // no lines at all.
    if (const void *nul = std::memchr(text.data(), '\0', text.size()))
        text = text.substr(0, static_cast<std::size_t>(static_cast<const char *>(nul) - text.data()));
    std::vector<LineRef> lines;
    // Only a capacity guess of one line per 32 bytes; the vector still grows if lines are shorter.
    lines.reserve(text.size() / 32 + 1);
    common::adviseHugePagesFor(lines);
    const char *const base = text.data();
    const char *const end = base + text.size();
    auto push = [&](const char *from, const char *to) {
        constexpr std::size_t maxLen = 0xFFFFFFFFu;
        // A length must fit in 32 bits, so longer spans go out as full pieces. For example, 2^32+5
        // bytes give one piece of 0xFFFFFFFF bytes and one of 6.
        while (static_cast<std::size_t>(to - from) > maxLen) {
            lines.push_back({static_cast<std::uint64_t>(from - base), static_cast<std::uint32_t>(maxLen)});
            from += maxLen;
        }
        lines.push_back({static_cast<std::uint64_t>(from - base), static_cast<std::uint32_t>(to - from)});
    };
    auto find = [&](const char *from, char c) {
        const void *hit = std::memchr(from, c, static_cast<std::size_t>(end - from));
        return hit ? static_cast<const char *>(hit) : end;
    };
    // The next CR and the next LF, each found with memchr and kept until passed.
    const char *start = base;
    // Each search result is reused until start moves past it, instead of searching again for every
    // line.
    const char *cr = find(base, '\r');
    const char *lf = find(base, '\n');
    while (cr != end || lf != end) {
        const char *brk = cr < lf ? cr : lf;
        push(start, brk);
        // A CR directly followed by LF counts as one break. For example, "a\r\nb" breaks at index
        // 1 and restarts at 3, giving "a" and "b". The bound check keeps brk[1] inside the text.
        start = (brk == cr && brk + 1 < end && brk[1] == '\n') ? brk + 2 : brk + 1;
        if (cr < start)
            cr = find(start, '\r');
        if (lf < start)
            lf = find(start, '\n');
    }
    // A break at the very end leaves start equal to end, so no empty last line is added.
    if (start < end)
        push(start, end);
    return lines;
}

std::vector<std::string> splitLineCopies(std::string_view text)
{
    std::vector<std::string> out;
    for (const LineRef &l : splitLines(text))
        out.emplace_back(l.in(text));
    return out;
}

std::string upperAscii(std::string_view text)
{
    std::string out(text);
    for (char &c : out)
        c = upperAscii(c);
    return out;
}

} // namespace engine
