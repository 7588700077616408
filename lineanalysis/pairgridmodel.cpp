/*
 * LineList holds a text, either a read file or an owned string, and text_ views whichever one is
 * current. split records for each line the offset and length after its leading spaces, plus the
 * count of those spaces. PairGridModel shows a LineList through a pointer passed to setContent,
 * next to one mark byte per row, in four columns. It reads the list on every data call, so the
 * list must not change while it is set.
 */
#include "pairgridmodel.h"

#include "common/qt/qtext.h"
#include "engine/paircheck.h"

namespace lineanalysis {

LineList::LineList() = default;
LineList::~LineList() = default;
LineList::LineList(LineList &&) noexcept = default;
LineList &LineList::operator=(LineList &&) noexcept = default;

void LineList::load(const std::string &path)
{
    common::ReadLimits limits;
    limits.stopAtNul = true; // a text ends at its first NUL (and /dev/zero is empty)
    // The file is read before clear(), so a failing read leaves the old lines in place.
    auto mapped = std::make_unique<common::FileBytes>(path, limits);
    clear();
    mapped_ = std::move(mapped);
    text_ = mapped_->view();
    split();
}

void LineList::assign(std::string text)
{
    clear();
    owned_ = std::move(text);
    text_ = owned_;
    split();
}

void LineList::split()
{
    const std::vector<engine::LineRef> refs = engine::splitLines(text_);
    rows_.reserve(refs.size());
    for (const engine::LineRef &r : refs) {
        std::uint32_t blanks = 0;
        // Only spaces count as blanks: "   <P>" gives offset + 3, length 3 and 3 blanks.
        while (blanks < r.length && text_[r.offset + blanks] == ' ')
            ++blanks;
        rows_.push_back({r.offset + blanks, r.length - blanks, blanks});
    }
}

void LineList::clear()
{
    rows_.clear();
    rows_.shrink_to_fit();
    text_ = {};
    owned_.clear();
    mapped_.reset();
}

std::string LineList::operator[](std::size_t i) const
{
    // Rebuilds the whole line, leading spaces included.
    std::string s(rows_[i].blanks, ' ');
    s += content(i);
    return s;
}

std::vector<engine::FirstTag> LineList::firstTags() const
{
    std::vector<engine::FirstTag> tags(rows_.size());
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        tags[i] = engine::FirstTagFinder(content(i));
        // The finder sees only the text after the stripped spaces, so the row's blanks are added
        // back to its count.
        tags[i].blanks += rows_[i].blanks;
    }
    return tags;
}

void PairGridModel::setContent(const LineList *lines, std::vector<std::uint8_t> marks)
{
    beginResetModel();
    lines_ = lines;
    marks_ = std::move(marks);
    // Padded with kNoMark or cut to the line count, so data() can index marks_ by any row; a null
    // list leaves it empty.
    marks_.resize(lines ? lines->size() : 0, engine::kNoMark);
    endResetModel();
    // Headings are empty until a list is set, so they are refreshed as well.
    emit headerDataChanged(Qt::Horizontal, 0, kColumns - 1);
}

int PairGridModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    // Before any content the grid shows kInitialDataRows empty rows.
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
        // The 1-based line number, padded to five characters.
        return QString::asprintf("%5d", index.row() + 1);
    case 1:
        return (marks_[row] & engine::kNoClosing) ? common::fromUtf8(engine::kNoClosingText) : QString();
    case 2:
        return (marks_[row] & engine::kNoOpening) ? common::fromUtf8(engine::kNoOpeningText) : QString();
    case 3: {
        const std::uint64_t blanks = lines_->blanks(row);
        // A line with more than kShownBlanksMax leading blanks shows only that many blanks and
        // none of its content.
        if (blanks > kShownBlanksMax)
            return QString(kShownBlanksMax, u' ');
        return QString(static_cast<qsizetype>(blanks), u' ') + common::fromSjis(lines_->content(row));
    }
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
