// The C interface of the Kanji code converter.
#include "nkf32.h"
#include "sjisscan.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <string>

#include "kanjicodes.h"

namespace {

// The options in force: the output code and, when the caller fixes it,
// the input code (otherwise it is detected for each text).
struct Settings {
    nkf::Code output = nkf::Code::Sjis;
    bool inputFixed = false;
    nkf::Code input = nkf::Code::Sjis;
};

// All three settings live in one atomic word, so a conversion gets them together from a single
// load; the starting value unpacks to Shift-JIS output with the input code detected, as in
// Settings.
std::atomic<unsigned> gSettings{static_cast<unsigned>(nkf::Code::Sjis)};

// Output code in bits 0-7, the fixed flag in bit 8, the input code from bit 16: "-eW" packs Euc 2
// | 0x100 | Utf8 4 << 16 = 0x40102.
unsigned pack(const Settings &s)
{
    return static_cast<unsigned>(s.output) | (s.inputFixed ? 0x100u : 0u) | static_cast<unsigned>(s.input) << 16;
}

Settings unpack(unsigned v)
{
    Settings s;
    s.output = static_cast<nkf::Code>(v & 0xFF);
    s.inputFixed = (v & 0x100u) != 0;
    s.input = static_cast<nkf::Code>(v >> 16);
    return s;
}

// Words are split by blanks or tabs, and each must be a '-' followed by at least one letter. A
// lone "-", a second '-' inside a word or an unknown letter fails the whole text. Letters apply in
// order, so in "-s -e" the later one wins. A null or empty text succeeds and leaves s as it was.
bool parseOptions(const char *text, Settings &s)
{
    const std::string t = text ? text : "";
    std::size_t i = 0;
    while (i < t.size()) {
        if (t[i] == ' ' || t[i] == '\t') {
            ++i;
            continue;
        }
        if (t[i] != '-' || i + 1 >= t.size() || t[i + 1] == ' ' || t[i + 1] == '\t')
            return false;
        for (++i; i < t.size() && t[i] != ' ' && t[i] != '\t'; ++i) {
            switch (t[i]) {
            case 's': s.output = nkf::Code::Sjis; break;
            case 'e': s.output = nkf::Code::Euc; break;
            case 'j': s.output = nkf::Code::Jis; break;
            case 'w': s.output = nkf::Code::Utf8; break;
            case 'S': s.inputFixed = true, s.input = nkf::Code::Sjis; break;
            case 'E': s.inputFixed = true, s.input = nkf::Code::Euc; break;
            case 'J': s.inputFixed = true, s.input = nkf::Code::Jis; break;
            case 'W': s.inputFixed = true, s.input = nkf::Code::Utf8; break;
            default: return false;
            }
        }
    }
    return true;
}

// A null input reads as empty whatever the length; without a fixed input code each text's code is
// detected on its own.
std::string convertText(const char *input, std::size_t length)
{
    const Settings s = unpack(gSettings.load());
    const std::string_view text(input ? input : "", input ? length : 0);
    const nkf::Code from = s.inputFixed ? s.input : nkf::detect(text);
    return nkf::convert(text, from, s.output);
}

} // namespace

extern "C" {

int SetNkfOption(const char *options)
{
    Settings s; // every call starts from the defaults
    if (!parseOptions(options, s))
        return 1;
    // Stored only after the whole text parses, so a rejected call leaves the earlier settings in
    // force.
    gSettings.store(pack(s));
    return 0;
}

void NkfConvert(char *output, const char *input)
{
    if (!output)
        return;
    try {
        const std::string out = convertText(input, input ? std::strlen(input) : 0);
        std::memcpy(output, out.data(), out.size());
        output[out.size()] = '\0';
    } catch (...) {
        // Any exception leaves an empty string rather than part of a result.
        output[0] = '\0';
    }
}

int NkfConvertSafe(char *output, size_t outputSize, const char *input, size_t inputLength, size_t *needed)
{
    try {
        const std::string out = convertText(input, inputLength);
        // needed is set before the size check and counts the NUL, so a caller that got 1 can call
        // again with exactly that size.
        if (needed)
            *needed = out.size() + 1;
        if (!output || outputSize < out.size() + 1) {
            if (output && outputSize > 0)
                output[0] = '\0';
            return 1;
        }
        std::memcpy(output, out.data(), out.size());
        output[out.size()] = '\0';
        return 0;
    } catch (...) {
        // Out of memory, or iconv without CP932: no text.
        if (needed)
            *needed = 1;
        if (output && outputSize > 0)
            output[0] = '\0';
        return 2;
    }
}

int NkfKeepsText(const char *input, size_t length)
{
    try {
        // The input code is chosen exactly as in convertText, so the answer matches what a
        // conversion under the same settings would do.
        const Settings s = unpack(gSettings.load());
        const std::string_view text(input ? input : "", input ? length : 0);
        const nkf::Code from = s.inputFixed ? s.input : nkf::detect(text);
        if (from == nkf::Code::Ascii || s.output == nkf::Code::Ascii)
            return 1; // converted as it stands
        // Only Shift-JIS to Shift-JIS gets the byte scan; every other pairing answers 0.
        if (from != nkf::Code::Sjis || s.output != nkf::Code::Sjis)
            return 0;
        // Shift-JIS to Shift-JIS copies every unit but the bad ones: a byte
        // 0x80, 0xA0 or 0xFD-0xFF, and a lead byte without its trail byte.
        return nkf::isWholeSjis(text) ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

size_t NkfOutputBound(size_t inputLength)
{
    return nkf::outputBound(inputLength);
}

void GetNkfVersion(char *buffer)
{
    if (!buffer)
        return;
    static const char kVersion[] = NKF32_VERSION_TEXT;
    static_assert(sizeof kVersion <= 101, "the version text must fit 100 bytes");
    // The array is copied whole, its NUL included; the static_assert keeps that within the
    // 101-byte buffer the header asks for.
    std::memcpy(buffer, kVersion, sizeof kVersion);
}

const char *NkfDetect(const char *input, size_t length)
{
    try {
        return nkf::codeName(nkf::detect(std::string_view(input ? input : "", input ? length : 0)));
    } catch (...) {
        return "ASCII";
    }
}

} // extern "C"
