/*
 * Checks IndentTree, which nests lines of text by their leading blanks, against tables of expected
 * shapes listed in depth-first order as "depth:text", where an indented line's blanks show as one
 * blank. It also checks the agreement of parent, row and child links, node text length limits, and
 * a million-node build. On random pages, building from a StructureResult, building from its output
 * bytes, and walking it with walkTree must give the same shape.
 */
#include <gtest/gtest.h>

#include "engine/indenttree.h"
#include "engine/structuring.h"
#include "randompages.h"

namespace {

// The tree in display order as "depth:text" items.
std::vector<std::string> shape(const engine::IndentTree &t)
{
    std::vector<std::string> out;
    t.forEachDepthFirst([&](engine::IndentTree::Node n, std::size_t d) {
        out.push_back(std::to_string(d) + ":" + std::string(t.text(n)));
    });
    return out;
}

// Ends every line with CRLF, the last one included.
std::string lines(std::initializer_list<std::string> ls)
{
    std::string s;
    for (const auto &l : ls)
        s += l + "\r\n";
    return s;
}

// One table row: the text to build from and its expected depth-first shape.
struct Case {
    const char *name;
    std::string text;
    std::vector<std::string> expected;
};

void PrintTo(const Case &c, std::ostream *os) { *os << c.name; }

class TreeCases : public ::testing::TestWithParam<Case> {};

TEST_P(TreeCases, Builds)
{
    const auto tree = engine::IndentTree::build(GetParam().text);
    EXPECT_EQ(shape(tree), GetParam().expected) << GetParam().name;
}

// In the worked example each deeper line goes one level below the line before, and each line at
// equal depth becomes its sibling; empty lines make no node.
INSTANTIATE_TEST_SUITE_P(
    Tree, TreeCases,
    ::testing::Values(
        Case{"worked example",
             lines({"", "<html>", "  <head>", "    <title>T", "    </title>", "  </head>", "  <body>", "  </body>",
                    "</html>"}),
             {"0:<html>", "1: <head>", "2: <title>T", "2: </title>", "1: </head>", "1: <body>", "1: </body>",
              "0:</html>"}},
        Case{"empty", "", {}},
        Case{"empty lines only", "\r\n\r\n\r\n", {}},
        Case{"empty lines change nothing", lines({"<a>", "", "  <b>", "", "  <c>"}), {"0:<a>", "1: <b>", "1: <c>"}},
        Case{"shallower than a top-level node is inserted first", lines({"x", "    y", "  z", "w"}),
             {"0:w", "0:x", "1: y", "0: z"}},
        Case{"first line of blanks: the next line counts as level-equal", lines({"   ", "<html>", "  <a>"}),
             {"0: ", "0:<html>", "1: <a>"}},
        Case{"ten levels deeper is still one level down", lines({"<a>", std::string(20, ' ') + "<b>", "<c>"}),
             {"0:<a>", "1: <b>", "0:<c>"}},
        Case{"shallower goes one level up whatever the difference",
             lines({"<a>", "  <b>", "    <c>", "      <d>", "<e>"}),
             {"0:<a>", "1: <b>", "2: <c>", "3: <d>", "2:<e>"}},
        Case{"a TAB does not count as indentation", lines({"<a>", "  <pre>", "\tx", "  </pre>"}),
             {"0:<a>", "1: <pre>", "0:\tx", "1: </pre>"}}),
    [](const ::testing::TestParamInfo<Case> &info) { return "case" + std::to_string(info.index); });

TEST(Tree, NodeTextIsCutTo200BytesBelowTheTopLevel)
{
    // A top-level node keeps all 300 bytes. Below the top level, the text is one blank plus the
    // line's first 199 bytes, 200 in all.
    const std::string longLine(300, 'x');
    const auto tree = engine::IndentTree::build(lines({longLine, "  " + longLine}));
    ASSERT_EQ(tree.size(), 2u);
    EXPECT_EQ(tree.text(0).size(), 300u);
    EXPECT_EQ(tree.text(1).size(), 200u);
    EXPECT_EQ(tree.text(1).substr(0, 2), " x");
}

TEST(Tree, ParentRowAndChildAgree)
{
    std::string text;
    for (int i = 0; i < 50; ++i)
        text += std::string(static_cast<std::size_t>((i * 7) % 11) * 2, ' ') + "<n" + std::to_string(i) + ">\r\n";
    const auto tree = engine::IndentTree::build(text);
    std::size_t seen = 0;
    tree.forEachDepthFirst([&](engine::IndentTree::Node n, std::size_t d) {
        ++seen;
        EXPECT_EQ(tree.child(tree.parent(n), tree.row(n)), n);
        EXPECT_EQ(tree.depth(n), d);
    });
    EXPECT_EQ(seen, tree.size());
}

TEST(Tree, HoldsAMillionNodes)
{
    std::string text;
    text.reserve(12'000'000);
    // Lines alternate between no indent and two blanks, so each indented line is the only child of
    // the line before, and half the lines sit directly under kRoot.
    for (int i = 0; i < 1'000'000; ++i)
        text += std::string(static_cast<std::size_t>(i % 2) * 2, ' ') + "<p>\r\n";
    const auto tree = engine::IndentTree::build(std::move(text));
    EXPECT_EQ(tree.size(), 1'000'000u);
    EXPECT_EQ(tree.childCount(engine::IndentTree::kRoot), 500'000u);
}

// The tree of the pass's lines (blanks held as counts) is the tree of its
// output's bytes, and the walk that nestcli writes from is the tree's order.
TEST(Tree, PassLinesTheirBytesAndTheWalkGiveOneTreeOnRandomPages)
{
    const char *const pieces[] = {"<a>", "</a>", "<p>", "</p>", "x", "  ", "<pre>", "</pre>", "\r\n", "\r\n  y",
                                  "<br/>", "<!-- c -->", "</b>", "</c>", "<i>"};
    RandomPages pages(7, {std::begin(pieces), std::end(pieces)}, 60);
    for (int round = 0; round < 2000; ++round) {
        const std::string page = pages.next();
        auto r = std::make_shared<const engine::StructureResult>(engine::structure(page, engine::TagSet()));
        const auto tree = engine::IndentTree::build(r);
        const auto fromLines = shape(tree);
        // textLength must match the size of text for every node, including the shortened ones.
        for (engine::IndentTree::Node n = 0; n < static_cast<engine::IndentTree::Node>(tree.size()); ++n)
            ASSERT_EQ(tree.textLength(n), tree.text(n).size());
        ASSERT_EQ(fromLines, shape(engine::IndentTree::build(r->output()))) << page;
        const engine::TreeWalk walk = engine::walkTree(*r);
        std::vector<std::string> walked;
        // Each top-level entry of topOrder starts a run of view entries that ends at the next
        // entry of depth 0. nodeTextOf gives each entry's offset, length and leading-blank flag
        // within its line's content.
        for (const std::uint32_t top : walk.topOrder)
            for (std::size_t n = top; n < walk.depth.size() && (n == top || walk.depth[n] != 0); ++n) {
                const std::size_t line = r->viewLine(n);
                const engine::NodeText t = engine::nodeTextOf(*r, line);
                walked.push_back(std::to_string(walk.depth[n]) + ":" + (t.blank ? " " : "") +
                                 std::string(r->content(line).substr(t.from, t.length)));
            }
        ASSERT_EQ(walked, fromLines) << page;
    }
}

} // namespace
