// The CP932 <-> UTF-8 helper that widgets and nestcli --utf8 use: the same
// mapping as the converter, and a visible replacement for what cannot be kept.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "common/sjiscodec.h"

namespace {

std::string fixture(const char *name)
{
    std::ifstream f(std::string(NKF32_FIXTURES) + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

const std::string kFffd = "\xEF\xBF\xBD", kGeta = "\x81\xAC";

TEST(SjisCodec, RealPagesBothWays)
{
    for (const char *piece : {"ch05", "pr01"}) {
        const std::string sjis = fixture((std::string(piece) + ".sjis").c_str());
        const std::string utf8 = fixture((std::string(piece) + ".utf8").c_str());
        ASSERT_FALSE(sjis.empty());
        EXPECT_EQ(common::sjisToUtf8(sjis), utf8) << piece;
        EXPECT_EQ(common::utf8ToSjis(utf8), sjis) << piece;
    }
}

TEST(SjisCodec, ToUtf8)
{
    const struct {
        std::string in, out;
    } cases[] = {
        {"\x81\x60", "\xEF\xBD\x9E"},              // full-width tilde, as Windows shows 0x8160
        {"\x87\x40\xFA\x5C", "\xE2\x91\xA0\xE7\xBA\x8A"}, // NEC row 13, IBM extension
        {"\xB1", "\xEF\xBD\xB1"},                  // half-width katakana
        {"\x85\x40" "A", kFffd + "A"},             // a pair with no character: one replacement
        {"\x82\nB", kFffd + "\nB"},                // a lead byte before a line break
        {"a\x82", "a" + kFffd},                    // a lead byte cut off
        {"\x80\xA0\xFD", kFffd + kFffd + kFffd},
    };
    for (const auto &c : cases)
        EXPECT_EQ(common::sjisToUtf8(c.in), c.out);
}

TEST(SjisCodec, ToSjis)
{
    const struct {
        std::string in, out;
    } cases[] = {
        {"\xE3\x80\x9C", "\x81\x60"},          // wave dash
        {"\xE2\x88\x92", "\x81\x7C"},          // minus sign
        {"\xF0\x9F\x98\x80!", kGeta + "!"},    // a 4-byte character: one replacement
        {"\xE3\x81", kGeta},                   // cut off
        {"a\xFF" "b", "a" + kGeta + "b"},
        {"\xC3\xA9", kGeta},                   // é: CP932 has none
    };
    for (const auto &c : cases)
        EXPECT_EQ(common::utf8ToSjis(c.in), c.out);
    EXPECT_EQ(common::unicodeToCp932(0x301C), 0x8160);
    EXPECT_EQ(common::cp932ToUnicode(0x8160), 0xFF5E);
    EXPECT_EQ(common::cp932ToUnicode(0x82), -1);
}

} // namespace
