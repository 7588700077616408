#include "resultlist.h"

#include <limits>

#include "common/qt/qtext.h"

void ResultListModel::setLines(std::shared_ptr<const std::string> text, std::vector<engine::LineRef> lines)
{
    beginResetModel();
    text_ = std::move(text);
    lines_ = std::move(lines);
    endResetModel();
}

void ResultListModel::clear()
{
    beginResetModel();
    text_.reset();
    lines_.clear();
    lines_.shrink_to_fit();
    endResetModel();
}

int ResultListModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    // A view holds at most INT_MAX rows; more lines cannot be shown.
    return static_cast<int>(std::min<std::size_t>(lines_.size(), std::numeric_limits<int>::max()));
}

QVariant ResultListModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    return common::fromSjis(line(static_cast<std::size_t>(index.row())));
}
