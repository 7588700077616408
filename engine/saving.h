#pragma once
// The structured source: the indented lines with trailing blanks trimmed and
// the content of SCRIPT and PRE elements given back its own line starts.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Transforms the lines of the indented-lines view into the lines to save.
std::vector<std::string> structuredSourceLines(const std::vector<std::string_view> &viewLines);

// The file's bytes: every line followed by CR LF.
std::string structuredSource(const std::vector<std::string_view> &viewLines);

} // namespace engine
