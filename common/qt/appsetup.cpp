/*
 * Prepares a Qt application for Japanese use and keeps its windows on screen.
 * setUpJapaneseApplication sets the titles, maps fonts, loads Qt's Japanese translations, sets the
 * default locale and installs a single OnScreenKeeper as an application-wide event filter. That
 * filter sees every Show event and moves each ordinary top-level window into the available area of
 * a chosen screen through fittedInto. saveWindowPlace and restoreWindowPlace keep a window's place
 * and size in the "Window" group of a QSettings.
 */
#include "appsetup.h"

#include <QApplication>
#include <QCursor>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QSettings>
#include <QTranslator>
#include <QWidget>
#include <QWindow>

#include "qtext.h"

namespace common {

namespace {

// Written only by setUpJapaneseApplication; false until it has run.
bool translationsInstalled = false;

// The frame a window manager put round the last window seen; a window not
// yet shown has none of its own to tell.
QMargins lastFrameMargins;

class OnScreenKeeper : public QObject {
public:
    using QObject::QObject;

protected:
    // Always returns false, so the Show event still reaches the window; popups and tooltips are
    // left where Qt puts them.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        auto *w = static_cast<QWidget *>(watched);
        if (!w->isWindow() || (w->windowFlags() & Qt::Popup) == Qt::Popup ||
            (w->windowFlags() & Qt::ToolTip) == Qt::ToolTip)
            return false;
        place(*w);
        return false;
    }

private:
    static void place(QWidget &w)
    {
        QWidget *parent = w.parentWidget() ? w.parentWidget()->window() : nullptr;
        // The screen is that of the visible parent window, else the one under the pointer, else
        // the window's own.
        QScreen *screen = parent && parent->isVisible() ? parent->screen() : QGuiApplication::screenAt(QCursor::pos());
        if (!screen)
            screen = w.screen();
        if (!screen)
            return;
        const QRect available = screen->availableGeometry();
        // Margins reported by a framed window are remembered; a window not yet framed borrows
        // them, so its outer size is estimated from earlier windows.
        if (w.windowHandle()) {
            const QMargins m = w.windowHandle()->frameMargins();
            if (!m.isNull())
                lastFrameMargins = m;
        }
        const QMargins margins = lastFrameMargins;
        // For example an 800×600 window with margins 1, 30, 1, 1 gives an 802×631 frame.
        QRect frame(w.pos(), w.size().grownBy(margins));
        // A window never placed by its code is centred on its visible parent's frame, else on the
        // screen's available area.
        if (!w.testAttribute(Qt::WA_Moved)) {
            const QRect around = parent && parent->isVisible() ? parent->frameGeometry() : available;
            frame.moveCenter(around.center());
        }
        const QRect fitted = fittedInto(frame, available);
        // A window that was not yet moved is moved even when the fitted place equals its position,
        // so the centred place takes effect.
        if (fitted.topLeft() != w.pos() || !w.testAttribute(Qt::WA_Moved))
            w.move(fitted.topLeft());
    }
};

} // namespace

void setUpJapaneseApplication(QApplication &app, const QString &title)
{
    QApplication::setApplicationName(title);
    setApplicationTitle(title);
    mapWindowsFonts();
    // The translator belongs to app; it is deleted at once when loading or installing fails.
    auto *qt = new QTranslator(&app);
    translationsInstalled = qt->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                                     QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
                            QApplication::installTranslator(qt);
    if (!translationsInstalled)
        delete qt;
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    keepWindowsOnScreen(app);
}

bool japaneseTextsInstalled()
{
    return translationsInstalled;
}

void keepWindowsOnScreen(QApplication &app)
{
    // A second call does nothing, so only one keeper filters the events.
    static OnScreenKeeper *keeper = nullptr;
    if (keeper)
        return;
    keeper = new OnScreenKeeper(&app);
    app.installEventFilter(keeper);
}

QRect fittedInto(const QRect &frame, const QRect &screen)
{
    QRect r = frame;
    // Right and bottom are pulled in before left and top, so a frame larger than the screen keeps
    // its top left corner in sight: on a screen spanning 0..1919, a frame 2000 wide at left 0 has
    // right 1999, moves to left -80, then back to left 0.
    if (r.right() > screen.right())
        r.moveRight(screen.right());
    if (r.bottom() > screen.bottom())
        r.moveBottom(screen.bottom());
    // Larger than the screen: its top left corner (title bar, close box) stays in sight.
    if (r.left() < screen.left())
        r.moveLeft(screen.left());
    if (r.top() < screen.top())
        r.moveTop(screen.top());
    return r;
}

void saveWindowPlace(const QWidget &window, QSettings &settings)
{
    settings.beginGroup(QStringLiteral("Window"));
    settings.setValue(QStringLiteral("Left"), window.x());
    settings.setValue(QStringLiteral("Top"), window.y());
    settings.setValue(QStringLiteral("Width"), window.width());
    settings.setValue(QStringLiteral("Height"), window.height());
    settings.endGroup();
}

void restoreWindowPlace(QWidget &window, QSettings &settings)
{
    settings.beginGroup(QStringLiteral("Window"));
    bool okLeft = false, okTop = false, okWidth = false, okHeight = false;
    const int left = settings.value(QStringLiteral("Left")).toInt(&okLeft);
    const int top = settings.value(QStringLiteral("Top")).toInt(&okTop);
    const int width = settings.value(QStringLiteral("Width")).toInt(&okWidth);
    const int height = settings.value(QStringLiteral("Height")).toInt(&okHeight);
    settings.endGroup();

    // A fixed-size window keeps its size; otherwise a positive stored size is clamped between the
    // window's minimum and maximum.
    const bool fixedSize = window.minimumSize() == window.maximumSize();
    if (!fixedSize && okWidth && okHeight && width > 0 && height > 0)
        window.resize(QSize(width, height).expandedTo(window.minimumSize()).boundedTo(window.maximumSize()));
    if (!okLeft || !okTop)
        return;
    // The title bar must be reachable: a place is kept only when a piece of
    // the window's top stands on one of the screens.
    const QRect top_strip(left, top, window.width(), 24);
    for (QScreen *screen : QGuiApplication::screens())
        if (screen->availableGeometry().intersected(top_strip).width() >= 48) {
            window.move(left, top);
            return;
        }
}

} // namespace common
