#pragma once
// The indented-lines view's model: the lines of the structuring pass's
// output without the empty ones. A row's blanks are made, and its content
// decoded from Shift-JIS, only when the row is shown.
#include <QAbstractListModel>
#include <memory>
#include <string>

#include "engine/indented.h"

class ResultListModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit ResultListModel(QObject *parent = nullptr) : QAbstractListModel(parent) {}

    // Shows the non-empty lines of `text` (a reset); the model shares it.
    void setText(std::shared_ptr<const engine::IndentedText> text);
    void clear();

    std::size_t lineCount() const { return text_ ? text_->viewCount() : 0; }
    // Row i's bytes, blanks included.
    std::string line(std::size_t i) const { return text_->lineText(text_->viewLine(i)); }
    // The text shown (null when empty).
    const std::shared_ptr<const engine::IndentedText> &text() const { return text_; }

    static constexpr int kShownBlanksMax = 4096;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    std::shared_ptr<const engine::IndentedText> text_;
};
