/*
 * Reads and writes the window's three settings (name mask, folder and conversion flag) as text in
 * one QSettings group, with fixed fallbacks for missing keys.
 */
#include "settings.h"

#include <QSettings>
#include <optional>

#include "common/fileio.h"

namespace {

const QString kOrganisation = QStringLiteral("ORIVANT");
const QString kGroup = QStringLiteral("MOSSGATE");

// The stored text of `key`, the fallback when it is missing, nothing when
// it is stored as another type.
std::optional<QString> readText(QSettings &s, const QString &key, const QString &fallback)
{
    if (!s.contains(key))
        return fallback;
    const QVariant v = s.value(key);
    if (v.typeId() != QMetaType::QString)
        return std::nullopt;
    return v.toString();
}

} // namespace

bool WindowSettings::parseShiftJis(const QString &stored)
{
    bool isNumber = false;
    const qlonglong n = stored.toLongLong(&isNumber, 10);
    // Any text that is not a base-10 number counts as on. A number is on unless it is zero, so "0"
    // and "00" are off, while "abc" and "2" are on.
    return !isNumber || n != 0;
}

QString WindowSettings::parseDirectory(const QString &stored)
{
    if (stored.compare(QLatin1String("C:\\"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("/");
    return stored;
}

StoredSettings readSettings(const QString &programName)
{
    QSettings s(kOrganisation, programName);
    s.beginGroup(kGroup);
    StoredSettings r;
    // A value of the wrong type stops the reading. failure names the key, and count tells how many
    // values were read before it, for example 1 when DIRECTORY is the bad one.
    auto wrongType = [&r](const char *key) {
        r.failure = QStringLiteral("設定 %1 の値が文字列ではありません").arg(QLatin1String(key));
        return r;
    };
    const auto mask = readText(s, QStringLiteral("MASK"), r.values.mask);
    if (!mask)
        return wrongType("MASK");
    r.values.mask = *mask;
    r.count = 1;
    const auto folder = readText(s, QStringLiteral("DIRECTORY"), QStringLiteral("C:\\"));
    if (!folder)
        return wrongType("DIRECTORY");
    r.values.directory = WindowSettings::parseDirectory(*folder);
    r.count = 2;
    const auto nkf = readText(s, QStringLiteral("NKF"), QStringLiteral("1"));
    if (!nkf)
        return wrongType("NKF");
    r.values.shiftJis = WindowSettings::parseShiftJis(*nkf);
    r.count = 3;
    return r;
}

void writeSettings(const QString &programName, const WindowSettings &settings)
{
    QSettings s(kOrganisation, programName);
    s.beginGroup(kGroup);
    s.setValue(QStringLiteral("MASK"), settings.mask);
    s.setValue(QStringLiteral("DIRECTORY"), settings.directory);
    s.setValue(QStringLiteral("NKF"), settings.shiftJis ? QStringLiteral("1") : QStringLiteral("0"));
    s.endGroup();
    // sync writes at once, so status reports a failed write here, and that failure is thrown with
    // the settings file's path.
    s.sync();
    if (s.status() != QSettings::NoError)
        throw common::FileError("設定を " + s.fileName().toStdString() + " に書き込めません");
}
