#include "sjiscodec.h"

#include <cerrno>
#include <iconv.h>
#include <stdexcept>

namespace common {

namespace {

class Converter {
public:
    Converter(const char *to, const char *from) : cd_(::iconv_open(to, from))
    {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
    }
    ~Converter() { ::iconv_close(cd_); }
    Converter(const Converter &) = delete;
    Converter &operator=(const Converter &) = delete;

    // `invalidWidth(in, left)`: how many input bytes a bad sequence takes.
    template <class Skip>
    std::string run(std::string_view in, std::string_view replacement, Skip invalidWidth)
    {
        ::iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        std::string out;
        out.resize(in.size() * 3 / 2 + 16);
        char *src = const_cast<char *>(in.data());
        std::size_t srcLeft = in.size();
        std::size_t used = 0;
        while (srcLeft > 0) {
            char *dst = out.data() + used;
            std::size_t dstLeft = out.size() - used;
            const std::size_t r = ::iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
            used = out.size() - dstLeft;
            if (r != static_cast<std::size_t>(-1))
                break;
            if (errno == E2BIG) {
                out.resize(out.size() * 2);
                continue;
            }
            // EILSEQ or EINVAL (a sequence cut short at the end).
            if (out.size() - used < replacement.size())
                out.resize(out.size() * 2 + replacement.size());
            out.replace(used, replacement.size(), replacement);
            used += replacement.size();
            const std::size_t skip = std::min(srcLeft, invalidWidth(src, srcLeft));
            src += skip;
            srcLeft -= skip;
            ::iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        }
        out.resize(used);
        return out;
    }

private:
    iconv_t cd_;
};

std::size_t utf8BadWidth(const char *p, std::size_t left)
{
    // Skip one lead byte and any continuation bytes that follow it.
    std::size_t n = 1;
    while (n < left && n < 4 && (static_cast<unsigned char>(p[n]) & 0xC0) == 0x80)
        ++n;
    return n;
}

} // namespace

std::string sjisToUtf8(std::string_view sjis)
{
    thread_local Converter c("UTF-8", "CP932");
    return c.run(sjis, "\xEF\xBF\xBD", [](const char *p, std::size_t left) -> std::size_t {
        // A lead byte with an unusable second byte: drop the lead only, so
        // that an ASCII byte after it survives.
        (void)p;
        (void)left;
        return 1;
    });
}

std::string utf8ToSjis(std::string_view utf8)
{
    thread_local Converter c("CP932", "UTF-8");
    return c.run(utf8, "\x81\xAC", utf8BadWidth); // 〓 (geta mark)
}

} // namespace common
