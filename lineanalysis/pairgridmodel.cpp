#include "pairgridmodel.h"

#include "common/qt/qtext.h"
#include "engine/paircheck.h"

namespace lineanalysis {

void LineList::assign(std::string text)
{
    text_ = std::move(text);
    refs_ = engine::splitLines(text_);
}

void LineList::clear()
{
    text_.clear();
    refs_.clear();
}

std::vector<std::string_view> LineList::views() const
{
    return engine::lineViews(text_, refs_);
}

void PairGridModel::setContent(const LineList *lines, std::vector<std::uint8_t> marks)
{
    beginResetModel();
    lines_ = lines;
    marks_ = std::move(marks);
    marks_.resize(lines ? lines->size() : 0, engine::kNoMark);
    endResetModel();
    emit headerDataChanged(Qt::Horizontal, 0, kColumns - 1);
}

int PairGridModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return lines_ ? static_cast<int>(lines_->size()) : kInitialDataRows;
}

int PairGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kColumns;
}

QVariant PairGridModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !lines_ || !index.isValid())
        return {};
    const auto row = static_cast<std::size_t>(index.row());
    if (row >= lines_->size())
        return {};
    switch (index.column()) {
    case 0:
        return QString::asprintf("%5d", index.row() + 1);
    case 1:
        return (marks_[row] & engine::kNoClosing) ? common::fromUtf8(engine::kNoClosingText) : QString();
    case 2:
        return (marks_[row] & engine::kNoOpening) ? common::fromUtf8(engine::kNoOpeningText) : QString();
    case 3:
        return common::fromSjis((*lines_)[row]);
    default:
        return {};
    }
}

QVariant PairGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    if (!lines_)
        return QString(); // no headings before the first load
    switch (section) {
    case 1:
        return QStringLiteral("注１");
    case 2:
        return QStringLiteral("注２");
    case 3:
        return QStringLiteral("ソース");
    default:
        return QString();
    }
}

Qt::ItemFlags PairGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable; // never editable
}

} // namespace lineanalysis
