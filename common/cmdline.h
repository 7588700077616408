#pragma once
// Splitting a whole command line into its arguments, the way both programs
// read theirs: arguments are separated by blanks (every character with a
// code from 1 to 32), a stretch in double quotes may hold blanks and its
// quotes are dropped, and the line ends at a NUL.
#include <string>
#include <string_view>
#include <vector>

namespace common {

// The arguments of `commandLine` in order, the program name first. Quoted
// pieces join the characters around them (a"b c"d gives one argument
// ab cd); an empty pair of quotes gives an empty argument; a quote left
// open runs to the end of the line. Bytes from 0x80 up (UTF-8, Shift-JIS)
// are ordinary characters.
std::vector<std::string> splitCommandLine(std::string_view commandLine);

} // namespace common
