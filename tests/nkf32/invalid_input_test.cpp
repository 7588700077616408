// Bad input under AddressSanitizer: invalid bytes, multi-byte characters cut
// off at the end, lone escape sequences, 4-byte UTF-8 characters and empty
// input. Inputs and outputs sit in heap blocks of their exact size, so any
// read or write past them stops the test. Where the text cannot be kept a
// replacement shows, and what follows it survives.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>

#include "hex.h"
#include "nkf32.h"

namespace {

// Converts through the size-checked call into a block of exactly the size
// the call asks for, the input in a block of its exact size (no NUL after it).
std::string convertExact(const char *options, const std::string &text)
{
    EXPECT_EQ(SetNkfOption(options), 0);
    auto in = std::make_unique<char[]>(text.size() ? text.size() : 1);
    std::memcpy(in.get(), text.data(), text.size());
    size_t needed = 0;
    EXPECT_NE(NkfConvertSafe(nullptr, 0, in.get(), text.size(), &needed), 0);
    EXPECT_GE(needed, 1u);
    EXPECT_LE(needed, NkfOutputBound(text.size()));
    auto out = std::make_unique<char[]>(needed);
    EXPECT_EQ(NkfConvertSafe(out.get(), needed, in.get(), text.size(), nullptr), 0);
    return std::string(out.get(), needed - 1);
}

const std::string kGeta = "\x81\xAC", kGetaEuc = "\xA2\xAE", kGetaJis = "\x1B$B\".\x1B(B", kFffd = "\xEF\xBF\xBD";

struct Case {
    const char *what;
    const char *options;
    std::string in;
    std::string out;
};

TEST(BadInput, ReplacedVisiblyAndTheRestKept)
{
    const Case cases[] = {
        {"empty, detected", "-s", "", ""},
        {"empty, to ISO-2022-JP", "-j -W", "", ""},
        {"empty, ISO-2022-JP copy", "-j -J", "", ""},

        {"Shift-JIS lead byte cut off", "-w -S", "a\x82", "a" + kFffd},
        {"Shift-JIS lead byte cut off, same code", "-s -S", "a\x82", "a" + kGeta},
        {"Shift-JIS lead byte before a line break", "-w -S", "\x82\nb", kFffd + "\nb"},
        {"Shift-JIS bytes that start nothing", "-w -S", "\x80x\xA0y\xFD\xFE\xFF", kFffd + "x" + kFffd + "y" + kFffd + kFffd + kFffd},
        {"Shift-JIS pair with no character", "-w -S", "\x85\x40z", kFffd + "z"},

        {"EUC-JP cut off", "-s -E", "a\xA4", "a" + kGeta},
        {"EUC-JP lead before ASCII", "-s -E", "\xA4" "A", kGeta + "A"},
        {"EUC-JP lone SS2", "-s -E", "\x8E" "A\x8E", kGeta + "A" + kGeta},
        {"EUC-JP SS3 cut off", "-s -E", "\x8F\xB0", kGeta},
        {"EUC-JP SS3 with no character", "-s -E", "\x8F\xA1\xA1" "b", kGeta + "b"},
        {"EUC-JP unassigned row", "-s -E", "\xA9\xA1" "c", kGeta + "c"},
        {"EUC-JP bytes that start nothing", "-s -E", "\x80\xFF", kGeta + kGeta},
        {"EUC-JP same code", "-e -E", "\xA4\xA2\xA4", "\xA4\xA2" + kGetaEuc},

        {"lone ESC", "-s -J", "\x1B", kGeta},
        {"ESC $ cut off", "-s -J", "a\x1B$", "a" + kGeta},
        {"ESC $ ( cut off", "-s -J", "\x1B$(", kGeta},
        {"ESC ( cut off", "-s -J", "\x1B(", kGeta},
        {"a designation alone", "-s -J", "\x1B$B", ""},
        {"kanji cut off", "-s -J", "\x1B$B$", kGeta},
        {"kanji then lone ESC", "-s -J", "\x1B$B$\"\x1B", "\x82\xA0" + kGeta},
        {"an unknown escape passes", "-s -J", "\x1BZa", "\x1BZa"},
        {"8-bit bytes in ISO-2022-JP", "-s -J", "\x1B$B$\xFF", kGeta + kGeta},
        {"ISO-2022-JP copy keeps the mode after a replacement", "-j -J", "\x1B$B$\"\xFF$$\x1B(B",
         "\x1B$B$\"\x1B$B\".\x1B$B$$\x1B(B"},
        {"ISO-2022-JP copy with a lone ESC at the end", "-j -J", "ab\x1B", "ab" + kGetaJis},
        {"ISO-2022-JP to UTF-8, cut off", "-w -J", "\x1B$B$\"$", "\xE3\x81\x82" + kFffd},

        {"UTF-8 cut off", "-s -W", "a\xE3\x81", "a" + kGeta},
        {"UTF-8 cut short before ASCII", "-s -W", "\xE3\x81z", kGeta + "z"},
        {"UTF-8 overlong form", "-s -W", "\xC0\xAF", kGeta + kGeta},
        {"UTF-8 surrogate", "-w -W", "\xED\xA0\x80", kFffd + kFffd + kFffd},
        {"UTF-8 above U+10FFFF", "-w -W", "\xF4\x90\x80\x80", kFffd + kFffd + kFffd + kFffd},
        {"4-byte character to Shift-JIS", "-s -W", "<\xF0\x9F\x98\x80>", "<" + kGeta + ">"},
        {"4-byte character to EUC-JP", "-e -W", "<\xF0\x9F\x98\x80>", "<" + kGetaEuc + ">"},
        {"4-byte character to ISO-2022-JP", "-j -W", "<\xF0\x9F\x98\x80>", "<" + kGetaJis + ">"},
        {"4-byte character kept in UTF-8", "-w -W", "<\xF0\x9F\x98\x80>", "<\xF0\x9F\x98\x80>"},
        {"4-byte character detected", "-s", "\xF0\x9F\x98\x80\xE3\x81\x82", kGeta + "\x82\xA0"},
        {"4-byte character cut off", "-w -W", "\xF0\x9F\x98", kFffd},
        {"UTF-8 same code", "-w -W", "a\xFF" "b", "a" + kFffd + "b"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(hex(convertExact(c.options, c.in)), hex(c.out)) << c.what;
    SetNkfOption("-s");
}

// Random bytes, and random pieces of valid text, under every option: the
// size reported stays within the bound and nothing is read or written
// outside the blocks.
TEST(BadInput, RandomBytesUnderEveryOption)
{
    const char *const options[] = {"-s", "-e", "-j", "-w", "-s -J", "-j -J", "-e -E", "-w -W", "-j -S", "-s -E"};
    const std::string alphabet[] = {"\x1B", "$", "(", "B", "I", "\x0E", "\x0F", "\r", "\n", "a", "\xA4", "\xA2", "\x8E",
                                    "\x8F", "\x82", "\xE3", "\x81", "\xF0", "\x9F", "\xFF", "\xB1", "\xDE", "\x87", "\xFA"};
    std::mt19937 rng(932);
    for (int round = 0; round < 600; ++round) {
        std::string text;
        const int parts = static_cast<int>(rng() % 24);
        for (int i = 0; i < parts; ++i)
            text += rng() % 4 == 0 ? std::string(1, static_cast<char>(rng() % 256)) : alphabet[rng() % std::size(alphabet)];
        for (const char *o : options)
            convertExact(o, text);
        // The unchecked call, into a block of the bound's size.
        ASSERT_EQ(SetNkfOption("-j"), 0);
        auto in = std::make_unique<char[]>(text.size() + 1);
        std::memcpy(in.get(), text.data(), text.size());
        in[text.size()] = '\0';
        auto out = std::make_unique<char[]>(NkfOutputBound(std::strlen(in.get())));
        NkfConvert(out.get(), in.get());
        auto exact = std::make_unique<char[]>(text.size() ? text.size() : 1);
        std::memcpy(exact.get(), text.data(), text.size());
        EXPECT_NE(NkfDetect(exact.get(), text.size()), nullptr);
    }
    SetNkfOption("-s");
}

// Whether the library keeps a Shift-JIS text as it stands ("-S -s") must be
// exactly whether every byte is a character or half of one: checked against
// the rule applied a byte at a time on texts of every length around the
// 64-byte blocks the library reads, with runs of lead-range bytes of every
// parity, each in a block of its exact size.
TEST(BadInput, KeptShiftJisIsExactlyTheWellFormedText)
{
    auto wellFormed = [](const std::string &t) {
        auto lead = [](unsigned b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); };
        for (std::size_t i = 0; i < t.size(); ++i) {
            const unsigned b = static_cast<unsigned char>(t[i]);
            if (lead(b)) {
                if (i + 1 == t.size())
                    return false;
                const unsigned c = static_cast<unsigned char>(t[++i]);
                if (c < 0x40 || c > 0xFC || c == 0x7F)
                    return false;
            } else if (b == 0x80 || b == 0xA0 || b >= 0xFD) {
                return false;
            }
        }
        return true;
    };
    // Bytes at the edges of each class; characters that are whole.
    const unsigned char edges[] = {0x00, 0x0A, 0x3F, 0x40, 0x5C, 0x7E, 0x7F, 0x80, 0x81, 0x9F, 0xA0,
                                   0xA1, 0xDF, 0xE0, 0xEF, 0xFC, 0xFD, 0xFF};
    const std::string whole[] = {"a", "<p>", "\x82\xA0", "\x88\x9F", "\x81\x40", "\x9F\xFC", "\xE0\x80", "\xFC\x7E",
                                 "\x83\x5C", "\xB1", "\x81\x81", "\xE0\xE0"};
    ASSERT_EQ(SetNkfOption("-S -s"), 0);
    std::mt19937 rng(64);
    int kept = 0;
    for (int round = 0; round < 6000; ++round) {
        std::string text;
        const std::size_t length = round < 300 ? static_cast<std::size_t>(round) : rng() % 700;
        while (text.size() < length) {
            const unsigned r = rng() % 100;
            if (r < 70)
                text += whole[rng() % std::size(whole)];
            else if (r < 85)
                text.append(1 + rng() % 9, static_cast<char>(rng() % 2 ? 0x81 : 0xE5)); // a lead-range run
            else
                text += static_cast<char>(edges[rng() % std::size(edges)]);
        }
        // Most texts break the rule somewhere; the first rounds keep it.
        if (round % 3 == 0) {
            text.clear();
            while (text.size() < length)
                text += whole[rng() % std::size(whole)];
        }
        auto in = std::make_unique<char[]>(text.size() ? text.size() : 1);
        std::memcpy(in.get(), text.data(), text.size());
        const bool expected = wellFormed(text);
        kept += expected;
        ASSERT_EQ(NkfKeepsText(in.get(), text.size()) != 0, expected) << "round " << round << ": " << hex(text);
    }
    EXPECT_GT(kept, 1000);
    EXPECT_LT(kept, 5000);
    SetNkfOption("-s");
}

} // namespace
