/*
 * Bridges Shift-JIS and QString, maps the Windows font names to installed ones, and shows failures
 * in a message box. On a failure, showFailure takes the caption from applicationTitle, applies the
 * full-stop rule, and passes both to the sink when one is set, or else to a critical QMessageBox.
 * guarded runs a handler and sends std::exception failures down that path. The sink and the title
 * live in function-local statics built on first use, so a set call affects every later failure.
 */
#include "qtext.h"

#include <QApplication>
#include <QFont>
#include <QMessageBox>

#include "common/fileio.h"
#include "common/sjiscodec.h"

namespace common {

namespace {
FailureSink &sink()
{
    static FailureSink s;
    return s;
}

QString &title()
{
    static QString t;
    return t;
}
} // namespace

void mapWindowsFonts()
{
    // The Mincho face when it is installed, else the Gothic one, which keeps
    // the glyphs readable.
    QFont::insertSubstitutions(QStringLiteral("ＭＳ Ｐゴシック"), {QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic")});
    QFont::insertSubstitutions(QStringLiteral("ＭＳ ゴシック"), {QStringLiteral("IPAGothic"), QStringLiteral("IPAPGothic")});
    QFont::insertSubstitutions(QStringLiteral("ＭＳ 明朝"),
                               {QStringLiteral("IPAMincho"), QStringLiteral("IPAexMincho"), QStringLiteral("IPAGothic")});
}

QString fromSjis(std::string_view sjis)
{
    return fromUtf8(sjisToUtf8(sjis));
}

std::string toSjis(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    // The view covers the QByteArray, which lives until the call returns.
    return utf8ToSjis(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

QString withFullStop(const QString &text)
{
    // Compares the last UTF-16 unit by code value: "ok" becomes "ok.", while "a," and "x." stay as
    // they are.
    if (!text.isEmpty() && text.back() > QChar(u'.'))
        return text + u'.';
    return text;
}

void setFailureSink(FailureSink s)
{
    sink() = std::move(s);
}

void setApplicationTitle(const QString &t)
{
    title() = t;
}

QString applicationTitle()
{
    // Falls back to Qt's application name while no title is set, or after an empty one is set.
    return title().isEmpty() ? QApplication::applicationName() : title();
}

void showFailure(QWidget *parent, const QString &text)
{
    const QString caption = applicationTitle();
    const QString shown = withFullStop(text);
    // With a sink set, no box is shown at all.
    if (sink()) {
        sink()(parent, caption, shown);
        return;
    }
    QMessageBox::critical(parent, caption, shown, QMessageBox::Ok);
}

bool guarded(QWidget *parent, const std::function<void()> &handler)
{
    try {
        handler();
        return true;
    } catch (const std::bad_alloc &) {
        showFailure(parent, QStringLiteral("メモリが足りません"));
    } catch (const std::exception &e) {
        showFailure(parent, QString::fromUtf8(e.what()));
    }
    return false;
}

} // namespace common
