#include "resultlist.h"

#include <limits>

#include "common/qt/qtext.h"

void ResultListModel::setText(std::shared_ptr<const engine::IndentedText> text)
{
    beginResetModel();
    text_ = std::move(text);
    endResetModel();
}

void ResultListModel::clear()
{
    beginResetModel();
    text_.reset();
    endResetModel();
}

int ResultListModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    // A view holds at most INT_MAX rows; more lines cannot be shown.
    return static_cast<int>(std::min<std::size_t>(lineCount(), std::numeric_limits<int>::max()));
}

QVariant ResultListModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || !text_)
        return {};
    const std::size_t line = text_->viewLine(static_cast<std::size_t>(index.row()));
    const engine::IndentedLine &l = text_->line(line);
    // The view is never scrolled sideways and cuts rows at its edge: beyond
    // kShownBlanksMax blanks (wider than any screen) nothing of the row can
    // be seen, so the blanks are made up to there only.
    if (l.indent() > kShownBlanksMax)
        return QString(kShownBlanksMax, u' ');
    QString shown(static_cast<qsizetype>(l.indent()), u' ');
    shown += common::fromSjis(text_->content(line));
    return shown;
}
