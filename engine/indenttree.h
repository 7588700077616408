#pragma once
// The indentation tree as data: every non-empty line of the indented text
// becomes a node; a line indented deeper than the line before it becomes a
// child of that line's node. Views only display it.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "lines.h"

namespace engine {

class IndentTree {
public:
    using Node = std::int32_t;
    static constexpr Node kRoot = -1; // the invisible parent of the top-level nodes

    IndentTree() = default;

    // Rebuilds from the lines of `text` (empty lines are skipped). The tree
    // shares `text`, so node texts stay valid as long as the tree lives.
    static IndentTree build(std::shared_ptr<const std::string> text, const std::vector<LineRef> &lines);
    static IndentTree build(std::string text);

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
    std::string_view text(Node n) const { return texts_[static_cast<std::size_t>(n)].in(*source_); }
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

    std::shared_ptr<const std::string> source_;
    std::vector<LineRef> texts_;
    std::vector<Node> parent_;
    std::vector<std::uint32_t> row_;
    std::vector<std::uint32_t> childStart_{0, 0}; // per slot, plus one end marker
    std::vector<Node> children_;
};

// Node text of one indented line (see IndentTree::text), as a sub-range.
LineRef nodeTextOf(std::string_view text, const LineRef &line);

} // namespace engine
