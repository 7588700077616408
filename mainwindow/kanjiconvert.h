#pragma once
// The converting load's use of the Kanji code conversion library.
#include <string>
#include <string_view>

namespace kanji {

// Sets the converter's option text; 0 means accepted.
int setOption(const char *options);

// Converts `input` under the options last set into Shift-JIS. The output
// area is sized from the library's bound (never less than input + 500
// bytes) and grown when the library says it needs more; the result is the
// area's NUL-terminated content.
std::string convert(std::string_view input);

// Whether the program was built with the conversion library.
bool available();

} // namespace kanji
