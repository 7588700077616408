#pragma once
// Small helpers for the window tests: files in a temporary folder and the
// cells of the window's grid.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <string>
#include <vector>

#include "lineanalysis/braketcheckerform.h"

namespace testfiles {

inline QString write(const QTemporaryDir &dir, const QString &name, const std::string &bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes.data(), static_cast<qint64>(bytes.size()));
    return path;
}

inline std::string joinLines(const std::vector<std::string> &lines)
{
    std::string out;
    for (const auto &l : lines)
        out += l + "\r\n";
    return out;
}

// The text of grid cell (row, column); row 1 is the first data row.
inline QString cell(const TBraketCheckerForm &form, int row, int column)
{
    const auto &m = *form.gridModel;
    return m.data(m.index(row - 1, column), Qt::DisplayRole).toString();
}

// The marks of every data row: "-" none, "子", "親" or "子親".
inline std::vector<std::string> marks(const TBraketCheckerForm &form)
{
    std::vector<std::string> out;
    for (int r = 1; r < form.gridRowCount(); ++r) {
        QString both = cell(form, r, 1) + cell(form, r, 2);
        const std::string m = both.remove(QStringLiteral("は？")).toStdString();
        out.push_back(m.empty() ? "-" : m);
    }
    return out;
}

} // namespace testfiles
