#include "textfile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "common/fileio.h"
#include "common/hugepages.h"

namespace engine {

namespace {
constexpr std::size_t kCheckBytes = 129;

constexpr bool isLeadByte(unsigned char c)
{
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}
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

TextCheck checkTextFile(const std::string &path)
{
    TextCheck r;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        r.verdict = TextVerdict::CannotOpen;
        r.errorNumber = errno;
        return r;
    }
    char buf[kCheckBytes];
    std::size_t got = 0;
    // Read until a decision or 129 bytes; short reads are read on.
    for (;;) {
        const ssize_t k = ::read(fd, buf + got, kCheckBytes - got);
        if (k < 0) {
            if (errno == EINTR)
                continue;
            r.verdict = errno == EISDIR ? TextVerdict::CannotOpen : TextVerdict::ReadError;
            r.errorNumber = errno;
            ::close(fd);
            return r;
        }
        const TextVerdict v = checkTextBytes(std::string_view(buf, got + static_cast<std::size_t>(k)));
        got += static_cast<std::size_t>(k);
        if (v != TextVerdict::EndOfFile || k == 0 || got == kCheckBytes) {
            r.verdict = v;
            break;
        }
    }
    ::close(fd);
    return r;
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
    while (at > begin && isLeadByte(at[-1])) {
        --at;
        ++run;
    }
    return (run & 1) != 0;
}

} // namespace

std::string normalizeLineBreaks(std::string_view bytes)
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
    const common::FileBytes file(path);
    return normalizeLineBreaks(file.view());
}

} // namespace engine
