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

enum ByteClass : unsigned char { kPlain, kLead, kCr, kLf };

constexpr std::array<unsigned char, 256> makeClasses()
{
    std::array<unsigned char, 256> t{};
    for (int b = 0; b < 256; ++b)
        t[b] = b == '\r' ? kCr : b == '\n' ? kLf : isLeadByte(static_cast<unsigned char>(b)) ? kLead : kPlain;
    return t;
}
constexpr auto kClasses = makeClasses();

} // namespace

std::string normalizeLineBreaks(std::string_view bytes)
{
    if (const void *nul = std::memchr(bytes.data(), '\0', bytes.size()))
        bytes = bytes.substr(0, static_cast<std::size_t>(static_cast<const char *>(nul) - bytes.data()));
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *const end = p + bytes.size();
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 64 + 16);
    while (p < end) {
        // Bytes that stay as they are, copied in runs.
        const unsigned char *q = p;
        while (q < end && kClasses[*q] == kPlain)
            ++q;
        if (q == end) {
            out.append(reinterpret_cast<const char *>(p), static_cast<std::size_t>(q - p));
            break;
        }
        switch (kClasses[*q]) {
        case kLead: // a lead byte and the byte after it are one character
            q += (q + 1 < end) ? 2 : 1;
            out.append(reinterpret_cast<const char *>(p), static_cast<std::size_t>(q - p));
            break;
        case kCr:
            out.append(reinterpret_cast<const char *>(p), static_cast<std::size_t>(q - p));
            out += "\r\n";
            q += (q + 1 < end && q[1] == '\n') ? 2 : 1;
            break;
        default: // kLf
            out.append(reinterpret_cast<const char *>(p), static_cast<std::size_t>(q - p));
            out += "\r\n";
            ++q;
            break;
        }
        p = q;
    }
    return out;
}

std::string loadTextFile(const std::string &path)
{
    const common::FileBytes file(path);
    return normalizeLineBreaks(file.view());
}

} // namespace engine
