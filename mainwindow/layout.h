#pragma once
// Layout helpers of nestview's windows: children anchored to the sides of
// their container at design positions, the Windows font names of the
// design, and background colours.
#include <QColor>
#include <QFont>
#include <QObject>
#include <QPalette>
#include <QRect>
#include <QSize>
#include <vector>

class QWidget;

namespace layout {

// Keeps children at fixed distances from the sides of their container that
// they are anchored to, as the window was designed. The container is laid
// out at `designSize`; each child is placed at its design rectangle and
// follows the container's growth on the sides it is anchored to.
class Anchors : public QObject {
public:
    enum Side { Left = 1, Top = 2, Right = 4, Bottom = 8, All = 15 };

    Anchors(QWidget *container, QSize designSize);
    void place(QWidget *w, QRect designRect, int sides);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void relayout();

    struct Item {
        QWidget *widget;
        QRect rect;
        int sides;
    };
    QWidget *container_;
    QSize design_;
    std::vector<Item> items_;
};

// A font of the design by its Windows name (mapped to an installed font by
// common::mapWindowsFonts) and its height in pixels.
QFont windowsFont(const char *family, int pixels, bool bold = false);

// Paints `role` of the widget's palette in `colour` and fills its background.
void setBackground(QWidget *w, QColor colour, QPalette::ColorRole role = QPalette::Base);

} // namespace layout
