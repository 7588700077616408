#pragma once
// The grid's content: the loaded lines with their numbers and marks. Rows
// are made on demand from the file's bytes, so a file of a million lines
// costs no widget items; a line is decoded from Shift-JIS only when shown.
#include <QAbstractTableModel>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/lines.h"

namespace lineanalysis {

// The lines of the loaded file, in file order, without their line ends
// (the window's ListBox1).
class LineList {
public:
    void assign(std::string text);
    void clear();
    std::size_t size() const { return refs_.size(); }
    bool empty() const { return refs_.empty(); }
    std::string_view operator[](std::size_t i) const { return refs_[i].in(text_); }
    std::vector<std::string_view> views() const;

private:
    std::string text_;
    std::vector<engine::LineRef> refs_;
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

private:
    const LineList *lines_ = nullptr;
    std::vector<std::uint8_t> marks_;
};

} // namespace lineanalysis
