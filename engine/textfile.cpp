#include "textfile.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "common/fileio.h"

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

enum ByteClass : unsigned char { kPlain, kLead, kCr, kLf, kNul };

constexpr std::array<unsigned char, 256> makeClasses()
{
    std::array<unsigned char, 256> t{};
    for (int b = 0; b < 256; ++b)
        t[b] = b == 0 ? kNul : b == '\r' ? kCr : b == '\n' ? kLf : isLeadByte(static_cast<unsigned char>(b)) ? kLead : kPlain;
    return t;
}
constexpr auto kClasses = makeClasses();

} // namespace

std::string normalizeLineBreaks(std::string_view bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *const end = p + bytes.size();
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 64 + 16);
    auto copy = [&](const unsigned char *from, const unsigned char *to) {
        out.append(reinterpret_cast<const char *>(from), static_cast<std::size_t>(to - from));
    };
    while (p < end) {
        // A run of bytes that stay as they are; a lead byte takes the byte
        // after it along (even a line break), so a second byte is never a break.
        const unsigned char *q = p;
        unsigned char c = kPlain;
        while (q < end) {
            c = kClasses[*q];
            if (c == kPlain)
                ++q;
            else if (c == kLead && q + 1 < end && q[1] != 0)
                q += 2;
            else
                break;
        }
        copy(p, q);
        if (q == end)
            break;
        switch (c) {
        case kLead: // the last byte of the text, or one before a NUL
            copy(q, q + 1);
            p = q + 1;
            break;
        case kCr:
            out += "\r\n";
            p = q + ((q + 1 < end && q[1] == '\n') ? 2 : 1);
            break;
        case kLf:
            out += "\r\n";
            p = q + 1;
            break;
        default: // NUL: the text ends here
            return out;
        }
    }
    return out;
}

std::string loadTextFile(const std::string &path)
{
    const common::FileBytes file(path);
    return normalizeLineBreaks(file.view());
}

} // namespace engine
