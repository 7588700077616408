#pragma once
// The grid and the spin edit of the line-analysis window, with the events
// the window follows them by.
#include <QSpinBox>
#include <QTableView>

#include <QKeyEvent>
#include <QMouseEvent>

namespace lineanalysis {

// A table that reports a key before it acts on it (keyDown), a character
// key after it has acted (keyPress), and the release of a mouse button
// after the click has moved the current cell (mouseUp).
class StringGridView : public QTableView {
    Q_OBJECT
public:
    using QTableView::QTableView;

    // The width the grid's delegate asks for to show a cell's text whole.
    int cellWidthHint(const QModelIndex &index) const;

signals:
    void keyDown(QKeyEvent *event);
    void keyPress(QKeyEvent *event);
    void mouseUp(QMouseEvent *event);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};

// A whole-number field that lets the user type a number beyond its range;
// when the editing ends the number falls back to the nearest bound.
class SpinEditBox : public QSpinBox {
    Q_OBJECT
public:
    explicit SpinEditBox(QWidget *parent = nullptr);

protected:
    QValidator::State validate(QString &text, int &pos) const override;
    void fixup(QString &text) const override;
};

} // namespace lineanalysis
