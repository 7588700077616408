#pragma once
// The size-checked conversion as the programs use it: the output area grows
// to what the converter asks for, so the whole result is always kept.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "nkf32/nkf32.h"

namespace nkf {

// Converts `input` under the options last set (SetNkfOption). The area
// starts at the input's length, 500 bytes more and the NUL (conversion to
// Shift-JIS rarely lengthens a text) and is made as large as the converter
// asks when that is too small. Returns false when the converter fails even
// so.
inline bool convert(std::string_view input, std::string &output)
{
    std::size_t size = input.size() + 501;
    for (int attempt = 0; attempt < 2; ++attempt) {
        // The area starts empty (its first byte NUL); it is not zero-filled.
        auto area = std::make_unique_for_overwrite<char[]>(size);
        area[0] = '\0';
        std::size_t needed = 0;
        if (NkfConvertSafe(area.get(), size, input.data(), input.size(), &needed) == 0) {
            output.assign(area.get(), ::strnlen(area.get(), size));
            return true;
        }
        if (needed <= size)
            break;
        size = needed;
    }
    output.clear();
    return false;
}

// Whether converting `input` under the options last set gives its bytes
// back, so that there is nothing to convert or copy.
inline bool keeps(std::string_view input)
{
    return NkfKeepsText(input.data(), input.size()) != 0;
}

} // namespace nkf
