#pragma once
// The loading's line-break rule written plainly, byte by byte, for the
// tests and the fuzz target to check the fast loading against: every break
// made CR LF, a Shift-JIS lead byte takes the byte after it along, the text
// ends at its first NUL.
#include <string>
#include <string_view>

#include "common/sjiscodec.h"

namespace reference {

inline std::string normalizeByTheRule(std::string_view in)
{
    std::string out;
    for (std::size_t i = 0; i < in.size(); ++i) {
        const auto c = static_cast<unsigned char>(in[i]);
        if (c == 0)
            break;
        if (common::isCp932Lead(c) && i + 1 < in.size() && in[i + 1] != '\0') {
            out += in.substr(i, 2);
            ++i;
        } else if (c == '\r' || c == '\n') {
            out += "\r\n";
            if (c == '\r' && i + 1 < in.size() && in[i + 1] == '\n')
                ++i;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

} // namespace reference
