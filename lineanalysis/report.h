#pragma once
// A plain-text account of what the line-analysis window shows, for tests
// that start pairscan as a program.
#include <QString>

class TBraketCheckerForm;

namespace lineanalysis {

// "Totalcount: <caption>", "SpinEdit1: <value> of <maximum>", "rows: <grid
// rows>", then one line per data row: the four cells joined by tabs.
// UTF-8 when written with toStdString.
QString describeWindow(const TBraketCheckerForm &form);

} // namespace lineanalysis
