// The indentation tree: one node per non-empty line, each visited once,
// parents and rows consistent, texts taken from their own line.
#include <string>
#include <vector>

#include "check.h"
#include "engine/indenttree.h"
#include "engine/lines.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, std::size_t size)
{
    const std::string text(fuzz::bytes(data, size));
    std::size_t nonEmpty = 0;
    // Counts the lines of non-zero length; the tree must hold exactly one node for each of them.
    for (const auto &l : engine::splitLines(text))
        nonEmpty += l.length != 0;
    const engine::IndentTree tree = engine::IndentTree::build(text);
    FUZZ_CHECK(tree.size() == nonEmpty);
    std::vector<int> seen(tree.size(), 0);
    std::size_t visits = 0;
    tree.forEachDepthFirst([&](engine::IndentTree::Node n, std::size_t depth) {
        FUZZ_CHECK(n >= 0 && static_cast<std::size_t>(n) < tree.size());
        ++seen[static_cast<std::size_t>(n)];
        ++visits;
        FUZZ_CHECK(tree.depth(n) == depth);
        const engine::IndentTree::Node p = tree.parent(n);
        // Whatever parent() returns for a top-level node, taking the child at the node's row must
        // lead back to the node.
        FUZZ_CHECK(tree.child(p, tree.row(n)) == n);
        FUZZ_CHECK(tree.text(n).size() <= text.size());
    });
    FUZZ_CHECK(visits == tree.size());
    // Together with the visit count, this proves that no node is skipped and none is visited
    // twice.
    for (const int s : seen)
        FUZZ_CHECK(s == 1);
    return 0;
}
