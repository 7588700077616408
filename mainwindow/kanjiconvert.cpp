#include "kanjiconvert.h"

#include <cstring>
#include <memory>

#if NESTVIEW_HAVE_NKF32
#include "nkf32/nkf32.h"
#endif

namespace kanji {

#if NESTVIEW_HAVE_NKF32

bool available() { return true; }

int setOption(const char *options)
{
    return SetNkfOption(options);
}

std::string convert(std::string_view input)
{
    std::size_t size = std::max(NkfOutputBound(input.size()), input.size() + 500);
    for (int attempt = 0; attempt < 2; ++attempt) {
        // The area starts empty (its first byte NUL); it is not zero-filled.
        auto area = std::make_unique_for_overwrite<char[]>(size);
        area[0] = '\0';
        std::size_t needed = 0;
        if (NkfConvertSafe(area.get(), size, input.data(), input.size(), &needed) == 0)
            return std::string(area.get(), ::strnlen(area.get(), size));
        if (needed <= size)
            break;
        size = needed;
    }
    return {};
}

#else
// Built without the conversion library (it is not in this tree yet): the
// text is taken as it stands, as if it were Shift-JIS already.

bool available() { return false; }

int setOption(const char *)
{
    return 0;
}

std::string convert(std::string_view input)
{
    return std::string(input.substr(0, std::min(input.size(), input.find('\0'))));
}

#endif

} // namespace kanji
