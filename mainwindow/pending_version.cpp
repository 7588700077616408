// Stand-in for TCommonUtil::GetFixedVersion, compiled only while common/qt
// does not bring it yet (see CMakeLists.txt). To be deleted once it is there.
#include "common/qt/commonutil.h"

void TCommonUtil::GetFixedVersion(const QString &, QString &OsText, QString &VersionText, QString &FlagsText,
                                  QString &TypeText)
{
    OsText.clear();
    VersionText.clear();
    FlagsText.clear();
    TypeText.clear();
}
