/*
 * Anchors watches the container's resize events and moves or stretches each placed child by how
 * far the container differs from its design size. The two helpers build a font by family and pixel
 * height, and fill a widget's background.
 */
#include "layout.h"

#include <QEvent>
#include <QWidget>
#include <algorithm>

namespace layout {

Anchors::Anchors(QWidget *container, QSize designSize) : QObject(container), container_(container), design_(designSize)
{
    container->installEventFilter(this);
}

void Anchors::place(QWidget *w, QRect designRect, int sides)
{
    items_.push_back({w, designRect, sides});
    w->setGeometry(designRect);
}

bool Anchors::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == container_ && event->type() == QEvent::Resize)
        relayout();
    // Returning false lets the container still handle its own resize.
    return false;
}

void Anchors::relayout()
{
    // Example: design width 400, container 500, so dw is 100. A child anchored Left|Right grows
    // from 200 to 300 wide, one anchored only Right moves 100 to the right, and one with neither
    // keeps its rectangle. Shrinking clamps widths and heights at 0.
    const int dw = container_->width() - design_.width();
    const int dh = container_->height() - design_.height();
    for (const Item &it : items_) {
        QRect r = it.rect;
        if (it.sides & Right) {
            if (it.sides & Left)
                r.setWidth(std::max(0, r.width() + dw));
            else
                r.moveLeft(r.left() + dw);
        }
        if (it.sides & Bottom) {
            if (it.sides & Top)
                r.setHeight(std::max(0, r.height() + dh));
            else
                r.moveTop(r.top() + dh);
        }
        it.widget->setGeometry(r);
    }
}

QFont windowsFont(const char *family, int pixels, bool bold)
{
    QFont f(QString::fromUtf8(family));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

void setBackground(QWidget *w, QColor colour, QPalette::ColorRole role)
{
    QPalette p = w->palette();
    p.setColor(role, colour);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

} // namespace layout
