#include "textfile.h"

#include <algorithm>
#include <cstring>

#include "common/fileio.h"
#include "common/hugepages.h"
#include "common/sjiscodec.h"

namespace engine {

namespace {
constexpr std::size_t kCheckBytes = 129;
} // namespace

TextVerdict checkTextBytes(std::string_view firstBytes)
{
    const std::size_t n = std::min(firstBytes.size(), kCheckBytes);
    for (std::size_t i = 0; i < n; ++i) {
        const auto c = static_cast<unsigned char>(firstBytes[i]);
        if (c == '<' || c == '\r' || c == '\n')
            return TextVerdict::Text;
        if (c <= 0x08)
            return TextVerdict::NotText;
    }
    return n == kCheckBytes ? TextVerdict::NotText : TextVerdict::EndOfFile;
}

std::string heldByOtherText(std::string_view fileName)
{
    return "誰かがそのファイル" + std::string(fileName) + "を握っていませんか";
}

std::string notTextText(std::string_view fileName)
{
    return std::string(fileName) + "はテキストファイルではないのでは？";
}

namespace {

// Whether the byte before `at` is a lead byte standing where a character
// begins, so that the byte at `at` is its second byte. Any byte outside the
// lead range ends a character, so it is enough to count the lead-range
// bytes right before `at`: an odd count leaves a lead byte without its
// second byte.
bool takenBySecondByte(const unsigned char *begin, const unsigned char *at)
{
    std::size_t run = 0;
    while (at > begin && common::isCp932Lead(at[-1])) {
        --at;
        ++run;
    }
    return (run & 1) != 0;
}

} // namespace

std::string normalizeLineBreaks(std::string_view bytes)
{
    return normalizeLineBreaks(bytes, {});
}

std::string normalizeLineBreaks(std::string_view bytes, const std::function<void(std::size_t)> &consumed)
{
    if (const void *nul = std::memchr(bytes.data(), '\0', bytes.size()))
        bytes = bytes.substr(0, static_cast<std::size_t>(static_cast<const char *>(nul) - bytes.data()));
    const auto *const begin = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *const end = begin + bytes.size();
    std::string out;
    // Room for the worst case (every byte a lone break), so the text is never
    // copied again; pages that are never written cost nothing.
    out.reserve(bytes.size() * 2 + 16);
    common::adviseHugePagesFor(out);
    auto find = [&](const unsigned char *from, unsigned char c) {
        const void *hit = std::memchr(from, c, static_cast<std::size_t>(end - from));
        return hit ? static_cast<const unsigned char *>(hit) : end;
    };
    // Line breaks are found with memchr; the bytes between them are copied
    // in one piece.
    const unsigned char *p = begin;
    const unsigned char *reported = begin;
    constexpr std::size_t kReportEvery = std::size_t(1) << 20;
    const unsigned char *cr = find(begin, '\r');
    const unsigned char *lf = find(begin, '\n');
    while (cr != end || lf != end) {
        const unsigned char *brk = cr < lf ? cr : lf;
        const unsigned char *next;
        if (takenBySecondByte(begin, brk)) {
            next = brk + 1; // the second byte of a character, not a break
            out.append(reinterpret_cast<const char *>(p), static_cast<std::size_t>(next - p));
        } else {
            out.append(reinterpret_cast<const char *>(p), static_cast<std::size_t>(brk - p));
            out += "\r\n";
            next = brk + ((*brk == '\r' && brk + 1 < end && brk[1] == '\n') ? 2 : 1);
        }
        p = next;
        if (consumed && static_cast<std::size_t>(p - reported) >= kReportEvery) {
            reported = p;
            consumed(static_cast<std::size_t>(p - begin));
        }
        if (cr < p)
            cr = find(p, '\r');
        if (lf < p)
            lf = find(p, '\n');
    }
    out.append(reinterpret_cast<const char *>(p), static_cast<std::size_t>(end - p));
    return out;
}

std::string loadTextFile(const std::string &path)
{
    common::ReadLimits limits;
    limits.stopAtNul = true;
    const common::FileBytes file(path, limits);
    return normalizeLineBreaks(file.view());
}

} // namespace engine
