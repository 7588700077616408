#pragma once
// Describing a program file by its version block: the four texts of the
// fixed part (operating system, version number, release kind, file type)
// and the twelve standard named strings of the first translation. Every
// text is UTF-8; whatever is missing or unreadable gives an empty text, and
// nothing is ever thrown. The file is read anew on each call.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace versioninfo {

// The outputs in their fixed order; the last twelve are also the names of
// the strings that fill them.
enum Output : std::size_t {
    OsText,
    VersionText,
    FlagsText,
    TypeText,
    Comments,
    CompanyName,
    FileDescription,
    FileVersion,
    InternalName,
    LegalCopyright,
    LegalTrademarks,
    OriginalFilename,
    PrivateBuild,
    ProductName,
    ProductVersion,
    SpecialBuild,
};
inline constexpr std::size_t kFixedCount = 4;
inline constexpr std::size_t kOutputCount = 16;
inline constexpr std::array<const char *, kOutputCount> kOutputNames = {
    "OsText",         "VersionText",  "FlagsText",      "TypeText",         "Comments",     "CompanyName",
    "FileDescription", "FileVersion", "InternalName",   "LegalCopyright",   "LegalTrademarks",
    "OriginalFilename", "PrivateBuild", "ProductName", "ProductVersion", "SpecialBuild"};

using FixedVersion = std::array<std::string, kFixedCount>; // OsText .. TypeText
using VersionInfo = std::array<std::string, kOutputCount>; // OsText .. SpecialBuild

// From a program file (one of our ELF executables, or a Windows PE file).
FixedVersion getFixedVersion(const std::string &fileName);
VersionInfo getVersionInfo(const std::string &fileName);

// From the bytes of a version block.
FixedVersion fixedVersionOfBlock(std::string_view block);
VersionInfo versionInfoOfBlock(std::string_view block);

// The words for single fields of the fixed part.
std::string osText(std::uint32_t fileOs);
std::string versionText(std::uint32_t versionMs, std::uint32_t versionLs);
std::string flagsText(std::uint32_t fileFlags);
std::string typeText(std::uint32_t fileType, std::uint32_t fileSubtype);

// The key of the string table of a translation: language and code page as
// four upper-case hexadecimal digits each ("041103A4").
std::string translationKey(std::uint16_t language, std::uint16_t codePage);

} // namespace versioninfo
