#pragma once
// Building a version block from a program's version description, a small
// UTF-8 text of "NAME = value" lines:
//
//   # comment
//   FILEVERSION = 1.2.0.49          four numbers 0..65535
//   PRODUCTVERSION = 1.2.0.49       (default: FILEVERSION)
//   FILEFLAGSMASK = 0x3F            numbers in decimal or 0x-hexadecimal
//   FILEFLAGS = 0
//   FILEOS = 4
//   FILETYPE = 1
//   FILESUBTYPE = 0
//   TRANSLATION = 0x0411 932        language, code page; repeat for more
//
//   [041103A4]                      a string table under this key
//   Comments = ...                  its strings, in order; the value is the
//   InternalName =                  rest of the line, blanks around it cut
//
// The block written has the root VS_VERSION_INFO with the fixed part, then
// StringFileInfo with the tables (when there are any), then VarFileInfo
// with Translation (when there is one).
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace versioninfo {

struct VersionDescription {
    std::uint16_t fileVersion[4] = {0, 0, 0, 0};
    std::uint16_t productVersion[4] = {0, 0, 0, 0};
    std::uint32_t fileFlagsMask = 0x3F;
    std::uint32_t fileFlags = 0;
    std::uint32_t fileOs = 4;
    std::uint32_t fileType = 1;
    std::uint32_t fileSubtype = 0;
    std::vector<std::pair<std::uint16_t, std::uint16_t>> translations; // language, code page
    struct Table {
        std::string key;
        std::vector<std::pair<std::string, std::string>> strings; // name, value (UTF-8)
    };
    std::vector<Table> tables;
};

// A description that cannot be read: the message names the line.
class DescriptionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

VersionDescription parseVersionDescription(std::string_view text);
// Throws DescriptionError when the block would not fit its 16-bit lengths.
std::string buildVersionBlock(const VersionDescription &description);

} // namespace versioninfo
