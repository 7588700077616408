#pragma once
// TInternetLabel: a label that acts as a link. Its caption is a web address,
// a mail address or another target the desktop can open; a press on it opens
// the target. Its text colour follows the pointer and the button.
#include <QColor>
#include <QLabel>
#include <functional>

class TInternetLabel : public QLabel {
    Q_OBJECT
public:
    // Pointer shapes by the numbers the layout uses.
    static constexpr int kCursorDefault = 32761; // not a known shape: the default arrow stays
    static constexpr int kCursorHourglass = -11;

    explicit TInternetLabel(QWidget *owner = nullptr);

    bool Executable() const { return executable_; }
    void setExecutable(bool on) { executable_ = on; }
    bool HotTrack() const { return hotTrack_; }
    void setHotTrack(bool on);
    QColor HotColor() const { return hotColor_; }
    void setHotColor(const QColor &c);
    QColor PushedColor() const { return pushedColor_; }
    void setPushedColor(const QColor &c);
    int Cursor() const { return cursor_; }
    void setCursorNumber(int number);

    // The current font colour.
    QColor fontColor() const;
    void setFontColor(const QColor &c);

    // The target a press opens: the caption, with "mailto:" in front of a
    // mail address; empty when the caption is neither.
    static QString targetOf(const QString &caption);

    // How a target is opened (the desktop's open by default) and how long
    // the hourglass stays; tests replace both.
    std::function<void(const QString &target)> opener;
    int openPauseMs = 2000;
    // Repaints asked for by property changes (tests read it).
    int repaintRequests() const { return repaints_; }

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void repaintLabel();

    bool executable_ = false;
    bool hotTrack_ = true;
    QColor saved_{Qt::black};
    QColor hotColor_{128, 0, 0};  // maroon
    QColor pushedColor_{255, 0, 0}; // red
    int cursor_ = kCursorDefault;
    int repaints_ = 0;
};
