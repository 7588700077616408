#pragma once
// TTreeIndent: the tree view of the indented text. LoadIndentedLines throws
// all nodes away and builds them anew from the lines; the nodes live in an
// engine::IndentTree and are shown through a model, decoded only when seen.
#include <QAbstractItemModel>
#include <QStringList>
#include <QTreeView>
#include <memory>
#include <string>
#include <vector>

#include "engine/indenttree.h"

class IndentTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit IndentTreeModel(QObject *parent = nullptr) : QAbstractItemModel(parent) {}

    void setTree(engine::IndentTree tree);
    // Tells the views that everything changed, the tree staying the same.
    void reshow();
    const engine::IndentTree &tree() const { return tree_; }
    engine::IndentTree::Node nodeOf(const QModelIndex &index) const;
    QModelIndex indexOf(engine::IndentTree::Node node) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    bool hasChildren(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    engine::IndentTree tree_;
};

class TTreeIndent : public QTreeView {
    Q_OBJECT
public:
    explicit TTreeIndent(QWidget *parent = nullptr);

    // Replaces all nodes by the tree of the lines of `text` (empty lines
    // are skipped); the tree shares the text.
    void LoadIndentedLines(std::shared_ptr<const engine::IndentedText> text);
    // The same from a list of Shift-JIS lines.
    void LoadIndentedLines(const std::vector<std::string> &lines);
    void Clear();

    // Every top-level node with all nodes below it (down to kMaxExpandDepth
    // levels), in one batch.
    void FullExpand();
    static constexpr int kMaxExpandDepth = 5000;
    void FullCollapse();

    IndentTreeModel *treeModel() const { return model_; }
    std::size_t nodeCount() const { return model_->tree().size(); }

signals:
    void dblClick();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void fitColumn();
    IndentTreeModel *model_;
    std::size_t maxDepth_ = 0; // of the nodes below the top level
};
