/*
 * Tests the tag pair check: how FirstTagFinder reads the first tag head of a line, and how
 * checkPairs marks lines whose opening tag has no closing partner or whose closing tag has no
 * opening one. The check helper turns each mark bitmask into a short string, so a whole set of
 * lines compares at once. The pairing rules are fixed in parameterised cases. A final test indents
 * a well-formed page with structure and expects no marks, tying the pass and the check together.
 */
#include <gtest/gtest.h>

#include "engine/paircheck.h"
#include "engine/saving.h"
#include "engine/structuring.h"

namespace {

// Marks per line as "", "C" (子は？: no closing), "P" (親は？: no opening) or "CP".
std::vector<std::string> check(const std::vector<std::string> &lines, const std::vector<std::string> &excluded = {})
{
    // The views point into the caller's strings, which outlive the call.
    std::vector<std::string_view> v(lines.begin(), lines.end());
    std::vector<std::string> out;
    for (auto m : engine::checkPairs(v, excluded))
        out.push_back(std::string(m & engine::kNoClosing ? "C" : "") + (m & engine::kNoOpening ? "P" : ""));
    return out;
}

TEST(FirstTagFinder, ScansTheFirstTag)
{
    struct Row {
        std::string line;
        std::size_t blanks;
        std::string head;
    };
    // A space or '>' ends the head while a tab does not. A second '<' starts the head afresh, and
    // a line with no '<' has an empty head.
    const Row rows[] = {
        {"    <div class=x>", 4, "<div"},
        {"  </div>", 2, "</div"},
        {"  a <b>", 3, "<b"},
        {"<!-- c -->", 0, "<!--"},
        {"no tag here", 2, ""},
        {"< b", 0, "<"},
        {"<>", 0, "<"},
        {"<a<b>", 0, "<b"},
        {"<a\tb>", 0, "<a\tb"},
        {"  <br/>", 2, "<br/"},
        {"<open", 0, "<open"},
    };
    for (const Row &r : rows) {
        const auto t = engine::FirstTagFinder(r.line);
        EXPECT_EQ(t.blanks, r.blanks) << r.line;
        EXPECT_EQ(t.head, r.head) << r.line;
    }
}

struct Case {
    const char *name;
    std::vector<std::string> lines;
    std::vector<std::string> excluded;
    std::vector<std::string> marks;
};

// Makes gtest print a failing parameter by its name rather than its bytes.
void PrintTo(const Case &c, std::ostream *os) { *os << c.name; }

class PairCases : public ::testing::TestWithParam<Case> {};

TEST_P(PairCases, Marks)
{
    EXPECT_EQ(check(GetParam().lines, GetParam().excluded), GetParam().marks) << GetParam().name;
}

// Pairs match only between lines of equal indentation. Excluded names match only in upper case
// with no padding. A 120-byte name stays unpaired while a 99-byte name pairs, and lines indented
// 889 blanks are not examined while 888 are. Test names come from the index, because the
// descriptive names hold characters gtest does not accept.
INSTANTIATE_TEST_SUITE_P(
    Pairs, PairCases,
    ::testing::Values(
        Case{"empty", {}, {}, {}},
        Case{"text without tags", {"a", "  b"}, {}, {"", ""}},
        Case{"well-formed", {"<html>", "  <p>", "  </p>", "</html>"}, {}, {"", "", "", ""}},
        Case{"case is ignored", {"<Div>", "</DIV>"}, {}, {"", ""}},
        Case{"nested same names at different depths", {"<div>", "  <div>", "  </div>", "</div>"}, {},
             {"", "", "", ""}},
        Case{"closing one level too deep", {"<div>", "  </div>"}, {}, {"C", "P"}},
        Case{"a slot is not consumed by a match", {"<li>", "<li>", "</li>"}, {}, {"", "", ""}},
        Case{"two closings after one opening", {"<p>", "</p>", "</p>"}, {}, {"", "", ""}},
        Case{"a comment between takes the slot", {"<p>", "<!-- c -->", "</p>"}, {}, {"C", "", "P"}},
        Case{"a comment deeper has no effect", {"<p>", "  <!-- c -->", "</p>"}, {}, {"", "", ""}},
        Case{"excluded names are never marked", {"<br>", "<br />", "</br>"}, {"BR"}, {"", "", ""}},
        Case{"a tag closing itself needs no partner (was: <br/> marked as BR/)",
             {"<p>", "  <br/>", "  <path/>", "  <br/", "</p>"}, {}, {"", "", "", "", ""}},
        Case{"a tag closing itself holds no slot in either pass", {"<p>", "<br/>", "</p>"}, {}, {"", "", ""}},
        Case{"<br /> with a blank keeps its reading", {"<br />"}, {}, {"C"}},
        Case{"only opening heads close themselves", {"<a>", "</a/>", "<!--/", "<?x/"}, {}, {"C", "P", "", ""}},
        Case{"lower-case or padded entries never match", {"<br>", "<hr>"}, {"br", "HR "}, {"C", "C"}},
        Case{"closing tag with nothing above", {"</a>"}, {}, {"P"}},
        Case{"opening tag with nothing below", {"<a>"}, {}, {"C"}},
        Case{"lines that are not examined", {"a < b", "<>", "<"}, {}, {"", "", ""}},
        Case{"element on one line counts as its opening tag", {"<a href='x'>link</a>"}, {}, {"C"}},
        Case{"a name over 100 bytes", {"<" + std::string(120, 'x') + ">", "</" + std::string(120, 'x') + ">"}, {},
             {"C", "P"}},
        Case{"a name of 99 bytes pairs", {"<" + std::string(99, 'x') + ">", "</" + std::string(99, 'x') + ">"}, {},
             {"", ""}},
        Case{"blank counts beyond the table are passed over",
             {std::string(889, ' ') + "<a>", std::string(889, ' ') + "</b>", std::string(888, ' ') + "<a>"}, {},
             {"", "", "C"}}),
    [](const ::testing::TestParamInfo<Case> &info) { return "case" + std::to_string(info.index); });

TEST(PairCheck, IndentedTextOfAWellFormedPageHasNoMarks)
{
    const std::string page = "<!DOCTYPE html><html><head><meta charset=x><title>T</title></head><body>"
                             "<div><p>a<br>b<br/>c<br />d</p><img src=x><hr/><ul><li>1</li><li>2</li></ul>"
                             "</div></body></html>";
    // structure indents the one-line page and treats the three listed names as having no closing
    // tag. The same names go to check as excluded, so only real pairs are judged.
    const auto r = engine::structure(page, engine::TagSet(std::vector<std::string>{"META", "BR", "IMG"}));
    std::vector<std::string> lines;
    // Lines are collected in view order, exactly as structure lays them out.
    for (std::size_t i = 0; i < r.viewCount(); ++i)
        lines.emplace_back(r.lineText(r.viewLine(i)));
    EXPECT_EQ(check(lines, {"META", "BR", "IMG"}), std::vector<std::string>(lines.size(), ""));
}

} // namespace
