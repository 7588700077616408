#include "treeindent.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>
#include <limits>

#include "common/qt/qtext.h"
#include "engine/lines.h"

using engine::IndentTree;

namespace {
int clampToInt(std::size_t n)
{
    return static_cast<int>(std::min<std::size_t>(n, std::numeric_limits<int>::max()));
}
} // namespace

// ---------------------------------------------------------------- model

void IndentTreeModel::setTree(IndentTree tree)
{
    beginResetModel();
    tree_ = std::move(tree);
    endResetModel();
}

void IndentTreeModel::reshow()
{
    beginResetModel();
    endResetModel();
}

IndentTree::Node IndentTreeModel::nodeOf(const QModelIndex &index) const
{
    // internalId is node + 1, so that 0 never names a node.
    return index.isValid() ? static_cast<IndentTree::Node>(index.internalId()) - 1 : IndentTree::kRoot;
}

QModelIndex IndentTreeModel::indexOf(IndentTree::Node node) const
{
    if (node == IndentTree::kRoot)
        return {};
    return createIndex(clampToInt(tree_.row(node)), 0, static_cast<quintptr>(node) + 1);
}

QModelIndex IndentTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    if (column != 0 || row < 0)
        return {};
    const IndentTree::Node p = nodeOf(parent);
    if (static_cast<std::size_t>(row) >= tree_.childCount(p))
        return {};
    return createIndex(row, 0, static_cast<quintptr>(tree_.child(p, static_cast<std::size_t>(row))) + 1);
}

QModelIndex IndentTreeModel::parent(const QModelIndex &child) const
{
    if (!child.isValid())
        return {};
    return indexOf(tree_.parent(nodeOf(child)));
}

int IndentTreeModel::rowCount(const QModelIndex &parent) const
{
    if (parent.column() > 0)
        return 0;
    return clampToInt(tree_.childCount(nodeOf(parent)));
}

int IndentTreeModel::columnCount(const QModelIndex &) const
{
    return 1;
}

bool IndentTreeModel::hasChildren(const QModelIndex &parent) const
{
    return parent.column() <= 0 && tree_.childCount(nodeOf(parent)) > 0;
}

QVariant IndentTreeModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    return common::fromSjis(tree_.text(nodeOf(index)));
}

// ---------------------------------------------------------------- view

TTreeIndent::TTreeIndent(QWidget *parent) : QTreeView(parent), model_(new IndentTreeModel(this))
{
    setModel(model_);
    setHeaderHidden(true);
    setUniformRowHeights(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(QHeaderView::Interactive);
}

void TTreeIndent::LoadIndentedLines(std::shared_ptr<const engine::IndentedText> text)
{
    model_->setTree(IndentTree::build(std::move(text)));
    fitColumn();
}

void TTreeIndent::LoadIndentedLines(const std::vector<std::string> &lines)
{
    model_->setTree(IndentTree::build(engine::joinCrLf(lines)));
    fitColumn();
}

void TTreeIndent::Clear()
{
    model_->setTree(IndentTree());
    fitColumn();
}

void TTreeIndent::fitColumn()
{
    // The column is as wide as the widest node could need when all is
    // expanded (estimated from byte counts, so no text is laid out), at
    // least the view's width; QTreeView's own sizing would lay out each row.
    const IndentTree &tree = model_->tree();
    const QFontMetrics fm(font());
    const int charWidth = std::max(fm.horizontalAdvance(QLatin1Char('M')), 1);
    std::size_t widest = 0;
    maxDepth_ = 0;
    tree.forEachDepthFirst([&](IndentTree::Node n, std::size_t depth) {
        maxDepth_ = std::max(maxDepth_, depth);
        const std::size_t w = (depth + 1) * static_cast<std::size_t>(indentation()) +
                              tree.text(n).size() * static_cast<std::size_t>(charWidth) + 8;
        widest = std::max(widest, w);
    });
    const int width = static_cast<int>(std::min<std::size_t>(widest, 60000));
    header()->resizeSection(0, std::max(width, viewport()->width()));
}

void TTreeIndent::FullExpand()
{
    // One batch: expanding node by node would lay the view out again for
    // each node. The view lays out expanded nodes recursively, one call per
    // level, so a tree deeper than kMaxExpandDepth (unclosed tags nest
    // without end) is expanded down to that depth only; deeper nodes open
    // by hand.
    if (maxDepth_ < static_cast<std::size_t>(kMaxExpandDepth)) {
        expandAll();
        return;
    }
    setUpdatesEnabled(false);
    const int tops = model_->rowCount();
    for (int r = 0; r < tops; ++r)
        expandRecursively(model_->index(r, 0), kMaxExpandDepth);
    setUpdatesEnabled(true);
}

void TTreeIndent::FullCollapse()
{
    // The same tree shown anew: a reset drops the view's expanded set at
    // once, where collapseAll() lets go of each expanded node's persistent
    // index one by one (seconds for a million nodes).
    // The current node's top-level node stays current.
    const IndentTree &tree = model_->tree();
    IndentTree::Node top = currentIndex().isValid() ? model_->nodeOf(currentIndex()) : IndentTree::kRoot;
    while (top != IndentTree::kRoot && tree.parent(top) != IndentTree::kRoot)
        top = tree.parent(top);
    model_->reshow();
    if (top != IndentTree::kRoot)
        setCurrentIndex(model_->indexOf(top));
}

void TTreeIndent::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTreeView::mouseDoubleClickEvent(event);
    emit dblClick();
}
