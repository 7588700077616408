#pragma once
// The grid's content: the loaded lines with their numbers and marks. Rows
// are made on demand from the file's bytes, so a file of a million lines
// costs no widget items; a line is decoded from Shift-JIS only when shown.
#include <QAbstractTableModel>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/fileio.h"
#include "engine/lines.h"
#include "engine/paircheck.h"

namespace lineanalysis {

// The lines of the loaded file, in file order, without their line ends
// (the window's ListBox1). The file is mapped, not copied; each line is
// held as its count of leading blanks and where the rest lies, so an
// indented text costs no more than its content however deep it nests.
class LineList {
public:
    LineList();
    ~LineList();
    LineList(LineList &&) noexcept;
    LineList &operator=(LineList &&) noexcept;

    // Maps (or, where it cannot, reads) the file; throws common::FileError
    // with the failure's text, leaving the list as it was.
    void load(const std::string &path);
    void assign(std::string text);
    void clear();
    std::size_t size() const { return rows_.size(); }
    bool empty() const { return rows_.empty(); }
    std::uint64_t blanks(std::size_t i) const { return rows_[i].blanks; }
    // The line after its leading blanks.
    std::string_view content(std::size_t i) const { return text_.substr(rows_[i].offset, rows_[i].length); }
    // The whole line, blanks included.
    std::string operator[](std::size_t i) const;
    // Each line's first tag, for the pair check.
    std::vector<engine::FirstTag> firstTags() const;

private:
    struct Row {
        std::uint64_t offset;
        std::uint32_t length;
        std::uint32_t blanks;
    };
    void split();
    std::unique_ptr<common::FileBytes> mapped_;
    std::string owned_;
    std::string_view text_;
    std::vector<Row> rows_;
};

// Grid row r (r >= 1) is model row r - 1; the heading row 0 is the
// horizontal header. Before the first load the grid shows two empty data
// rows under an empty heading.
class PairGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kColumns = 4;
    static constexpr int kInitialDataRows = 2;

    explicit PairGridModel(QObject *parent = nullptr) : QAbstractTableModel(parent) {}

    // Shows `lines` (kept by the caller) with their marks.
    void setContent(const LineList *lines, std::vector<std::uint8_t> marks);
    bool loaded() const { return lines_ != nullptr; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // A row's blanks are made up to this count only: the cell cuts the
    // line at its edge, and more than this fills any screen.
    static constexpr int kShownBlanksMax = 4096;

private:
    const LineList *lines_ = nullptr;
    std::vector<std::uint8_t> marks_;
};

} // namespace lineanalysis
