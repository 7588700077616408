// Stand-in for TCommonUtil::RunAndWait, compiled only while common/qt does
// not bring it yet (see CMakeLists.txt). To be deleted once it is there.
#include "common/qt/commonutil.h"

void TCommonUtil::RunAndWait(const QString &) {}
