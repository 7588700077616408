// The tag-pair check as the window shows it: each case is a file loaded by
// SourceLoader with an excluded-tag list, and the marks of every line.
#include <gtest/gtest.h>

#include "testfiles.h"

namespace {

// One table row: the lines are joined with CR LF into a file, the excluded names go into the
// form's ignorelist before loading, and expected holds one mark string per line in the order
// testfiles::marks reports them.
struct PairCase {
    const char *name;
    std::vector<std::string> lines;
    std::vector<std::string> excluded;
    std::vector<std::string> expected; // per line: "-", "子", "親", "子親"
};

// Builds the run of leading blanks for the 888 and 889 cases, where the expectations change from
// marked to passed over.
std::string spaces(std::size_t n) { return std::string(n, ' '); }

TEST(PairCheckInWindow, Cases)
{
    // Names one below, at and one above the length where the cases expect pairing to stop: 99
    // still pairs, 100 loses its closing match, and 101 loses both.
    const std::string name99(99, 'n'), name100(100, 'm'), name101(101, 'k');
    const std::vector<PairCase> cases = {
        {"text without tags", {"plain text", "  more text", ""}, {}, {"-", "-", "-"}},
        {"well-formed indented text",
         {"<html>", "  <body>", "    <div>", "      text", "      <br>", "    </div>", "  </body>", "</html>"},
         {"BR"},
         {"-", "-", "-", "-", "-", "-", "-", "-"}},
        {"letter case does not matter", {"<Div>", "</DIV>"}, {}, {"-", "-"}},
        {"same name nested at two depths", {"<div>", "  <div>", "  </div>", "</div>"}, {}, {"-", "-", "-", "-"}},
        {"closing tag one level deeper", {"<div>", "  <p>", "  </div>"}, {}, {"子", "子", "親"}},
        {"a slot is not used up by a match (li)", {"<li>", "<li>", "</li>"}, {}, {"-", "-", "-"}},
        {"a slot is not used up by a match (p)", {"<p>", "</p>", "</p>"}, {}, {"-", "-", "-"}},
        {"comment between a pair at its depth", {"<div>", "<!-- note -->", "</div>"}, {}, {"子", "-", "親"}},
        {"declaration between a pair at its depth", {"<div>", "<?xml version='1.0'?>", "</div>"}, {}, {"子", "-", "親"}},
        {"comment deeper than the pair", {"<div>", "  <!DOCTYPE html>", "</div>"}, {}, {"-", "-", "-"}},
        {"excluded names; <br/> closes itself and needs no partner (was: marked as BR/)",
         {"<br>", "<br />", "<br/>", "<BR>"}, {"BR"}, {"-", "-", "-", "-"}},
        {"excluded name stops 親 too", {"</br>", "</img>"}, {"IMG", "BR"}, {"-", "-"}},
        {"lower-case or blank-padded entries never count", {"<br>", "<hr>"}, {"br", "HR "}, {"子", "子"}},
        {"nothing above, nothing below", {"</b>", "<i>"}, {}, {"親", "子"}},
        {"99-character name pairs", {"<" + name99 + ">", "</" + name99 + ">"}, {}, {"-", "-"}},
        {"100-character name misses its closing tag", {"<" + name100 + ">", "</" + name100 + ">"}, {}, {"子", "-"}},
        {"101-character name misses both ways", {"<" + name101 + ">", "</" + name101 + ">"}, {}, {"子", "親"}},
        {"no tag head to examine", {"a < b", "<>", "< p>", "x <"}, {}, {"-", "-", "-", "-"}},
        {"element opened and closed on one line", {"<a href='x'>link</a>", "<b>x</b>", "</b>"}, {}, {"子", "-", "-"}},
        {"blanks between words count", {"  word <b>", "   </b>"}, {}, {"-", "-"}},
        {"tab is part of the name", {"<td\tclass=x>", "</td>"}, {}, {"子", "親"}},
        {"888 blanks still have a slot", {spaces(888) + "<p>", spaces(888) + "</q>"}, {}, {"子", "親"}},
        {"889 blanks and more are passed over", {spaces(889) + "<p>", spaces(889) + "</q>", spaces(5000) + "<b>"}, {}, {"-", "-", "-"}},
        {"excluded entries are tried in order", {"<br>"}, {"", "HR", "BR", "BR"}, {"-"}},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // One form is reused across all cases, so each case also checks that a load replaces the
    // previous file's marks and uses the list set just before it.
    TBraketCheckerForm form({}, dir.path());
    int i = 0;
    for (const auto &c : cases) {
        // Assigned before each load, since the previous case's list would otherwise stay in
        // effect.
        form.ignorelist = c.excluded;
        // Each case gets its own file name, so no load reads a file that an earlier case wrote.
        const QString path = testfiles::write(dir, QStringLiteral("case%1.htm").arg(i++), testfiles::joinLines(c.lines));
        form.SourceLoader(path);
        // The case name is streamed so a failure says which row broke.
        EXPECT_EQ(testfiles::marks(form), c.expected) << c.name;
    }
}

TEST(PairCheckInWindow, SecondLoadShowsOnlyItsOwnMarks)
{
    QTemporaryDir dir;
    TBraketCheckerForm form({}, dir.path());
    // Four lines with no partners at all: every closing tag gets 親 and every opening tag gets 子.
    form.SourceLoader(testfiles::write(dir, QStringLiteral("a.htm"), testfiles::joinLines({"</a>", "<b>", "</c>", "<d>"})));
    ASSERT_EQ(testfiles::marks(form), (std::vector<std::string>{"親", "子", "親", "子"}));
    // b.htm has fewer rows, so stale rows of a.htm would show up as extra entries in the marks.
    form.SourceLoader(testfiles::write(dir, QStringLiteral("b.htm"), testfiles::joinLines({"<p>", "</p>"})));
    EXPECT_EQ(testfiles::marks(form), (std::vector<std::string>{"-", "-"}));
    // The same file again gives the same grid.
    form.SourceLoader(dir.filePath(QStringLiteral("a.htm")));
    EXPECT_EQ(testfiles::marks(form), (std::vector<std::string>{"親", "子", "親", "子"}));
}

} // namespace
