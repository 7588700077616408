#pragma once
// Hand-built version blocks for the tests: every length, type and padding
// can be set by hand, so that blocks with the mistakes of other writers can
// be made.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace testblock {

struct TNode {
    std::u16string key;
    std::uint16_t type = 1;
    std::string value;                       // raw bytes of the value
    std::optional<std::uint16_t> valueLength; // default: bytes, or 16-bit units for type 1
    std::optional<std::uint16_t> length;      // default: the node's real length
    std::vector<TNode> children;
};

inline void put16(std::string &s, std::uint32_t v)
{
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}

inline void put32(std::string &s, std::uint32_t v)
{
    put16(s, v & 0xFFFF);
    put16(s, v >> 16);
}

inline void pad(std::string &s)
{
    while (s.size() % 4)
        s += '\0';
}

// UTF-16LE of `text`, with its NUL.
inline std::string utf16z(std::u16string_view text)
{
    std::string s;
    for (char16_t c : text)
        put16(s, c);
    put16(s, 0);
    return s;
}

// Appends `n` to `out`; padding is counted from the start of `out`.
inline void write(std::string &out, const TNode &n)
{
    pad(out);
    const std::size_t at = out.size();
    put16(out, 0);
    const std::size_t units = n.type == 1 ? n.value.size() / 2 : n.value.size();
    put16(out, n.valueLength.value_or(static_cast<std::uint16_t>(units)));
    put16(out, n.type);
    out += utf16z(n.key);
    pad(out);
    out += n.value;
    for (const TNode &c : n.children)
        write(out, c);
    const std::size_t length = n.length.value_or(static_cast<std::uint16_t>(out.size() - at));
    out[at] = static_cast<char>(length & 0xFF);
    out[at + 1] = static_cast<char>(length >> 8);
}

inline std::string build(const TNode &root)
{
    std::string out;
    write(out, root);
    return out;
}

// VS_FIXEDFILEINFO with the fields the reader uses.
inline std::string fixedPart(std::uint32_t versionMs, std::uint32_t versionLs, std::uint32_t flags = 0,
                             std::uint32_t os = 4, std::uint32_t type = 1, std::uint32_t subtype = 0)
{
    std::string s;
    for (std::uint32_t v : {0xFEEF04BDu, 0x10000u, versionMs, versionLs, versionMs, versionLs, 0x3Fu, flags, os,
                            type, subtype, 0u, 0u})
        put32(s, v);
    return s;
}

inline TNode str(std::u16string name, std::u16string value)
{
    return TNode{std::move(name), 1, utf16z(value), std::nullopt, std::nullopt, {}};
}

inline TNode table(std::u16string key, std::vector<TNode> strings)
{
    return TNode{std::move(key), 1, {}, std::nullopt, std::nullopt, std::move(strings)};
}

inline TNode stringFileInfo(std::vector<TNode> tables)
{
    return TNode{u"StringFileInfo", 1, {}, std::nullopt, std::nullopt, std::move(tables)};
}

inline TNode varFileInfo(std::vector<std::uint32_t> translations)
{
    std::string list;
    for (std::uint32_t t : translations)
        put32(list, t);
    TNode var{u"Translation", 0, list, std::nullopt, std::nullopt, {}};
    return TNode{u"VarFileInfo", 1, {}, std::nullopt, std::nullopt, {var}};
}

inline TNode root(std::string fixed, std::vector<TNode> children)
{
    return TNode{u"VS_VERSION_INFO", 0, std::move(fixed), std::nullopt, std::nullopt, std::move(children)};
}

} // namespace testblock
