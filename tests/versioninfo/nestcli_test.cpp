// nestcli version-info: sixteen Name=value lines in order.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include "common/sjiscodec.h"

namespace {

// Everything the command printed, with stdout and stderr merged, plus its exit code; status stays
// -1 when popen fails or the process did not exit normally.
struct CliRun {
    std::string out;
    int status = -1;
};

CliRun nestcli(const std::string &args)
{
    CliRun r;
    // 2>&1 folds error messages into out, which the missing-file case compares.
    FILE *p = popen((std::string(NESTCLI_PATH) + " " + args + " 2>&1").c_str(), "r");
    if (!p)
        return r;
    std::array<char, 4096> buf;
    std::size_t n;
    // Reads in 4096-byte chunks until fread returns 0 at end of output; appending exactly n bytes
    // keeps any NUL bytes in the output.
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0)
        r.out.append(buf.data(), n);
    const int status = pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

const std::string kFixtures = VERSIONINFO_FIXTURES;

} // namespace

TEST(NestcliVersionInfo, SixteenLinesInOrder)
{
    // One Name=value line per output in a fixed order, each printed even when its value is empty.
    const CliRun r = nestcli("version-info --utf8 " + kFixtures + "/multi_translation.exe");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "OsText= Win32 WinNT\n"
                     "VersionText=2.10.65535.0\n"
                     "FlagsText=正規版\n"
                     "TypeText=DLL\n"
                     "Comments=English table\n"
                     "CompanyName=\n"
                     "FileDescription=English description\n"
                     "FileVersion=\n"
                     "InternalName=\n"
                     "LegalCopyright=\n"
                     "LegalTrademarks=Multi(TM)\n"
                     "OriginalFilename=\n"
                     "PrivateBuild=built by hand\n"
                     "ProductName=Multi\n"
                     "ProductVersion=\n"
                     "SpecialBuild=with two tables\n");
}

TEST(NestcliVersionInfo, ShiftJisByDefaultEmptyWhenMissing)
{
    // Without --utf8 the text comes as Shift-JIS bytes, like the other commands.
    const CliRun own = nestcli("version-info " NESTCLI_PATH);
    EXPECT_EQ(own.status, 0);
    const std::string utf8 = common::sjisToUtf8(own.out);
    EXPECT_NE(utf8.find("\nTypeText=アプリケーション\n"), std::string::npos) << utf8;
    EXPECT_NE(utf8.find("\nLegalCopyright=Copyright (C) ORIVANT\n"), std::string::npos) << utf8;

    // A file without a block still exits 0 and prints all sixteen names with empty values.
    const CliRun none = nestcli("version-info " + kFixtures + "/no_version.exe");
    EXPECT_EQ(none.status, 0);
    EXPECT_EQ(none.out, "OsText=\nVersionText=\nFlagsText=\nTypeText=\nComments=\nCompanyName=\n"
                        "FileDescription=\nFileVersion=\nInternalName=\nLegalCopyright=\nLegalTrademarks=\n"
                        "OriginalFilename=\nPrivateBuild=\nProductName=\nProductVersion=\nSpecialBuild=\n");

    const CliRun missing = nestcli("version-info --utf8 " + kFixtures + "/missing.exe");
    // A file that cannot be opened is the one case here with status 2 and a message on the merged
    // output.
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.out, "nestcli: ファイル " + kFixtures + "/missing.exe は開けません\n");
}
