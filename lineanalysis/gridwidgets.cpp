/*
 * StringGridView emits keyDown before the table acts on a key, and keyPress afterwards only for
 * keys that produce text. It emits mouseUp after the base release handling, so the current cell
 * has already moved. SpinEditBox accepts a number outside its range while it is being typed; fixup
 * then clamps it to the nearest bound.
 */
#include "gridwidgets.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyledItemDelegate>

namespace lineanalysis {

int StringGridView::cellWidthHint(const QModelIndex &index) const
{
    QStyleOptionViewItem option;
    // The option is filled from the view's own settings, so the hint matches the way the cell is
    // painted.
    initViewItemOption(&option);
    return itemDelegateForIndex(index)->sizeHint(option, index).width();
}

void StringGridView::keyPressEvent(QKeyEvent *event)
{
    emit keyDown(event);
    QTableView::keyPressEvent(event);
    if (!event->text().isEmpty())
        emit keyPress(event);
}

void StringGridView::mouseReleaseEvent(QMouseEvent *event)
{
    QTableView::mouseReleaseEvent(event);
    emit mouseUp(event);
}

SpinEditBox::SpinEditBox(QWidget *parent) : QSpinBox(parent)
{
    setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
}

QValidator::State SpinEditBox::validate(QString &text, int &pos) const
{
    const QValidator::State state = QSpinBox::validate(text, pos);
    if (state != QValidator::Invalid)
        return state;
    bool isNumber = false;
    // With range 1..50, a typed "80" is Invalid for QSpinBox but becomes Intermediate here; fixup
    // then turns it into "50".
    text.trimmed().toLongLong(&isNumber);
    return isNumber ? QValidator::Intermediate : state;
}

void SpinEditBox::fixup(QString &text) const
{
    bool isNumber = false;
    const qlonglong typed = text.trimmed().toLongLong(&isNumber);
    if (isNumber && typed > maximum())
        text = textFromValue(maximum());
    else if (isNumber && typed < minimum())
        text = textFromValue(minimum());
    else
        QSpinBox::fixup(text);
}

} // namespace lineanalysis
