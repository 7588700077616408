#pragma once
// Shift-JIS bytes <-> QString, and the general error handler's message box.
#include <QString>
#include <exception>
#include <functional>
#include <string>
#include <string_view>

class QWidget;

namespace common {

QString fromSjis(std::string_view sjis);
std::string toSjis(const QString &text);
inline QString fromUtf8(std::string_view utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

// The program's title ("Quillon", "Deviraz"): the caption of the general
// error handler's boxes. Kept apart from Qt's display name, which Qt would
// append to every window caption.
void setApplicationTitle(const QString &title);
QString applicationTitle();

// The general error handler: a message box with the failure's text (a full
// stop appended when its last character sorts after "."), the application
// title as caption and the error icon. The program goes on.
void showFailure(QWidget *parent, const QString &text);
// Runs a handler; a failure it does not handle itself ends it and is shown
// by showFailure. Returns false when the handler failed.
bool guarded(QWidget *parent, const std::function<void()> &handler);

// Where a shown failure box goes: tests replace it to read the texts.
using FailureSink = std::function<void(QWidget *parent, const QString &caption, const QString &text)>;
void setFailureSink(FailureSink sink);

// The window layouts name the Japanese Windows fonts (ＭＳ Ｐゴシック,
// ＭＳ ゴシック, ＭＳ 明朝); the IPA fonts stand in for them. Safe to call
// more than once.
void mapWindowsFonts();

// The full-stop rule applied to a text.
QString withFullStop(const QString &text);

} // namespace common
