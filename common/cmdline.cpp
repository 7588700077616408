/*
 * Splits a command line into arguments in one pass: blanks between arguments are skipped, then
 * characters are gathered until an unquoted blank, each double quote toggling the quoted state and
 * being dropped.
 */
#include "cmdline.h"

namespace common {

namespace {
bool isSeparator(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return u >= 1 && u <= 32;
}
} // namespace

std::vector<std::string> splitCommandLine(std::string_view commandLine)
{
    if (const auto nul = commandLine.find('\0'); nul != std::string_view::npos)
        commandLine = commandLine.substr(0, nul);
    std::vector<std::string> args;
    std::size_t i = 0;
    const std::size_t n = commandLine.size();
    for (;;) {
        while (i < n && isSeparator(commandLine[i]))
            ++i;
        if (i >= n)
            break;
        std::string arg;
        bool quoted = false;
        // A quote is no blank, so "" alone still enters this loop and pushes an empty argument.
        for (; i < n && (quoted || !isSeparator(commandLine[i])); ++i) {
            if (commandLine[i] == '"')
                quoted = !quoted;
            else
                arg += commandLine[i];
        }
        args.push_back(std::move(arg));
    }
    return args;
}

} // namespace common
