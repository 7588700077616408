/*
 * Tests how an indented page is written back as source lines. Plain lines lose their trailing
 * blanks. SCRIPT and PRE regions come back as they stood in the page, with the pass's indentation
 * taken off their inner lines. Table cases fix the rules, and property tests on random and real
 * pages check two things: no visible byte is lost or added, and every region appears, in order, in
 * the saved text. A last test covers writeFileAtomic with a piece writer that succeeds, throws
 * midway, or targets a missing folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "common/fileio.h"
#include "engine/saving.h"
#include "engine/structuring.h"
#include "engine/textfile.h"
#include "randompages.h"

namespace {

// Inputs use CR LF, the form normalizeLineBreaks and loadTextFile produce.
const std::string L = "\r\n";

// Lines that did not come from the pass: every line is structured text.
std::vector<std::string> saveLines(const std::string &text)
{
    // fromText wraps the text without running the pass.
    return engine::structuredSourceLines(engine::IndentedText::fromText(text));
}

std::vector<std::string> savePage(const std::string &page, std::vector<std::string> excluded = {})
{
    return engine::structuredSourceLines(engine::structure(page, engine::TagSet(excluded)));
}

TEST(Saving, PlainLinesLoseTrailingBlanksOnly)
{
    EXPECT_EQ(saveLines(""), std::vector<std::string>{});
    // Leading blanks stay and trailing ones go. A final break adds no line, but a line of only
    // blanks becomes an empty one.
    EXPECT_EQ(saveLines("    <td>abc   " + L + "  <p>a b" + L + "    " + L),
              (std::vector<std::string>{"    <td>abc", "  <p>a b", ""}));
}

struct Case {
    const char *name;
    std::string page;
    std::vector<std::string> saved;
};

void PrintTo(const Case &c, std::ostream *os) { *os << c.name; }

class SavingCases : public ::testing::TestWithParam<Case> {};

TEST_P(SavingCases, WritesRegionsAsTheyStoodInThePage)
{
    EXPECT_EQ(savePage(GetParam().page), GetParam().saved) << GetParam().name;
}

// 5000 bytes, to show that an inner line is written whole however long it is.
const std::string kLong(5000, 'x');

// Case names come from the index, as in the pair tests, and PrintTo shows the descriptive name on
// failure.
INSTANTIATE_TEST_SUITE_P(
    Saving, SavingCases,
    ::testing::Values(
        Case{"region lines stand, inner lines lose the pass's blanks", "<a><b><pre>\r\na  b\r\n</pre>",
             {"<a>", "  <b>", "    <pre>", "a  b", "    </pre>"}},
        Case{"no line is cut (was: inner lines cut to 2000 bytes)", "<div><script>\r\n" + kLong + "\r\n</script>",
             {"<div>", "  <script>", kLong, "  </script>"}},
        Case{"a path holding /pre does not end the region (was: guessed from markers)",
             "<div><pre>\r\nsee <a href=/prev.html>x</a>\r\n  y\r\n</pre>",
             {"<div>", "  <pre>", "see <a href=/prev.html>x</a>", "  y", "  </pre>"}},
        Case{"a script string holding /press/ does not end the region (was: guessed from markers)",
             "<div><script>\r\nvar u = \"/press/\";\r\n  go(u);\r\n</script>",
             {"<div>", "  <script>", "var u = \"/press/\";", "  go(u);", "  </script>"}},
        Case{"a content line ending with the closing tag loses its blanks (was: kept them)",
             "<div><pre>\r\n  more code</pre><p>", {"<div>", "  <pre>", "  more code</pre>", "  <p>"}},
        Case{"inner tags at a line start, with and without own blanks (was: 2c + 2 guessed)",
             "<div><pre>\r\n<b>x</b>\r\n   <i>y</i>\r\n</pre>",
             {"<div>", "  <pre>", "<b>x</b>", "   <i>y</i>", "  </pre>"}},
        Case{"a comment opener right after <script> and its lines", "<div><script><!--\r\nx = 1;\r\n--></script>",
             {"<div>", "  <script><!--", "x = 1;", "--></script>"}},
        Case{"an element on one line opens no region", "<p><pre>a</pre><i>  ", {"<p>", "  <pre>a</pre>", "  <i>"}},
        Case{"content lines lose trailing blanks; the region's own lines keep theirs",
             "<pre>  \r\nab   \r\n\r\n</pre>  ", {"<pre>  ", "ab", "", "</pre>  "}},
        Case{"a closing tag after its own blanks is content", "<pre>\r\nx\r\n  </pre>  ", {"<pre>", "x", "  </pre>"}},
        Case{"a line break inside the opening tag is part of the region", "<div><script\r\nsrc=a>\r\n</script>",
             {"<div>", "  <script", "src=a>", "  </script>"}}),
    [](const ::testing::TestParamInfo<Case> &info) { return "case" + std::to_string(info.index); });

// The properties below are checked on random pages and on real ones.

std::string withoutLowBytes(std::string_view s)
{
    // Drops every byte from 0x00 to 0x20 (blanks, tabs, breaks and control bytes), so only the
    // bytes the pass must keep are compared.
    std::string out;
    for (char c : s)
        if (static_cast<unsigned char>(c) > 0x20)
            out += c;
    return out;
}

// The text with every line's trailing blanks removed and its line breaks
// written as "|".
std::string trimmedLines(std::string_view s)
{
    std::string out, line;
    auto end = [&] {
        // Takes trailing bytes up to 0x20 off the line before it is appended.
        while (!line.empty() && static_cast<unsigned char>(line.back()) <= 0x20)
            line.pop_back();
        out += line;
        line.clear();
    };
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\r' || s[i] == '\n') {
            // A CR LF pair gives one bar, not two.
            if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n')
                ++i;
            end();
            out += '|';
            continue;
        }
        line += s[i];
    }
    // Closes the last line, which has no break after it.
    end();
    return out;
}

// The SCRIPT and PRE regions of a text as the pass finds them (from the
// opening "<" to the closing "<"), each line without its trailing blanks.
std::vector<std::string> regions(std::string_view t)
{
    auto name = [&](std::size_t p, std::size_t from, bool opening) {
        std::string n;
        // The name is read up to offset 256 and never takes the text's last byte; a-z are
        // upper-cased. It stops before '/', '>', blank, tab or a break, and just after '!', '?',
        // or '%' in an opening tag.
        for (std::size_t j = from; j <= 256 && p + j + 1 < t.size(); ++j) {
            const char c = t[p + j];
            if (c == '/' || c == '>' || c == '\t' || c == ' ' || c == '\r' || c == '\n')
                break;
            n += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
            if (c == '!' || c == '?' || (opening && c == '%'))
                break;
        }
        return n;
    };
    std::vector<std::string> found;
    bool raw = false;
    std::size_t start = 0;
    for (std::size_t p = 0; p < t.size(); ++p) {
        if (t[p] != '<')
            continue;
        const bool closing = p + 1 < t.size() && t[p + 1] == '/';
        const std::string n = name(p, closing ? 2 : 1, !closing);
        // Only the SCRIPT and PRE names open or close a region.
        if (n != "SCRIPT" && n != "PRE")
            continue;
        // An opening inside a region and a closing outside one are both ignored, so each region
        // runs from its first opening to the next closing.
        if (closing && raw) {
            raw = false;
            // The region runs from the opening '<' up to, but not including, the closing '<'.
            found.push_back(trimmedLines(t.substr(start, p - start)));
        } else if (!closing && !raw) {
            raw = true;
            start = p;
        }
    }
    return found;
}

// Removing the bytes up to blank from the page and from its saved file
// gives the same bytes, and every region of the page stands in the saved
// file, in order, as it stood (up to trailing blanks of its lines).
void checkSaved(const std::string &loaded, const std::vector<std::string> &excluded, const std::string &what)
{
    // Passes the page through structure and back to source.
    const std::string saved = engine::structuredSource(engine::structure(loaded, engine::TagSet(excluded)));
    // Only bytes above 0x20 must survive; blanks and breaks may move.
    ASSERT_EQ(withoutLowBytes(saved), withoutLowBytes(loaded)) << what;
    const std::string savedLines = trimmedLines(saved);
    std::size_t from = 0;
    for (const std::string &region : regions(loaded)) {
        // Searching from the end of the previous match makes the regions appear in order and
        // without overlap.
        const std::size_t at = savedLines.find(region, from);
        ASSERT_NE(at, std::string::npos) << what << "\nregion " << ::testing::PrintToString(region);
        from = at + region.size();
    }
}

TEST(Saving, KeepsEveryVisibleByteAndEveryRegionOnRandomPages)
{
    const char *const pieces[] = {"<", ">", "/", "/>", "</", "<!--", " ", "\t", "\r\n", "\n", "x", "pre", "\x93\xFA",
                                  "<br/>", "<pre>", "</pre>", "<script>", "</script>", "<PRE class=a>", "<p>", "</p>",
                                  "<a\r\nhref=x>", "  ", "a<b", "\r\n<b>", "\r\n  <i>", "/press/", "\x01"};
    // Seed 99 gives the same pages on every run, each with fewer than 50 pieces.
    RandomPages pages(99, {std::begin(pieces), std::end(pieces)}, 50);
    for (int round = 0; round < 3000; ++round) {
        const std::string page = pages.next();
        // Normalising first gives the page CR LF breaks, as a loaded file would have.
        checkSaved(engine::normalizeLineBreaks(page), {"BR"}, ::testing::PrintToString(page));
    }
}

TEST(Saving, KeepsEveryVisibleByteAndEveryRegionOnRealPages)
{
    const std::filesystem::path root = QUILLON_SOURCE_DIR;
    std::vector<std::filesystem::path> pages{root / "samples" / "sample.htm"};
    for (const auto &e : std::filesystem::directory_iterator(root / "tests" / "nkf32" / "fixtures"))
        if (e.path().extension() == ".sjis")
            pages.push_back(e.path());
    std::size_t withRegions = 0;
    for (const auto &p : pages) {
        const std::string loaded = engine::loadTextFile(p.string());
        // Counts pages that hold at least one region.
        withRegions += !regions(loaded).empty();
        checkSaved(loaded, {"BR", "IMG", "META"}, p.string());
    }
    // Shows that the region check actually ran on some real page.
    EXPECT_GT(withRegions, 0u);
}

TEST(Saving, SavingTwiceGivesTheSameBytes)
{
    const auto r = engine::structure("<div><pre>\r\n a\r\n</pre></div>", engine::TagSet());
    // Saving must leave the structured result unchanged, so a second save gives the same bytes.
    EXPECT_EQ(engine::structuredSource(r), engine::structuredSource(r));
}

// The saved file and the hand-over file are written in pieces, atomically.
TEST(Saving, WritingInPiecesReplacesTheFileWholeOrNotAtAll)
{
    const auto dir = std::filesystem::temp_directory_path() / ("pieces_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "s.htm").string();
    auto slurp = [&] {
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    };
    // 3000 x bytes plus a run of y 3 << 20 bytes long (3145728 bytes) make a large output to write
    // in pieces.
    const auto r = engine::structure(std::string(3000, 'x') + "<a><b>" + std::string(3 << 20, 'y'), engine::TagSet());
    common::writeFileAtomic(path, [&](const common::ByteSink &sink) { r.writeViewLines(sink); });
    EXPECT_EQ(slurp(), r.viewLines());
    // A failure while the pieces are made leaves the old file as it was.
    EXPECT_THROW(common::writeFileAtomic(path,
                                           [&](const common::ByteSink &sink) {
                                               // Some bytes reach the sink before the throw, so the
                                               // test shows partial output never replaces the file.
                                               sink("half");
                                               throw common::FileError("stop");
                                           }),
                 common::FileError);
    // The file still holds the first write, and only s.htm remains, so no temporary file was left.
    EXPECT_EQ(slurp(), r.viewLines());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);
    try {
        common::writeFileAtomic((dir / "missing" / "s.htm").string(), [](const common::ByteSink &) {});
        ADD_FAILURE() << "no error";
    } catch (const common::FileError &e) {
        // A missing folder fails with the create text.
        EXPECT_NE(std::string(e.what()).find("を作成できません"), std::string::npos);
    }
    std::filesystem::remove_all(dir);
}

} // namespace
