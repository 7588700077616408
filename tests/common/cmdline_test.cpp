/*
 * Checks common::splitCommandLine against a table of lines and the argument lists they must give,
 * covering blanks and control characters as separators, double quotes that group and join with
 * their neighbours, empty and unclosed quotes, a NUL that ends the line, and bytes from 0x80 that
 * stay ordinary characters.
 */
#include <gtest/gtest.h>

#include "common/cmdline.h"

namespace {

struct SplitCase {
    const char *name;
    std::string line;
    std::vector<std::string> args;
};

TEST(SplitCommandLine, Cases)
{
    const std::vector<SplitCase> cases = {
        {"empty", "", {}},
        {"blanks only", "  \t ", {}},
        {"plain words", "pairscan /tmp/w.htm x", {"pairscan", "/tmp/w.htm", "x"}},
        {"runs of blanks and control characters separate", " a \t\x01\x1f b\r\n", {"a", "b"}},
        {"blank in a path cuts it", "pairscan /opt/my tools/w.htm", {"pairscan", "/opt/my", "tools/w.htm"}},
        {"quoted path keeps its blank", "pairscan \"/opt/my tools/w.htm\" \"「a b.htm」\"",
         {"pairscan", "/opt/my tools/w.htm", "「a b.htm」"}},
        {"quotes join with their neighbours", "a\"b c\"d", {"ab cd"}},
        {"empty quotes give an empty argument", "pairscan \"\" x", {"pairscan", "", "x"}},
        {"trailing blank adds nothing", "pairscan /tmp/w.htm ", {"pairscan", "/tmp/w.htm"}},
        {"open quote runs to the end", "p \"a b", {"p", "a b"}},
        {"ends at a NUL", std::string("a b\0c d", 7), {"a", "b"}},
        {"bytes from 0x80 are characters", "\x83\x5c \xe8\xa1\x8c", {"\x83\x5c", "\xe8\xa1\x8c"}},
    };
    // Every row is checked even after a failure, and the streamed name tells which row broke.
    for (const auto &c : cases)
        EXPECT_EQ(common::splitCommandLine(c.line), c.args) << c.name;
}

} // namespace
