#include "indenttree.h"

#include <algorithm>

namespace engine {

namespace {
constexpr std::size_t kNodeTextMax = 200;

std::size_t ownBlanks(std::string_view content)
{
    std::size_t n = 0;
    while (n < content.size() && content[n] == ' ')
        ++n;
    return n;
}

// How a line is placed relative to the line before it.
enum class Placement { First, Child, Sibling, Up, TopFirst };

// The rule of the rebuild, shared by the tree and the walk: `previousDepth`
// is the depth of the node made before (ignored for the first).
struct Placer {
    bool first = true;
    std::uint64_t previousLevel = 0;
    Placement place(std::uint64_t level, std::size_t previousDepth)
    {
        Placement p;
        if (first) {
            // The previous level stays 0: the next line is compared with 0
            // whatever the level of this first line.
            first = false;
            return Placement::First;
        }
        if (level > previousLevel)
            p = Placement::Child;
        else if (level == previousLevel)
            p = Placement::Sibling;
        else
            p = previousDepth > 0 ? Placement::Up : Placement::TopFirst;
        previousLevel = level;
        return p;
    }
};
} // namespace

NodeText nodeTextOf(const IndentedText &text, std::size_t line)
{
    const IndentedLine &l = text.line(line);
    const std::string_view content = text.content(line);
    const std::size_t own = ownBlanks(content);
    if (l.indent() == 0 && own == 0)
        return {false, 0, content.size()}; // level 0: the whole line
    if (own > 0) // the last leading blank is the content's own
        return {false, own - 1, std::min(kNodeTextMax, content.size() - (own - 1))};
    return {true, 0, std::min(kNodeTextMax - 1, content.size())};
}

std::string IndentTree::text(Node n) const
{
    std::string s;
    appendText(n, s);
    return s;
}

void IndentTree::appendText(Node n, std::string &out) const
{
    const std::size_t line = source_->viewLine(static_cast<std::size_t>(n));
    const NodeText t = nodeTextOf(*source_, line);
    if (t.blank)
        out += ' ';
    out += source_->content(line).substr(t.from, t.length);
}

IndentTree IndentTree::build(std::string_view text)
{
    return build(std::make_shared<const IndentedText>(IndentedText::fromText(text)));
}

IndentTree IndentTree::build(std::shared_ptr<const IndentedText> source)
{
    IndentTree tree;
    tree.source_ = std::move(source);
    const IndentedText &text = *tree.source_;
    const std::size_t count = text.viewCount();
    tree.parent_.reserve(count);

    // Each node's parent is the node before it or one of that node's
    // ancestors, and it becomes the parent's last child: so a parent's
    // children are its nodes in ascending order, except at the top level,
    // where a node shallower than a top-level node is put first.
    std::vector<Node> putFirst; // top-level nodes inserted first, in the order made
    Placer placer;
    std::size_t previousDepth = 0;
    for (std::size_t i = 0; i < text.lineCount(); ++i) {
        if (text.line(i).size() == 0)
            continue;
        const Node n = static_cast<Node>(tree.parent_.size());
        const Node previous = n - 1;
        Node parent = kRoot;
        switch (placer.place(text.level(i), previousDepth)) {
        case Placement::First:
            break;
        case Placement::Child:
            parent = previous;
            ++previousDepth;
            break;
        case Placement::Sibling:
            parent = tree.parent_[previous];
            break;
        case Placement::Up:
            parent = tree.parent_[tree.parent_[previous]];
            --previousDepth;
            break;
        case Placement::TopFirst:
            putFirst.push_back(n);
            break;
        }
        tree.parent_.push_back(parent);
    }

    // Flatten into per-parent child arrays (slot 0 is the root).
    tree.row_.assign(count, 0);
    tree.childStart_.assign(count + 2, 0);
    tree.children_.resize(count);
    for (std::size_t n = 0; n < count; ++n)
        ++tree.childStart_[slot(tree.parent_[n]) + 1];
    for (std::size_t i = 1; i < tree.childStart_.size(); ++i)
        tree.childStart_[i] += tree.childStart_[i - 1];
    std::vector<std::uint32_t> fill(tree.childStart_.begin(), tree.childStart_.end() - 1);
    // The top level: the nodes put first, last made first; then the others.
    for (auto it = putFirst.rbegin(); it != putFirst.rend(); ++it)
        tree.children_[fill[0]++] = *it;
    std::size_t nextFirst = 0;
    for (std::size_t n = 0; n < count; ++n) {
        const Node p = tree.parent_[n];
        if (p == kRoot && nextFirst < putFirst.size() && putFirst[nextFirst] == static_cast<Node>(n)) {
            ++nextFirst;
            continue;
        }
        tree.children_[fill[slot(p)]++] = static_cast<Node>(n);
    }
    for (std::size_t s = 0; s + 1 < tree.childStart_.size(); ++s)
        for (std::uint32_t k = tree.childStart_[s]; k < tree.childStart_[s + 1]; ++k)
            tree.row_[static_cast<std::size_t>(tree.children_[k])] = k - tree.childStart_[s];
    return tree;
}

std::size_t IndentTree::depth(Node n) const
{
    std::size_t d = 0;
    for (Node p = parent(n); p != kRoot; p = parent(p))
        ++d;
    return d;
}

TreeWalk walkTree(const IndentedText &text)
{
    TreeWalk w;
    w.depth.reserve(text.viewCount());
    std::vector<std::uint32_t> putFirst, appended;
    Placer placer;
    std::uint32_t d = 0;
    for (std::size_t i = 0; i < text.lineCount(); ++i) {
        if (text.line(i).size() == 0)
            continue;
        const auto n = static_cast<std::uint32_t>(w.depth.size());
        switch (placer.place(text.level(i), d)) {
        case Placement::First:
            d = 0;
            break;
        case Placement::Child:
            ++d;
            break;
        case Placement::Sibling:
            break;
        case Placement::Up:
            --d;
            break;
        case Placement::TopFirst:
            putFirst.push_back(n);
            break;
        }
        if (d == 0 && (putFirst.empty() || putFirst.back() != n))
            appended.push_back(n);
        w.depth.push_back(d);
    }
    w.topOrder.assign(putFirst.rbegin(), putFirst.rend());
    w.topOrder.insert(w.topOrder.end(), appended.begin(), appended.end());
    return w;
}

} // namespace engine
