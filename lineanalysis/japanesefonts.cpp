#include "japanesefonts.h"

#include <QFont>
#include <QStringList>

namespace lineanalysis {

void installJapaneseFontSubstitutes()
{
    // The Mincho face may be missing; the Gothic one is installed with the
    // program's packages and keeps the glyphs readable then.
    QFont::insertSubstitutions(QStringLiteral("ＭＳ Ｐゴシック"), {QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic")});
    QFont::insertSubstitutions(QStringLiteral("ＭＳ ゴシック"), {QStringLiteral("IPAGothic"), QStringLiteral("IPAPGothic")});
    QFont::insertSubstitutions(QStringLiteral("ＭＳ 明朝"), {QStringLiteral("IPAMincho"), QStringLiteral("IPAGothic")});
}

} // namespace lineanalysis
