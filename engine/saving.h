#pragma once
// The structured source: the indented lines with trailing blanks trimmed,
// the content of SCRIPT and PRE regions written as it stood in the page.
#include <string>
#include <vector>

#include "indented.h"

namespace engine {

// Writes the lines of the indented-lines view (the non-empty lines of
// `text`), each followed by CR LF, to `sink`:
// - a line that begins inside a region: its content alone, without the
//   blanks the pass put in front, trailing blanks trimmed;
// - a line that begins with the tag opening a region, or with the closing
//   tag at the start of a source line: as it stands;
// - any other line: trimmed (a line of blanks alone becomes empty).
// No line is cut.
void writeStructuredSource(const IndentedText &text, const OutputSink &sink);

// The same, whole, and as separate lines (tests).
std::string structuredSource(const IndentedText &text);
std::vector<std::string> structuredSourceLines(const IndentedText &text);

} // namespace engine
