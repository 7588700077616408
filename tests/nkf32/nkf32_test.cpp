// libnkf32 through its C interface: detection and conversion of real
// Japanese pages in the four codes, CP932's own characters, the options,
// the size-checked call and the version text.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "hex.h"
#include "nkf32.h"

namespace {

// Each piece is a fixture file stored once per code, under the extensions listed in kCodes.
const char *const kPieces[] = {"ch01", "ch02", "ch03", "ch04", "ch05", "ch06", "ch09", "ch10", "ch12", "pr01"};

// A code's file extension, the option that makes it the output code, and the name NkfDetect
// returns for it.
struct CodeInfo {
    const char *ext;
    const char *option;
    const char *name;
};
const CodeInfo kCodes[] = {
    {"sjis", "-s", "Shift_JIS"},
    {"euc", "-e", "EUC-JP"},
    {"jis", "-j", "ISO-2022-JP"},
    {"utf8", "-w", "UTF-8"},
};

// The file is read in binary so CR and every other byte comes through unchanged. A file that fails
// to open marks the test failed and gives an empty string.
std::string fixture(const std::string &piece, const char *ext)
{
    const std::string path = std::string(NKF32_FIXTURES) + "/" + piece + "." + ext;
    std::ifstream f(path, std::ios::binary);
    EXPECT_TRUE(f) << path;
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// Converts under the given options through the size-checked call.
std::string convert(const std::string &options, const std::string &in)
{
    EXPECT_EQ(SetNkfOption(options.c_str()), 0) << options;
    // The buffer gets the size NkfOutputBound promises is enough, so the call is expected to
    // succeed on the first try.
    std::vector<char> out(NkfOutputBound(in.size()));
    size_t needed = 0;
    EXPECT_EQ(NkfConvertSafe(out.data(), out.size(), in.data(), in.size(), &needed), 0);
    EXPECT_LE(needed, out.size());
    // `needed` counts the terminating NUL, so the text is one byte shorter. For example, "a" plus
    // あ in UTF-8 reports 5 and gives 4 bytes.
    return std::string(out.data(), needed - 1);
}

// Options set through SetNkfOption stay in force for later calls. Each test here therefore puts
// back "-s", so that no test depends on the one before it.
class Fixtures : public ::testing::Test {
protected:
    void TearDown() override { SetNkfOption("-s"); }
};

TEST_F(Fixtures, EveryPieceIsDetectedInEveryCode)
{
    for (const char *piece : kPieces)
        for (const CodeInfo &c : kCodes) {
            const std::string text = fixture(piece, c.ext);
            // The pieces must be long enough for detection to have material, at least 200 bytes
            // each.
            ASSERT_GE(text.size(), 200u);
            EXPECT_STREQ(NkfDetect(text.data(), text.size()), c.name) << piece << "." << c.ext;
        }
}

// From every code to every code, the result is iconv's form of the same
// text byte for byte (Shift-JIS output is the main case), and going back
// gives the input again.
TEST_F(Fixtures, ConversionMatchesIconvAndRoundTrips)
{
    // 10 pieces × 4 input codes × 4 output codes give 160 conversions. Only the output option is
    // given, so the input code is left to detection. The way back uses the input's own option as
    // the output option.
    for (const char *piece : kPieces)
        for (const CodeInfo &from : kCodes)
            for (const CodeInfo &to : kCodes) {
                const std::string in = fixture(piece, from.ext);
                const std::string out = convert(to.option, in);
                EXPECT_EQ(out, fixture(piece, to.ext)) << piece << " " << from.ext << " -> " << to.ext;
                EXPECT_EQ(convert(from.option, out), in) << piece << " " << from.ext << " -> " << to.ext << " and back";
            }
}

TEST_F(Fixtures, TheUncheckedCallWritesTheSameText)
{
    const std::string in = fixture("ch05", "euc");
    // The buffer is filled with 0x7F, so an output that lacked its NUL would run into those bytes
    // and fail the comparison.
    std::vector<char> out(NkfOutputBound(in.size()), '\x7F');
    ASSERT_EQ(SetNkfOption("-s"), 0);
    // The unchecked call takes a NUL-terminated input with no length, hence c_str().
    NkfConvert(out.data(), in.c_str());
    EXPECT_EQ(std::string(out.data()), fixture("ch05", "sjis"));
}

// CP932's own characters, as Japanese Windows has them, in each code;
// input given in one code, expected output in another (input code fixed).
struct CharCase {
    const char *what;
    const char *options;
    std::string in;
    std::string out;
};

// Most cases name both the output and the input code. The byte-order-mark case gives only "-s", so
// its input code comes from detection.
TEST_F(Fixtures, Cp932CharactersComeThroughAsWindowsHasThem)
{
    const CharCase cases[] = {
        {"wave dash from UTF-8", "-s -W", "\xE3\x80\x9C", "\x81\x60"},
        {"full-width tilde from UTF-8", "-s -W", "\xEF\xBD\x9E", "\x81\x60"},
        {"wave dash from EUC-JP", "-s -E", "\xA1\xC1", "\x81\x60"},
        {"0x8160 to UTF-8", "-w -S", "\x81\x60", "\xEF\xBD\x9E"},
        {"0x815F full-width reverse solidus", "-w -S", "\x81\x5F", "\xEF\xBC\xBC"},
        {"minus sign from UTF-8", "-s -W", "\xE2\x88\x92", "\x81\x7C"},
        {"NEC row 13 circled one to UTF-8", "-w -S", "\x87\x40", "\xE2\x91\xA0"},
        {"NEC row 13 to EUC-JP", "-e -S", "\x87\x40", "\xAD\xA1"},
        {"NEC row 13 to ISO-2022-JP", "-j -S", "\x87\x40", "\x1B$B-!\x1B(B"},
        {"NEC row 13 from EUC-JP", "-s -E", "\xAD\xA1", "\x87\x40"},
        {"IBM extension to UTF-8", "-w -S", "\xFA\x5C", "\xE7\xBA\x8A"},
        {"IBM extension kanji from UTF-8 (Windows prefers the IBM code)", "-s -W", "\xE7\xBA\x8A", "\xFA\x5C"},
        {"IBM extension to EUC-JP (NEC-selected row)", "-e -S", "\xFA\x5C", "\xF9\xA1"},
        {"IBM Roman numeral to EUC-JP (NEC row 13)", "-e -S", "\xFA\x4A", "\xAD\xB5"},
        {"JIS X 0212 IBM extension from EUC-JP", "-s -E", "\x8F\xF3\xF3", "\xFA\x40"},
        {"half-width katakana to UTF-8", "-w -S", "\xB1\xDE", "\xEF\xBD\xB1\xEF\xBE\x9E"},
        {"half-width katakana to EUC-JP", "-e -S", "\xB1", "\x8E\xB1"},
        {"half-width katakana from EUC-JP", "-s -E", "\x8E\xB1", "\xB1"},
        {"half-width katakana to ISO-2022-JP become full-width", "-j -S", "\xB6\xDE\xCA\xDF\xB3\xDE\xB1",
         "\x1B$B%,%Q%t%\"\x1B(B"},
        {"half-width katakana in ISO-2022-JP", "-s -J", "\x1B(I1\x1B(B", "\xB1"},
        {"user-defined area kept in Shift-JIS", "-s -S", "\xF0\x40", "\xF0\x40"},
        {"user-defined area has no place in EUC-JP", "-e -S", "\xF0\x40", "\xA2\xAE"},
        {"a character CP932 lacks, to Shift-JIS", "-s -W", "a\xC3\xA9z", "a\x81\xAC" "z"},
        {"no-break space becomes a blank", "-s -W", "a\xC2\xA0" "b", "a b"},
        {"no-break space from EUC-JP's view too", "-e -W", "\xC2\xA0", " "},
        {"no-break space in ISO-2022-JP between kanji", "-j -W", "\xE3\x81\x82\xC2\xA0\xE3\x81\x82",
         "\x1B$B$\"\x1B(B \x1B$B$\"\x1B(B"},
        {"em and thin spaces become blanks", "-s -W", "\xE2\x80\x83\xE2\x80\x89", "  "},
        {"soft hyphen, non-breaking hyphen, en dash", "-s -W", "\xC2\xAD\xE2\x80\x91\xE2\x80\x93", "---"},
        {"double angle quotation marks", "-s -W", "\xC2\xAB\xC2\xBB", "\x81\xE1\x81\xE2"},
        {"micro sign and middle dot", "-s -W", "\xC2\xB5\xC2\xB7", "\x83\xCA\x81\x45"},
        {"copyright sign has no look-alike", "-s -W", "\xC2\xA9", "\x81\xAC"},
        {"a character CP932 lacks but EUC-JP has", "-e -W", "\xC3\xA9", "\x8F\xAB\xB1"},
        {"an emoji kept from UTF-8 to UTF-8", "-w -W", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        {"a byte-order mark is dropped", "-s", "\xEF\xBB\xBF\xE3\x81\x82", "\x82\xA0"},
        {"line breaks and NUL-free ASCII pass", "-j -S", "a\r\n\x82\xA0\r\nb\n", "a\r\n\x1B$B$\"\x1B(B\r\nb\n"},
    };
    // Compared as hex, so that a failure shows the byte values rather than unreadable text.
    for (const CharCase &c : cases)
        EXPECT_EQ(hex(convert(c.options, c.in)), hex(c.out)) << c.what;
}

TEST_F(Fixtures, ShiftJisToShiftJisKeepsEveryByte)
{
    // Every two-byte code with a valid lead and trail byte, kana, ASCII.
    std::string all;
    // Lead bytes 0x81–0x9F and 0xE0–0xFC make 31 + 29 = 60 leads. Trail bytes 0x40–0xFC without
    // 0x7F make 188 trails. Together that is 11280 pairs.
    for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
        if (lead >= 0xA0 && lead < 0xE0)
            continue;
        for (unsigned trail = 0x40; trail <= 0xFC; ++trail)
            if (trail != 0x7F) {
                all += static_cast<char>(lead);
                all += static_cast<char>(trail);
            }
    }
    // The 63 single-byte half-width katakana, 0xA1–0xDF.
    for (unsigned b = 0xA1; b <= 0xDF; ++b)
        all += static_cast<char>(b);
    // ASCII from 0x01. The NUL byte is left out.
    for (unsigned b = 1; b < 0x80; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(convert("-s -S", all), all);
    // With the input code left to detection, this same text must still be taken as Shift-JIS and
    // kept byte for byte.
    EXPECT_EQ(convert("-s", all), all); // detected as Shift-JIS as well
}

// Empty input counts as ASCII. A lone 0xB1 is reported as Shift_JIS even though it is too short to
// tell.
TEST_F(Fixtures, DetectionOfShortTexts)
{
    struct {
        std::string text;
        const char *name;
    } const cases[] = {
        {"", "ASCII"},
        {"<html>\r\n", "ASCII"},
        {"\x1B$B$\"\x1B(B", "ISO-2022-JP"},
        {"\xEF\xBB\xBF<p>", "UTF-8"},
        {"\xE3\x81\x93\xE3\x82\x93\xE3\x81\xAB\xE3\x81\xA1\xE3\x81\xAF", "UTF-8"}, // こんにちは
        {"\xA4\xB3\xA4\xF3\xA4\xCB\xA4\xC1\xA4\xCF", "EUC-JP"},
        {"\x82\xB1\x82\xF1\x82\xC9\x82\xBF\x82\xCD", "Shift_JIS"},
        {"\x93\xFA\x96\x7B\x8C\xEA", "Shift_JIS"},        // 日本語
        {"\xC6\xFC\xCB\xDC\xB8\xEC", "EUC-JP"},            // 日本語
        {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", "UTF-8"}, // 日本語
        {"\xB1", "Shift_JIS"},                             // too short to tell
    };
    for (const auto &c : cases)
        EXPECT_STREQ(NkfDetect(c.text.data(), c.text.size()), c.name) << hex(c.text);
}

TEST(Options, AcceptedAndRefused)
{
    // Empty text, extra blanks and joined letters like "-sW" are accepted. Refused are an unknown
    // letter, text without a dash, a lone dash, a double dash and a trailing word.
    const char *const accepted[] = {"-s", "-e", "-j", "-w", "", "  -s  ", "-sW", "-s -E", "-J -w"};
    for (const char *o : accepted)
        EXPECT_EQ(SetNkfOption(o), 0) << "'" << o << "'";
    const char *const refused[] = {"-x", "s", "-", "-s -q", "--s", "-s x"};
    for (const char *o : refused)
        EXPECT_NE(SetNkfOption(o), 0) << "'" << o << "'";
    EXPECT_EQ(SetNkfOption(nullptr), 0); // no text: the defaults
}

TEST(Options, ARefusedTextLeavesTheOptionsInForce)
{
    ASSERT_EQ(SetNkfOption("-w"), 0);
    // A text that is refused partway, after the valid "-e", must not apply that "-e". "-w" must
    // still hold.
    EXPECT_NE(SetNkfOption("-e -z"), 0);
    const std::string in = "\x82\xA0"; // あ in Shift-JIS
    std::vector<char> out(NkfOutputBound(in.size()));
    ASSERT_EQ(NkfConvertSafe(out.data(), out.size(), in.data(), in.size(), nullptr), 0);
    // The Shift-JIS あ is detected and written as UTF-8 under "-w", which shows the refused text
    // changed nothing.
    EXPECT_STREQ(out.data(), "\xE3\x81\x82");
    ASSERT_EQ(SetNkfOption("-s"), 0);
}

TEST(SizeCheckedCall, ReportsTheSizeItNeeds)
{
    ASSERT_EQ(SetNkfOption("-w -S"), 0);
    const std::string in = "a\x82\xA0"; // a, あ: 4 bytes of UTF-8 and the NUL
    size_t needed = 0;
    // The result needs 5 bytes ('a' is 1, あ is 3, plus the NUL), one more than this buffer.
    char small[4] = {'x', 'x', 'x', 'x'};
    EXPECT_NE(NkfConvertSafe(small, sizeof small, in.data(), in.size(), &needed), 0);
    EXPECT_EQ(needed, 5u);
    // On failure the buffer gets an empty text when it has room for one; the bytes after it keep
    // their 'x'.
    EXPECT_EQ(small[0], '\0');
    EXPECT_EQ(small[1], 'x'); // nothing written past the empty text
    // A null buffer of size 0 is the way to ask for the size alone.
    EXPECT_NE(NkfConvertSafe(nullptr, 0, in.data(), in.size(), &needed), 0);
    EXPECT_EQ(needed, 5u);
    char exact[5];
    // A null `needed` pointer is passed here; the exact-size buffer is enough.
    EXPECT_EQ(NkfConvertSafe(exact, sizeof exact, in.data(), in.size(), &needed), 0);
    EXPECT_STREQ(exact, "a\xE3\x81\x82");
    ASSERT_EQ(SetNkfOption("-s"), 0);
}

TEST(SizeCheckedCall, TheBoundHoldsTheWidestOutput)
{
    // Half-width katakana between ASCII bytes, to ISO-2022-JP: each pair of
    // input bytes becomes escape, kanji, escape back, letter.
    std::string in;
    // 100 input bytes. Under "-j -S" each pair becomes ESC $ B (3 bytes), the full-width kanji
    // (2), ESC ( B (3) and the letter (1). That is 9 bytes per pair, 450 plus the NUL.
    for (int i = 0; i < 50; ++i)
        in += "\xB1" "a";
    for (const char *o : {"-j -S", "-w -S", "-e -S", "-j -J"}) {
        ASSERT_EQ(SetNkfOption(o), 0);
        size_t needed = 0;
        std::vector<char> out(NkfOutputBound(in.size()));
        EXPECT_EQ(NkfConvertSafe(out.data(), out.size(), in.data(), in.size(), &needed), 0) << o;
        EXPECT_LE(needed, NkfOutputBound(in.size())) << o;
    }
    // An empty input still needs one byte, for the NUL.
    EXPECT_GE(NkfOutputBound(0), 1u);
    // At the largest size_t the bound stays at the maximum instead of wrapping around to a small
    // number.
    EXPECT_EQ(NkfOutputBound(static_cast<size_t>(-1)), static_cast<size_t>(-1));
    ASSERT_EQ(SetNkfOption("-s"), 0);
}

TEST(Version, FitsTheBufferAndEndsWithNul)
{
    // 101 bytes pre-filled with 0x7F: the version must end with its NUL within them, so the text
    // can be at most 100 characters.
    char buffer[101];
    std::fill(std::begin(buffer), std::end(buffer), '\x7F');
    GetNkfVersion(buffer);
    const std::string v(buffer);
    EXPECT_FALSE(v.empty());
    EXPECT_LE(v.size(), 100u);
    // The version text must contain "1.0".
    EXPECT_NE(v.find("1.0"), std::string::npos);
}

} // namespace
