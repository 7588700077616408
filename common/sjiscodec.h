#pragma once
// CP932 (Japanese Windows Shift-JIS) <-> UTF-8, for showing Shift-JIS bytes
// in widgets and on UTF-8 terminals. Bytes that are no valid character
// become U+FFFD (to UTF-8) or "?" / the CP932 geta mark (to CP932); the
// rest of the text is always kept.
#include <string>
#include <string_view>

namespace common {

std::string sjisToUtf8(std::string_view sjis);
std::string utf8ToSjis(std::string_view utf8);

} // namespace common
