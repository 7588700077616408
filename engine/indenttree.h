#pragma once
// The indentation tree as data: every non-empty line of the indented text
// becomes a node; a line indented deeper than the line before it becomes a
// child of that line's node. Views only display it.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "indented.h"

namespace engine {

class IndentTree {
public:
    using Node = std::int32_t;
    static constexpr Node kRoot = -1; // the invisible parent of the top-level nodes

    IndentTree() = default;

    // Rebuilds from the lines of `text` (empty lines are skipped): node n is
    // the text's n-th non-empty line. The tree shares `text`.
    static IndentTree build(std::shared_ptr<const IndentedText> text);
    // From a text of lines (split at CR LF, CR, LF).
    static IndentTree build(std::string_view text);

    std::size_t size() const { return parent_.size(); }
    bool empty() const { return parent_.empty(); }

    Node parent(Node n) const { return parent_[static_cast<std::size_t>(n)]; }
    std::size_t childCount(Node n) const
    {
        const std::size_t i = slot(n);
        return childStart_[i + 1] - childStart_[i];
    }
    Node child(Node n, std::size_t row) const { return children_[childStart_[slot(n)] + row]; }
    // Position of the node among its parent's children.
    std::size_t row(Node n) const { return row_[static_cast<std::size_t>(n)]; }
    // The node text: the whole line at level 0, else the bytes from the
    // line's last leading blank on, at most 200 of them.
    std::string text(Node n) const;
    // The same appended to `out` (no allocation of its own).
    void appendText(Node n, std::string &out) const;
    // Depth below the top level (0 for a top-level node).
    std::size_t depth(Node n) const;

    // Visits every node depth first, children in order: f(node, depth).
    template <class F>
    void forEachDepthFirst(F &&f) const
    {
        std::vector<std::pair<Node, std::size_t>> stack;
        for (std::size_t r = childCount(kRoot); r-- > 0;)
            stack.emplace_back(child(kRoot, r), 0);
        while (!stack.empty()) {
            auto [n, d] = stack.back();
            stack.pop_back();
            f(n, d);
            for (std::size_t r = childCount(n); r-- > 0;)
                stack.emplace_back(child(n, r), d + 1);
        }
    }

private:
    static std::size_t slot(Node n) { return static_cast<std::size_t>(n + 1); } // root at 0

    std::shared_ptr<const IndentedText> source_;
    std::vector<Node> parent_;
    std::vector<std::uint32_t> row_;
    std::vector<std::uint32_t> childStart_{0, 0}; // per slot, plus one end marker
    std::vector<Node> children_;
};

// Where a line's node text lies: a blank in front when the last leading
// blank is one the pass put there, then `length` content bytes from `from`.
struct NodeText {
    bool blank = false;
    std::size_t from = 0;
    std::size_t length = 0;
};
NodeText nodeTextOf(const IndentedText &text, std::size_t line);

// How the tree places each line, in one walk, without building it:
// f(depth) for every non-empty line in line order, and the order of the
// top-level subtrees (each a run of consecutive nodes) in the tree. For a
// tree written out depth first (nestcli tree).
struct TreeWalk {
    std::vector<std::uint32_t> depth;      // per node
    std::vector<std::uint32_t> topOrder;   // the top-level nodes in tree order
};
TreeWalk walkTree(const IndentedText &text);

} // namespace engine
