#pragma once
// Finding a text in a list, a table or a tree: Ctrl+F opens a small find
// bar over the view's top right corner; Enter and F3 go to the next hit,
// Shift+Enter and Shift+F3 to the one before, Escape closes the bar. Hits
// inside collapsed tree nodes are opened.
#include <QModelIndex>
#include <QWidget>

class QAbstractItemModel;
class QAbstractItemView;
class QLabel;
class QLineEdit;

namespace common {

// The item whose text (display role, column `column`) holds `text`,
// ignoring letter case, in display order (a row's children right after
// it, whether shown or not), starting after `from` (or before it when
// going back) and wrapping round; `from` itself comes last. An invalid
// index when nothing holds the text. With an invalid `from` the search
// starts at the first (last) item.
QModelIndex findInModel(const QAbstractItemModel &model, const QModelIndex &from, const QString &text, bool forward,
                        int column = 0);

class FindBar : public QWidget {
    Q_OBJECT
public:
    // `column` is the one searched; with `takeF3` the bar answers F3 and
    // Shift+F3 in the view itself (otherwise the owner calls findNext and
    // findPrevious).
    FindBar(QAbstractItemView *view, int column = 0, bool takeF3 = true);

    // Shows the bar with its text selected and the keyboard in it.
    void open();
    // Hides the bar and gives the keyboard back to the view.
    void close();
    bool isOpen() const { return isVisible(); }

    // Move the view to the next (previous) hit of the bar's text. Without a
    // text the bar is opened instead. False when nothing holds the text
    // (the bar then says so).
    bool findNext();
    bool findPrevious();

    QLineEdit *edit() const { return edit_; }
    QString text() const;

signals:
    void found(const QModelIndex &index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool find(bool forward);
    void place();
    void showResult(bool hit);

    QAbstractItemView *view_;
    int column_;
    QLineEdit *edit_;
    QLabel *result_;
};

} // namespace common
