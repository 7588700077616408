#include "indenttree.h"

namespace engine {

namespace {
constexpr std::size_t kNodeTextMax = 200;
}

LineRef nodeTextOf(std::string_view text, const LineRef &line)
{
    const std::string_view s = line.in(text);
    std::size_t level = 0;
    while (level < s.size() && s[level] == ' ')
        ++level;
    if (level == 0)
        return line;
    const std::size_t from = level - 1; // keep the last leading blank
    const std::size_t len = std::min(kNodeTextMax, s.size() - from);
    return {line.offset + from, static_cast<std::uint32_t>(len)};
}

IndentTree IndentTree::build(std::string text)
{
    auto shared = std::make_shared<const std::string>(std::move(text));
    const auto lines = splitLines(*shared);
    return build(std::move(shared), lines);
}

IndentTree IndentTree::build(std::shared_ptr<const std::string> source, const std::vector<LineRef> &lines)
{
    IndentTree tree;
    tree.source_ = std::move(source);
    const std::string_view text = *tree.source_;

    // Linked form while building: appending and the top-level prepend are O(1).
    std::vector<Node> firstChild, lastChild, nextSibling;
    Node topFirst = -1, topLast = -1;
    auto appendTo = [&](Node parent, Node n) {
        tree.parent_[n] = parent;
        if (parent == kRoot) {
            if (topLast < 0)
                topFirst = n;
            else
                nextSibling[topLast] = n;
            topLast = n;
        } else {
            if (lastChild[parent] < 0)
                firstChild[parent] = n;
            else
                nextSibling[lastChild[parent]] = n;
            lastChild[parent] = n;
        }
    };

    std::size_t nonEmpty = 0;
    for (const LineRef &l : lines)
        nonEmpty += l.length != 0;
    tree.texts_.reserve(nonEmpty);
    tree.parent_.reserve(nonEmpty);
    firstChild.reserve(nonEmpty);
    lastChild.reserve(nonEmpty);
    nextSibling.reserve(nonEmpty);

    bool first = true;
    std::size_t previousLevel = 0;
    for (const LineRef &l : lines) {
        if (l.length == 0)
            continue;
        const std::string_view s = l.in(text);
        std::size_t level = 0;
        while (level < s.size() && s[level] == ' ')
            ++level;
        const Node n = static_cast<Node>(tree.parent_.size());
        tree.texts_.push_back(nodeTextOf(text, l));
        tree.parent_.push_back(kRoot);
        firstChild.push_back(-1);
        lastChild.push_back(-1);
        nextSibling.push_back(-1);

        if (first) {
            // The previous level stays 0: the next line is compared with 0
            // whatever the level of this first line.
            appendTo(kRoot, n);
            first = false;
            continue;
        }
        const Node previous = static_cast<Node>(n - 1);
        if (level > previousLevel) {
            appendTo(previous, n);
        } else if (level == previousLevel) {
            appendTo(tree.parent_[previous], n);
        } else {
            const Node up = tree.parent_[previous];
            if (up != kRoot) {
                appendTo(tree.parent_[up], n);
            } else {
                // Shallower than a top-level node: inserted first.
                tree.parent_[n] = kRoot;
                nextSibling[n] = topFirst;
                topFirst = n;
                if (topLast < 0)
                    topLast = n;
            }
        }
        previousLevel = level;
    }

    // Flatten into per-parent child arrays (slot 0 is the root).
    const std::size_t count = tree.parent_.size();
    tree.row_.assign(count, 0);
    tree.childStart_.assign(count + 2, 0);
    tree.children_.resize(count);
    for (Node n = 0; n < static_cast<Node>(count); ++n)
        ++tree.childStart_[slot(tree.parent_[n]) + 1];
    for (std::size_t i = 1; i < tree.childStart_.size(); ++i)
        tree.childStart_[i] += tree.childStart_[i - 1];
    auto fill = [&](Node parent, Node firstOfList) {
        std::uint32_t at = tree.childStart_[slot(parent)];
        std::uint32_t r = 0;
        for (Node c = firstOfList; c >= 0; c = nextSibling[c]) {
            tree.children_[at++] = c;
            tree.row_[c] = r++;
        }
    };
    fill(kRoot, topFirst);
    for (Node n = 0; n < static_cast<Node>(count); ++n)
        if (firstChild[n] >= 0)
            fill(n, firstChild[n]);
    return tree;
}

std::size_t IndentTree::depth(Node n) const
{
    std::size_t d = 0;
    for (Node p = parent(n); p != kRoot; p = parent(p))
        ++d;
    return d;
}

} // namespace engine
