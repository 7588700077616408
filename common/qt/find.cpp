/*
 * Searches an item model, in pre-order display order and ignoring letter case, for a text, and
 * drives a find bar laid over a view. The anonymous helpers step one item forward or back through
 * the whole tree, wrapping at either end, and findInModel loops over them until it finds a hit or
 * has gone once round. FindBar holds a line edit and a result label. One event filter handles both
 * Enter or Escape in the edit and resizes of the view's viewport. On a hit the bar expands the
 * tree path, moves the current index and emits found, while showResult and place keep its message,
 * colour and corner position in step.
 */
#include "find.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QShortcut>
#include <QToolButton>
#include <QTreeView>

namespace common {

namespace {

// The item after `i` in display order (pre-order), wrapping to the first.
QModelIndex nextItem(const QAbstractItemModel &m, QModelIndex i)
{
    // An invalid index stands for "before the first item", so the first step from it lands on the
    // first top-level row.
    if (!i.isValid())
        return m.rowCount() > 0 ? m.index(0, 0) : QModelIndex();
    // Children come right after their parent, whether or not the view shows the parent expanded.
    if (m.rowCount(i) > 0)
        return m.index(0, 0, i);
    // Climbs until an ancestor has a following sibling; from the last child of the last top-level
    // row the climb passes the root and falls through to the wrap.
    while (i.isValid()) {
        const QModelIndex parent = i.parent();
        if (i.row() + 1 < m.rowCount(parent))
            return m.index(i.row() + 1, 0, parent);
        i = parent;
    }
    return m.rowCount() > 0 ? m.index(0, 0) : QModelIndex();
}

// The deepest last descendant of `i` (or `i` itself when it has none): the last item shown under
// it in pre-order. With an invalid `i` this is the model's last item, which is what the backward
// wrap needs.
QModelIndex lastBelow(const QAbstractItemModel &m, QModelIndex i)
{
    for (int n = m.rowCount(i); n > 0; n = m.rowCount(i))
        i = m.index(n - 1, 0, i);
    return i;
}

// The item before `i` in display order, wrapping to the last.
QModelIndex previousItem(const QAbstractItemModel &m, const QModelIndex &i)
{
    // From nothing, or from the first top-level row, going back wraps to the model's last item.
    if (!i.isValid() || (i.row() == 0 && !i.parent().isValid()))
        return lastBelow(m, QModelIndex());
    // A first child's predecessor is its parent.
    if (i.row() == 0)
        return i.parent();
    // Otherwise the predecessor is the deepest last descendant of the previous sibling.
    return lastBelow(m, m.index(i.row() - 1, 0, i.parent()));
}

} // namespace

QModelIndex findInModel(const QAbstractItemModel &model, const QModelIndex &from, const QString &text, bool forward,
                        int column)
{
    // Empty text matches nothing, and an empty model has nothing to walk.
    if (text.isEmpty() || model.rowCount() == 0)
        return {};
    const QModelIndex start = from.isValid() ? from.siblingAtColumn(0) : QModelIndex();
    QModelIndex i = start;
    for (;;) {
        i = forward ? nextItem(model, i) : previousItem(model, i);
        if (!i.isValid())
            return {};
        // With column 2, for example, the row's column-2 sibling is tested while `i` stays in
        // column 0.
        const QModelIndex cell = column == 0 ? i : i.siblingAtColumn(column);
        if (model.data(cell, Qt::DisplayRole).toString().contains(text, Qt::CaseInsensitive))
            return cell;
        // Ends after one full round. With a start, coming back to it ends the search after testing
        // it, so `from` is tested last. Without one, the round ends at the last item going forward
        // or at the first going back.
        if (i == start || (!start.isValid() && i == (forward ? lastBelow(model, {}) : model.index(0, 0))))
            return {};
    }
}

// As a child of the view the bar floats over it instead of taking layout space.
FindBar::FindBar(QAbstractItemView *view, int column, bool takeF3)
    : QWidget(view), view_(view), column_(column), edit_(new QLineEdit(this)), result_(new QLabel(this))
{
    setObjectName(QStringLiteral("FindBar"));
    setAutoFillBackground(true);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(4, 2, 2, 2);
    row->setSpacing(4);
    auto *caption = new QLabel(QStringLiteral("検索"), this);
    edit_->setObjectName(QStringLiteral("FindText"));
    edit_->setMinimumWidth(160);
    edit_->setToolTip(QStringLiteral("Enter, F3: 次を検索　Shift+Enter, Shift+F3: 前を検索　Esc: 閉じる"));
    result_->setObjectName(QStringLiteral("FindResult"));
    auto *closeButton = new QToolButton(this);
    closeButton->setText(QStringLiteral("×"));
    closeButton->setAutoRaise(true);
    closeButton->setToolTip(QStringLiteral("閉じる (Esc)"));
    row->addWidget(caption);
    row->addWidget(edit_);
    row->addWidget(result_);
    row->addWidget(closeButton);
    hide();

    connect(closeButton, &QToolButton::clicked, this, &FindBar::close);
    // Editing the text clears any earlier "not found" look; only find sets it.
    connect(edit_, &QLineEdit::textEdited, this, [this] { showResult(true); });
    edit_->installEventFilter(this);
    // The viewport filter lets place keep the bar in the top right corner.
    view_->viewport()->installEventFilter(this); // scroll bars coming and going resize it

    // WidgetWithChildrenShortcut makes the key work while focus is anywhere in the view, including
    // in the bar, which is the view's child.
    auto *openKey = new QShortcut(QKeySequence::Find, view_, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(openKey, &QShortcut::activated, this, &FindBar::open);
    // Without takeF3 no F3 shortcuts are made, so the owner can bind those keys itself.
    if (takeF3) {
        auto *next = new QShortcut(QKeySequence(Qt::Key_F3), view_, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
        auto *previous =
            new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3), view_, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
        connect(next, &QShortcut::activated, this, &FindBar::findNext);
        connect(previous, &QShortcut::activated, this, &FindBar::findPrevious);
    }
}

QString FindBar::text() const
{
    return edit_->text();
}

void FindBar::open()
{
    place();
    show();
    raise();
    // With the keyboard in the edit and the old text selected, typing replaces it at once.
    edit_->setFocus(Qt::ShortcutFocusReason);
    edit_->selectAll();
}

void FindBar::close()
{
    hide();
    // Hands focus back so the view's own keys work again.
    view_->setFocus(Qt::OtherFocusReason);
}

bool FindBar::findNext()
{
    return find(true);
}

bool FindBar::findPrevious()
{
    return find(false);
}

bool FindBar::find(bool forward)
{
    // Without a text there is nothing to find, so the bar is opened to take one.
    if (edit_->text().isEmpty()) {
        open();
        return false;
    }
    QAbstractItemModel *model = view_->model();
    if (!model)
        return false;
    // Searching from the current index lets repeated calls step from hit to hit.
    const QModelIndex hit = findInModel(*model, view_->currentIndex(), edit_->text(), forward, column_);
    showResult(hit.isValid());
    if (!hit.isValid())
        return false;
    // Every ancestor is expanded so that a hit inside collapsed nodes is shown; only a QTreeView
    // has nodes to expand.
    if (auto *tree = qobject_cast<QTreeView *>(view_))
        for (QModelIndex p = hit.parent(); p.isValid(); p = p.parent())
            tree->expand(p);
    // A table keeps the column the user is in.
    const int current = view_->currentIndex().column();
    // With the current index in column 3 and a hit in column 0, the target is column 3 of the
    // hit's row.
    const QModelIndex target = current > 0 ? hit.siblingAtColumn(current) : hit;
    view_->setCurrentIndex(target);
    view_->scrollTo(target, QAbstractItemView::PositionAtCenter);
    emit found(target);
    return true;
}

void FindBar::showResult(bool hit)
{
    result_->setText(hit ? QString() : QStringLiteral("見つかりません"));
    QPalette p = edit_->palette();
    // On a hit the edit gets the bar's own base colour back; a miss turns it light red.
    p.setColor(QPalette::Base, hit ? palette().color(QPalette::Base) : QColor(255, 200, 200));
    edit_->setPalette(p);
    // The label text changes the size hint, so a bar that is showing is placed again.
    if (isVisible())
        place();
}

void FindBar::place()
{
    adjustSize();
    const QRect area = view_->viewport()->geometry();
    // The width is capped at the viewport's, so the bar never reaches past the view's left edge.
    resize(std::min(sizeHint().width(), area.width()), sizeHint().height());
    // The viewport's geometry is in the view's coordinates, the same ones the bar's position uses,
    // so the bar sits flush with the viewport's right edge and top.
    move(area.right() + 1 - width(), area.top());
}

bool FindBar::eventFilter(QObject *watched, QEvent *event)
{
    // The resize is not consumed; it still goes on to the viewport.
    if (watched == view_->viewport() && event->type() == QEvent::Resize && isVisible())
        place();
    if (watched == edit_ && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            find(!(key->modifiers() & Qt::ShiftModifier));
            // Consumed, so the line edit never gets Enter or Escape.
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            close();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace common
