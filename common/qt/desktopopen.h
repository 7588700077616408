#pragma once
// The desktop's open verb (a page in the browser, a mail address in the
// mail program), with its failure told: the desktop's own opener reports
// when no program is set up for the target or it cannot be started.
#include <QString>
#include <QUrl>
#include <functional>

namespace common {

// Hands `url` to the desktop's opener without waiting for it; `failed` is
// called (later, from the event loop) when the opener reports a failure.
void openWithDesktop(const QUrl &url, const std::function<void()> &failed);

// The text of the message box for such a failure: names what was to be opened.
QString desktopOpenFailureText(const QUrl &url);

} // namespace common
