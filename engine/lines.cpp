#include "lines.h"

#include <cstring>

namespace engine {

std::vector<LineRef> splitLines(std::string_view text)
{
    if (const void *nul = std::memchr(text.data(), '\0', text.size()))
        text = text.substr(0, static_cast<const char *>(nul) - text.data());
    std::vector<LineRef> lines;
    const char *base = text.data();
    const std::size_t n = text.size();
    std::size_t start = 0;
    auto push = [&](std::size_t from, std::size_t to) {
        constexpr std::size_t maxLen = 0xFFFFFFFFu;
        while (to - from > maxLen) {
            lines.push_back({from, static_cast<std::uint32_t>(maxLen)});
            from += maxLen;
        }
        lines.push_back({from, static_cast<std::uint32_t>(to - from)});
    };
    std::size_t i = 0;
    while (i < n) {
        // Find the next CR or LF fast.
        const char *p = base + i;
        const char *end = base + n;
        while (p < end && *p != '\r' && *p != '\n')
            ++p;
        if (p == end)
            break;
        i = static_cast<std::size_t>(p - base);
        push(start, i);
        if (base[i] == '\r' && i + 1 < n && base[i + 1] == '\n')
            i += 2;
        else
            i += 1;
        start = i;
    }
    if (start < n)
        push(start, n);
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
