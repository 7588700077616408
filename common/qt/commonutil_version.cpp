// TCommonUtil: describing a program file by its version block.
#include <QFile>

#include "common/qt/commonutil.h"
#include "common/version/versioninfo.h"

void TCommonUtil::GetFixedVersion(const QString &FileName, QString &OsText, QString &VersionText,
                                  QString &FlagsText, QString &TypeText)
{
    // QFile::encodeName gives the name in the local 8-bit encoding, the bytes the file system uses
    // for the path.
    const auto fixed = versioninfo::getFixedVersion(QFile::encodeName(FileName).toStdString());
    QString *const outputs[] = {&OsText, &VersionText, &FlagsText, &TypeText};
    // Entry i of the result goes to the i-th output in the order OS, version, flags, type; an
    // output with no entry keeps the value it came with.
    for (std::size_t i = 0; i < fixed.size(); ++i)
        *outputs[i] = QString::fromStdString(fixed[i]);
}

void TCommonUtil::GetVersionInfo(const QString &FileName, QString &OsText, QString &VersionText,
                                 QString &FlagsText, QString &TypeText, QString &Comments, QString &CompanyName,
                                 QString &FileDescription, QString &FileVersion, QString &InternalName,
                                 QString &LegalCopyright, QString &LegalTrademarks, QString &OriginalFilename,
                                 QString &PrivateBuild, QString &ProductName, QString &ProductVersion,
                                 QString &SpecialBuild)
{
    const auto info = versioninfo::getVersionInfo(QFile::encodeName(FileName).toStdString());
    QString *const outputs[] = {&OsText,         &VersionText,     &FlagsText,       &TypeText,
                                &Comments,       &CompanyName,     &FileDescription, &FileVersion,
                                &InternalName,   &LegalCopyright,  &LegalTrademarks, &OriginalFilename,
                                &PrivateBuild,   &ProductName,     &ProductVersion,  &SpecialBuild};
    // Ties the length of this list to versioninfo::kOutputCount, so a change in that count stops
    // the build instead of shifting texts into the wrong outputs.
    static_assert(std::size(outputs) == versioninfo::kOutputCount);
    // A shorter result leaves the later outputs unchanged.
    for (std::size_t i = 0; i < info.size(); ++i)
        *outputs[i] = QString::fromStdString(info[i]);
}
