// The CP932 codec: any bytes give well-formed UTF-8, and a text that has
// been through both directions once is stable from then on.
#include <string>

#include "check.h"
#include "common/sjiscodec.h"

namespace {

bool wellFormedUtf8(std::string_view s)
{
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size())
            return false;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
                return false;
        i += n;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, std::size_t size)
{
    const std::string_view in = fuzz::bytes(data, size);
    const std::string utf8 = common::sjisToUtf8(in);
    FUZZ_CHECK(wellFormedUtf8(utf8));
    const std::string sjis = common::utf8ToSjis(utf8);
    const std::string utf8Again = common::sjisToUtf8(sjis);
    FUZZ_CHECK(common::utf8ToSjis(utf8Again) == sjis);
    // Arbitrary bytes as UTF-8 give CP932 that decodes to well-formed UTF-8.
    FUZZ_CHECK(wellFormedUtf8(common::sjisToUtf8(common::utf8ToSjis(in))));
    return 0;
}
