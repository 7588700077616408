#pragma once
// Byte-string helpers shared by the engines: line splitting by reference and
// ASCII upper-casing.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One line of a text, as an offset and a length into that text (no copy).
struct LineRef {
    std::uint64_t offset = 0;
    std::uint32_t length = 0;
    std::string_view in(std::string_view text) const { return text.substr(offset, length); }
};

// The lines as views into `text` (valid while the text lives).
inline std::vector<std::string_view> lineViews(std::string_view text, const std::vector<LineRef> &lines)
{
    std::vector<std::string_view> out;
    out.reserve(lines.size());
    for (const LineRef &l : lines)
        out.push_back(l.in(text));
    return out;
}

// Splits `text` at CR LF, a lone CR and a lone LF. A break at the very end
// adds no empty line; the text ends at its first NUL byte. Lines longer than
// 4 GiB are split (they cannot be shown anyway).
std::vector<LineRef> splitLines(std::string_view text);

// The same, as copies.
std::vector<std::string> splitLineCopies(std::string_view text);

// Upper-cases the ASCII letters a to z; every other byte stays.
inline char upperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
std::string upperAscii(std::string_view text);

// Joins lines, each followed by CR LF (the last one too).
template <class Range>
std::string joinCrLf(const Range &lines)
{
    std::size_t total = 0;
    for (const auto &l : lines)
        total += std::string_view(l).size() + 2;
    std::string out;
    out.reserve(total);
    for (const auto &l : lines) {
        out += std::string_view(l);
        out += "\r\n";
    }
    return out;
}

} // namespace engine
