// nestcli with nkf32: `detect` names the code of a page, and `--sjis`
// structures a page of any code exactly as its Shift-JIS form.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/command.h"

namespace {

using testsupport::Outcome;

// Runs the nestcli binary whose path the build passes in as NESTCLI; standard error is thrown
// away, so the outcome's text is what the command printed to standard output.
Outcome nestcli(const std::string &args)
{
    return testsupport::runCommand(std::string(NESTCLI) + " " + args + " 2>/dev/null");
}

// The path is wrapped in single quotes so the shell passes it as one argument even if the fixture
// folder's path has spaces in it.
std::string fixture(const char *name)
{
    return std::string("'") + NKF32_FIXTURES + "/" + name + "'";
}

// Each fixture must print its code's name and one line break, with status 0. A plain text file
// such as the Python script counts as ASCII, and a missing file exits with 2.
TEST(NestcliDetect, PrintsOneWord)
{
    const struct {
        const char *file;
        const char *word;
    } cases[] = {{"ch03.sjis", "Shift_JIS\n"}, {"ch03.euc", "EUC-JP\n"}, {"ch03.jis", "ISO-2022-JP\n"},
                 {"ch03.utf8", "UTF-8\n"}, {"make_fixtures.py", "ASCII\n"}};
    for (const auto &c : cases) {
        const Outcome r = nestcli("detect " + fixture(c.file));
        EXPECT_EQ(r.status, 0) << c.file;
        EXPECT_EQ(r.out, c.word) << c.file;
    }
    EXPECT_EQ(nestcli("detect /nonexistent/page.htm").status, 2);
}

// The plain structure of the Shift-JIS file is the reference. `--sjis` on the same piece in each
// of the four codes must give the same bytes.
TEST(NestcliSjis, StructuresEveryCodeAsItsShiftJisForm)
{
    for (const char *piece : {"ch01", "ch09"}) {
        const Outcome plain = nestcli("structure " + fixture((std::string(piece) + ".sjis").c_str()));
        ASSERT_EQ(plain.status, 0);
        ASSERT_FALSE(plain.out.empty());
        for (const char *ext : {"sjis", "euc", "jis", "utf8"}) {
            const Outcome converted = nestcli("structure --sjis " + fixture((std::string(piece) + "." + ext).c_str()));
            EXPECT_EQ(converted.status, 0) << piece << "." << ext;
            EXPECT_EQ(converted.out, plain.out) << piece << "." << ext;
        }
    }
}

// `check` and `detect` do not take `--sjis`, and both exit with 2 when given it.
TEST(NestcliSjis, GoesOnlyWithTheLoadingCommands)
{
    EXPECT_EQ(nestcli("check --sjis " + fixture("ch01.sjis")).status, 2);
    EXPECT_EQ(nestcli("detect --sjis " + fixture("ch01.sjis")).status, 2);
}

} // namespace
