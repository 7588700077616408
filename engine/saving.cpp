#include "saving.h"

#include "common/copytext.h"
#include "lines.h"

namespace engine {

namespace {

constexpr std::int32_t kInnerLineMax = 2000;

std::string_view trimRight(std::string_view s)
{
    std::size_t n = s.size();
    while (n > 0 && static_cast<unsigned char>(s[n - 1]) <= 0x20)
        --n;
    return s.substr(0, n);
}

bool containsAny(std::string_view upper, std::string_view a, std::string_view b)
{
    return upper.find(a) != std::string_view::npos || upper.find(b) != std::string_view::npos;
}

std::size_t leadingBlanks(std::string_view s)
{
    std::size_t n = 0;
    while (n < s.size() && s[n] == ' ')
        ++n;
    return n;
}

} // namespace

std::vector<std::string> structuredSourceLines(const std::vector<std::string_view> &viewLines)
{
    std::vector<std::string> out;
    out.reserve(viewLines.size());
    bool inRegion = false;
    std::size_t regionStart = 0; // 1-based position of the region line's first byte above blank
    for (const std::string_view line : viewLines) {
        const std::string_view trimmed = trimRight(line);
        const std::string upper = upperAscii(trimmed);
        const bool opens = containsAny(upper, "<SCRIPT", "<PRE");
        const bool closes = containsAny(upper, "/SCRIPT", "/PRE");
        if (opens || closes) {
            // A marker line is written as it stands. One that holds both an
            // opening and a closing marker is an element opened and closed on
            // that line: it leaves no region open.
            out.emplace_back(line);
            if (opens && !closes) {
                inRegion = true;
                std::size_t first = 0;
                while (first < trimmed.size() && static_cast<unsigned char>(trimmed[first]) <= 0x20)
                    ++first;
                regionStart = first + 1;
            } else {
                inRegion = false;
            }
            continue;
        }
        if (!inRegion) {
            out.emplace_back(trimmed);
            continue;
        }
        // An inner line. The pass wrote c blanks (the region line's
        // indentation) in front of a source line that began with "<", and
        // c + 2 in front of any other, ahead of the line's own blanks; a "<"
        // inside the line then got another c.
        const std::size_t c = regionStart - 1;
        const std::size_t blanks = leadingBlanks(trimmed);
        std::size_t drop = c + 2;
        if (blanks < trimmed.size() && trimmed[blanks] == '<') {
            if (blanks == c)
                drop = c;
            else if (blanks >= 2 * c + 2)
                drop = 2 * c + 2;
        }
        out.emplace_back(common::copyTextView(trimmed, static_cast<std::int32_t>(drop + 1), kInnerLineMax));
    }
    return out;
}

std::string structuredSource(const std::vector<std::string_view> &viewLines)
{
    return joinCrLf(structuredSourceLines(viewLines));
}

} // namespace engine
