#pragma once
// The indented-lines view's model: the lines of the structuring pass's
// output without the empty ones, decoded from Shift-JIS only when a row is
// shown.
#include <QAbstractListModel>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/lines.h"

class ResultListModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit ResultListModel(QObject *parent = nullptr) : QAbstractListModel(parent) {}

    // Shows `lines` of `text` (a reset); the model shares the text.
    void setLines(std::shared_ptr<const std::string> text, std::vector<engine::LineRef> lines);
    void clear();

    std::size_t lineCount() const { return lines_.size(); }
    std::string_view line(std::size_t i) const { return lines_[i].in(*text_); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    std::shared_ptr<const std::string> text_;
    std::vector<engine::LineRef> lines_;
};
