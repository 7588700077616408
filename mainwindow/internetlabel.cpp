/*
 * Makes a label act as a link: while hot tracking is on, entering, pressing and releasing swap its
 * text colour among the hot, pushed and saved colours, and a press turns the caption into a target
 * and passes it to opener. saved_ is taken in enterEvent, so leaveEvent and a release outside put
 * back the colour from before the pointer came in.
 */
#include "internetlabel.h"

#include <QApplication>
#include <QMessageBox>
#include <QMouseEvent>
#include <QThread>
#include <QUrl>

#include "common/qt/desktopopen.h"
#include "common/qt/qtext.h"

TInternetLabel::TInternetLabel(QWidget *owner) : QLabel(owner)
{
    // A desktop with no mail program (or browser) for the target says so.
    opener = [this](const QString &target) {
        const QUrl url(target);
        // The lambda given to openWithDesktop shows a modal error box with desktopOpenFailureText
        // for the URL, parented to this label's window.
        common::openWithDesktop(url, [this, url] {
            QMessageBox box(QMessageBox::Critical, QStringLiteral("開けません"), common::desktopOpenFailureText(url),
                            QMessageBox::Ok, window());
            box.exec();
        });
    };
    setCursorNumber(kCursorDefault);
}

void TInternetLabel::repaintLabel()
{
    ++repaints_;
    update();
}

void TInternetLabel::setHotTrack(bool on)
{
    // Equal values return early, so repaints_ counts only real changes; the colour setters below
    // do the same.
    if (on == hotTrack_)
        return;
    hotTrack_ = on;
    repaintLabel();
}

void TInternetLabel::setHotColor(const QColor &c)
{
    if (c == hotColor_)
        return;
    hotColor_ = c;
    repaintLabel();
}

void TInternetLabel::setPushedColor(const QColor &c)
{
    if (c == pushedColor_)
        return;
    pushedColor_ = c;
    repaintLabel();
}

void TInternetLabel::setCursorNumber(int number)
{
    cursor_ = number;
    if (number == kCursorHourglass)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor(); // numbers that name no known shape keep the default arrow
}

QColor TInternetLabel::fontColor() const
{
    return palette().color(QPalette::WindowText);
}

void TInternetLabel::setFontColor(const QColor &c)
{
    QPalette p = palette();
    p.setColor(QPalette::WindowText, c);
    setPalette(p);
}

QString TInternetLabel::targetOf(const QString &caption)
{
    // Example: a caption with a colon such as "x:y" is returned unchanged, "a@b" becomes
    // "mailto:a@b", and "Contact" gives empty, so pressing it only changes the colour.
    if (caption.contains(u':'))
        return caption;
    if (caption.contains(u'@'))
        return QStringLiteral("mailto:") + caption;
    return {};
}

void TInternetLabel::enterEvent(QEnterEvent *event)
{
    QLabel::enterEvent(event);
    if (hotTrack_) {
        saved_ = fontColor();
        setFontColor(hotColor_);
        update();
    }
}

void TInternetLabel::leaveEvent(QEvent *event)
{
    QLabel::leaveEvent(event);
    if (hotTrack_) {
        setFontColor(saved_);
        update();
    }
}

void TInternetLabel::mousePressEvent(QMouseEvent *event)
{
    QLabel::mousePressEvent(event);
    if (hotTrack_) {
        setFontColor(pushedColor_);
        update();
    }
    const QString target = targetOf(text());
    if (target.isEmpty())
        return;
    // A label not set executable reports that in a modal box and opens nothing.
    if (!executable_) {
        QMessageBox box(QMessageBox::Critical, QStringLiteral("無効"), QStringLiteral("実行するように設定されていません"),
                        QMessageBox::Ok, window());
        box.exec();
        return;
    }
    setCursorNumber(kCursorHourglass);
    // Both the label's cursor and the application override show the wait shape. The sleep blocks
    // this thread, so the window handles no events until openPauseMs has passed and both are put
    // back.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    opener(target);
    // The hourglass stays while the desktop starts the mail or web program.
    QThread::msleep(static_cast<unsigned long>(openPauseMs));
    QApplication::restoreOverrideCursor();
    setCursorNumber(kCursorDefault);
}

void TInternetLabel::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    if (hotTrack_) {
        // Where the pointer is as the button comes up.
        const bool inside = rect().contains(event->position().toPoint());
        // Released inside, the label returns to the hot colour; released outside, it returns to
        // the colour saved on entry.
        setFontColor(inside ? hotColor_ : saved_);
        update();
    }
}
