#pragma once
// Substrings by 1-based byte position, as the windows and the engine cut them.
#include <cstdint>
#include <string>
#include <string_view>

namespace common {

// At most `count` bytes of `text` from the 1-based position `start` on,
// cut short by the end of the text; empty when `start` lies beyond the end
// or `count` is 0 or less. A `start` below 1 is treated as 1. Positions
// count bytes, so the result may begin or end inside a two-byte character.
inline std::string_view copyTextView(std::string_view text, std::int32_t start, std::int32_t count)
{
    if (count <= 0)
        return {};
    if (start < 1)
        start = 1;
    const auto from = static_cast<std::size_t>(start) - 1;
    if (from >= text.size())
        return {};
    return text.substr(from, static_cast<std::size_t>(count));
}

inline std::string CopyText(std::string_view text, std::int32_t start, std::int32_t count)
{
    return std::string(copyTextView(text, start, count));
}

} // namespace common
