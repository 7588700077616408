#pragma once
// TCommonUtil: the stateless helper component that both programs place on
// their window as CommonUtil1 (starting a program and waiting for it,
// describing a program file by its version block). Substrings by byte
// position are common::CopyText (common/copytext.h), which the engines call
// directly.
#include <QObject>
#include <QString>

class TCommonUtil : public QObject {
    Q_OBJECT
public:
    explicit TCommonUtil(QObject *owner = nullptr) : QObject(owner) {}

    // Starts the program named first on the command line and returns when
    // it has ended, keeping the calling window's events handled meanwhile.
    // Returns at once when nothing can be started. (commonutil_process.cpp)
    void RunAndWait(const QString &CommandLine);

    // The fixed part of a program file's version block. (commonutil_version.cpp)
    void GetFixedVersion(const QString &FileName, QString &OsText, QString &VersionText, QString &FlagsText,
                         QString &TypeText);
    // The fixed part and the twelve named strings of the first translation.
    void GetVersionInfo(const QString &FileName, QString &OsText, QString &VersionText, QString &FlagsText,
                        QString &TypeText, QString &Comments, QString &CompanyName, QString &FileDescription,
                        QString &FileVersion, QString &InternalName, QString &LegalCopyright,
                        QString &LegalTrademarks, QString &OriginalFilename, QString &PrivateBuild,
                        QString &ProductName, QString &ProductVersion, QString &SpecialBuild);
};
