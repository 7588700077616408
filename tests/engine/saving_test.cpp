#include <gtest/gtest.h>

#include "engine/saving.h"
#include "engine/structuring.h"

namespace {

std::vector<std::string> save(const std::vector<std::string> &in)
{
    std::vector<std::string_view> views(in.begin(), in.end());
    return engine::structuredSourceLines(views);
}

struct Case {
    const char *name;
    std::vector<std::string> view;
    std::vector<std::string> expected;
};

void PrintTo(const Case &c, std::ostream *os) { *os << c.name; }

class SavingCases : public ::testing::TestWithParam<Case> {};

TEST_P(SavingCases, Transforms)
{
    EXPECT_EQ(save(GetParam().view), GetParam().expected) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Saving, SavingCases,
    ::testing::Values(
        Case{"empty view", {}, {}},
        Case{"trailing blanks go outside regions", {"    <td>abc   ", "  <p>a b"}, {"    <td>abc", "  <p>a b"}},
        Case{"region lines stand, inner lines lose the pass's blanks",
             {"    <pre>", "      a  b", "    </pre>"}, {"    <pre>", "a  b", "    </pre>"}},
        Case{"marker lines keep trailing blanks", {"  <script>  ", "    x", "  </script>  "},
             {"  <script>  ", "x", "  </script>  "}},
        Case{"short inner line becomes empty", {"    <pre>", "    ab", "     ", "    </pre>"},
             {"    <pre>", "", "", "    </pre>"}},
        Case{"inner line is cut to 2000 bytes", {"<pre>", "  " + std::string(2500, 'x'), "</pre>"},
             {"<pre>", std::string(2000, 'x'), "</pre>"}},
        Case{"/pre in a path ends a region and keeps its blanks",
             {"<pre>", "  x", "  <a href=/prev.html>next  ", "    y  "},
             {"<pre>", "x", "  <a href=/prev.html>next  ", "    y"}},
        Case{"markers in lower case and anywhere in the line", {"  <p>see <Script src=a>", "    x"},
             {"  <p>see <Script src=a>", "x"}},
        Case{"a line with both markers opens no region", {"  <script src=a></script>", "  <p>  "},
             {"  <script src=a></script>", "  <p>"}},
        Case{"inner line that began with < in the source loses c blanks",
             {"    <script>", "    <!--", "      x = 1;", "      -->", "    </script>"},
             {"    <script>", "<!--", "x = 1;", "-->", "    </script>"}},
        Case{"inner line with own blanks before < loses 2c + 2",
             {"    <pre>", "            <b>bold</b>", "    </pre>"}, {"    <pre>", "  <b>bold</b>", "    </pre>"}}),
    [](const ::testing::TestParamInfo<Case> &info) { return "case" + std::to_string(info.index); });

// What the pass writes inside SCRIPT and PRE comes back with the source's
// own line starts.
TEST(Saving, RoundTripsRawContentThroughThePass)
{
    const std::string source = "<html><body><div><pre>\r\nline one\r\n  indented\r\n<b>tag first</b>\r\n"
                               "   <i>own blanks</i>\r\n</pre><script>\r\n<!--\r\n  var a = 1;\r\n-->\r\n"
                               "</script></div></body></html>";
    const auto r = engine::structure(source, engine::TagSet());
    std::vector<std::string_view> view;
    for (const auto &l : r.viewLines())
        view.push_back(l.in(r.output));
    const auto saved = engine::structuredSourceLines(view);
    // Line starts come back as in the source; the blanks that the pass puts
    // before a "<" inside a line stay.
    const std::vector<std::string> want{"<html>", "  <body>", "    <div>", "      <pre>", "line one", "  indented",
                                        "<b>tag first      </b>", "   <i>own blanks      </i>", "      </pre>",
                                        "      <script>", "<!--", "  var a = 1;", "-->", "      </script>",
                                        "    </div>", "  </body>", "</html>"};
    EXPECT_EQ(saved, want);
    EXPECT_EQ(engine::structuredSource(view), engine::structuredSource(view)); // saving twice, same bytes
}

} // namespace
