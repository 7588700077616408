#include "textfile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "common/fileio.h"

namespace engine {

namespace {
constexpr std::size_t kCheckBytes = 129;

bool isLeadByte(unsigned char c)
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

std::string normalizeLineBreaks(std::string_view bytes)
{
    if (const void *nul = std::memchr(bytes.data(), '\0', bytes.size()))
        bytes = bytes.substr(0, static_cast<const char *>(nul) - bytes.data());
    std::string out;
    out.resize(bytes.size() + bytes.size() / 8 + 16);
    char *o = out.data();
    char *oEnd = o + out.size();
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *end = p + bytes.size();
    while (p < end) {
        if (oEnd - o < 4) {
            const std::size_t used = static_cast<std::size_t>(o - out.data());
            out.resize(out.size() + (static_cast<std::size_t>(end - p) + 8) * 2);
            o = out.data() + used;
            oEnd = out.data() + out.size();
        }
        const unsigned char c = *p;
        if (c == '\r') {
            *o++ = '\r';
            *o++ = '\n';
            p += (p + 1 < end && p[1] == '\n') ? 2 : 1;
        } else if (c == '\n') {
            *o++ = '\r';
            *o++ = '\n';
            ++p;
        } else if (isLeadByte(c) && p + 1 < end) {
            *o++ = static_cast<char>(c);
            *o++ = static_cast<char>(p[1]);
            p += 2;
        } else {
            *o++ = static_cast<char>(c);
            ++p;
        }
    }
    out.resize(static_cast<std::size_t>(o - out.data()));
    return out;
}

std::string loadTextFile(const std::string &path)
{
    return normalizeLineBreaks(common::readWholeFile(path));
}

} // namespace engine
