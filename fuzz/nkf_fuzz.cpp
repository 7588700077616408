// The conversion library: NkfConvertSafe fits at exactly the size it asks
// for and refuses one byte less (leaving an empty string), NkfConvert stays
// within NkfOutputBound and agrees, and Shift-JIS made of characters comes
// back unchanged from "-S -s", as does any text NkfKeepsText names; under
// "-S -s" NkfKeepsText names exactly the texts that come back unchanged.
#include <cstring>
#include <string>
#include <vector>

#include "check.h"
#include "common/sjiscodec.h"
#include "nkf32/nkf32.h"

namespace {

// Valid CP932 text from arbitrary bytes: ASCII other than NUL, half-width
// katakana, and the two-byte codes that name a character.
std::string validSjis(std::string_view in)
{
    std::string out;
    for (std::size_t i = 0; i < in.size(); ++i) {
        const auto c = static_cast<unsigned char>(in[i]);
        if (common::isCp932Lead(c) && i + 1 < in.size()) {
            const unsigned code = (c << 8) | static_cast<unsigned char>(in[i + 1]);
            if (common::isCp932Trail(static_cast<unsigned char>(in[i + 1])) && common::cp932ToUnicode(code) >= 0)
                out += in.substr(i, 2);
            ++i;
        } else if ((c >= 0x01 && c < 0x80) || (c >= 0xA1 && c <= 0xDF)) {
            out += static_cast<char>(c);
        }
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, std::size_t size)
{
    if (size == 0)
        return 0;
    static const char *const options[] = {"-s", "-e", "-j", "-w", "-s -W", "-w -S", "-e -J", "-j -E"};
    FUZZ_CHECK(SetNkfOption(options[data[0] % 8]) == 0);
    const std::string in(fuzz::bytes(data + 1, size - 1));
    const std::size_t length = ::strnlen(in.c_str(), in.size());

    std::size_t needed = 0;
    char probe[1];
    NkfConvertSafe(probe, 0, in.data(), length, &needed);
    FUZZ_CHECK(needed >= 1 && needed <= NkfOutputBound(length));
    std::vector<char> exact(needed);
    std::size_t again = 0;
    FUZZ_CHECK(NkfConvertSafe(exact.data(), needed, in.data(), length, &again) == 0);
    FUZZ_CHECK(again == needed);
    FUZZ_CHECK(::strnlen(exact.data(), needed) == needed - 1);
    if (needed > 1) {
        std::vector<char> less(needed - 1, 'x');
        FUZZ_CHECK(NkfConvertSafe(less.data(), less.size(), in.data(), length, &again) != 0);
        FUZZ_CHECK(less[0] == '\0');
    }
    // A text the library says it keeps comes back as it is.
    if (NkfKeepsText(in.data(), length))
        FUZZ_CHECK(std::string(exact.data()) == in.substr(0, length));
    std::vector<char> bounded(NkfOutputBound(length));
    NkfConvert(bounded.data(), in.c_str());
    FUZZ_CHECK(std::strcmp(bounded.data(), exact.data()) == 0);

    // Shift-JIS in, Shift-JIS out: the same bytes.
    const std::string sjis = validSjis(in);
    FUZZ_CHECK(SetNkfOption("-s -S") == 0);
    std::vector<char> out(NkfOutputBound(sjis.size()));
    FUZZ_CHECK(NkfConvertSafe(out.data(), out.size(), sjis.data(), sjis.size(), nullptr) == 0);
    FUZZ_CHECK(std::string(out.data()) == sjis);
    FUZZ_CHECK(NkfKeepsText(sjis.data(), sjis.size()));

    // Shift-JIS to Shift-JIS keeps a text exactly when the conversion gives
    // it back unchanged.
    std::vector<char> same(NkfOutputBound(length));
    FUZZ_CHECK(NkfConvertSafe(same.data(), same.size(), in.data(), length, nullptr) == 0);
    FUZZ_CHECK((NkfKeepsText(in.data(), length) != 0) == (std::string(same.data()) == in.substr(0, length)));
    return 0;
}
