/*
 * Reads a version block from a private copy of its bytes. readNode decodes one node's header, key
 * and value offsets; children walks the nodes after a node's value; find descends them by key.
 * query turns a backslash path into a node, and binaryValue or textValue then cut that node's
 * value out of the same bytes. Every offset counts from the block's first byte, and every length
 * is clamped to its enclosing node and to the data, so a broken block yields fewer nodes rather
 * than reads past the end.
 */
#include "versionblock.h"

#include <algorithm>
#include <stdexcept>

#include "common/sjiscodec.h"

namespace versioninfo {

namespace {

constexpr std::size_t kHeaderSize = 6; // wLength, wValueLength, wType
// Bounds the recursion in find, so nesting in the data cannot nest calls without limit.
constexpr int kMaxDepth = 16;          // a block is four levels deep; more is garbage

// Little-endian 16-bit read; the caller must make sure the bytes at `at` and `at + 1` both exist.
std::uint16_t u16At(std::string_view d, std::size_t at)
{
    return static_cast<std::uint16_t>(static_cast<unsigned char>(d[at]) |
                                      (static_cast<unsigned char>(d[at + 1]) << 8));
}

// Rounds up to a multiple of four, e.g. 13 to 16 and 16 to itself; since offsets count from the
// block start, this aligns relative to the block.
std::size_t align4(std::size_t offset) { return (offset + 3) & ~static_cast<std::size_t>(3); }

char16_t asciiUpper(char16_t c) { return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c; }

// Only a to z fold, so non-ASCII characters must match exactly; keys of different lengths never
// match.
bool sameKey(const std::u16string &a, const std::u16string &b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](char16_t x, char16_t y) { return asciiUpper(x) == asciiUpper(y); });
}


} // namespace

std::string utf16leToUtf8(std::string_view bytes)
{
    std::string out;
    const std::size_t units = bytes.size() / 2;
    for (std::size_t i = 0; i < units; ++i) {
        const char16_t c = u16At(bytes, 2 * i);
        if (c == 0)
            break;
        // A high surrogate followed by a low one combines, e.g. D83D DE00 gives 0x10000 + (0x3D <<
        // 10) + 0x200 = 0x1F600; a high surrogate in the last unit or before a non-low unit falls
        // through to U+FFFD.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units) {
            const char16_t low = u16At(bytes, 2 * (i + 1));
            if (low >= 0xDC00 && low <= 0xDFFF) {
                common::appendUtf8(out, 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (low - 0xDC00));
                ++i;
                continue;
            }
        }
        common::appendUtf8(out, (c >= 0xD800 && c <= 0xDFFF) ? char32_t{0xFFFD} : char32_t{c});
    }
    return out;
}

std::u16string utf8ToUtf16(std::string_view s)
{
    std::u16string out;
    std::size_t i = 0;
    auto bad = [] { throw std::invalid_argument("malformed UTF-8"); };
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        int more = 0;
        char32_t c = 0;
        if (b < 0x80) {
            c = b;
        } else if ((b & 0xE0) == 0xC0) {
            c = b & 0x1F;
            more = 1;
        } else if ((b & 0xF0) == 0xE0) {
            c = b & 0x0F;
            more = 2;
        } else if ((b & 0xF8) == 0xF0) {
            c = b & 0x07;
            more = 3;
        } else {
            bad();
        }
        // i is below the size here, so this cannot wrap; it fails when fewer than `more`
        // continuation bytes remain.
        if (s.size() - i <= static_cast<std::size_t>(more))
            bad(); // cut short
        for (int k = 1; k <= more; ++k) {
            const auto t = static_cast<unsigned char>(s[i + k]);
            if ((t & 0xC0) != 0x80)
                bad();
            c = (c << 6) | (t & 0x3F);
        }
        // Smallest value each sequence length may carry, so overlong forms such as C0 80 are
        // rejected, as are surrogates and values past U+10FFFF.
        static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        if (c < kMin[more] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            bad();
        if (c >= 0x10000) {
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
        i += 1 + more;
    }
    return out;
}

VersionBlock::VersionBlock(std::string_view bytes)
{
    // The root's wLength bounds the whole block; data of fewer than two bytes is kept as is and
    // then fails as a root in readNode.
    if (bytes.size() >= 2)
        bytes = bytes.substr(0, std::min<std::size_t>(bytes.size(), u16At(bytes, 0)));
    data_.assign(bytes);
}

std::optional<Node> VersionBlock::readNode(std::size_t at, std::size_t limit, bool root) const
{
    limit = std::min(limit, data_.size());
    // Testing at > limit first keeps limit - at from wrapping around.
    if (at > limit || limit - at < kHeaderSize)
        return std::nullopt;
    const std::uint16_t length = u16At(data_, at);
    // Rejecting nodes shorter than a header also makes end at least six bytes past begin, so the
    // loop in children always advances.
    if (length < kHeaderSize)
        return std::nullopt;
    Node n;
    n.begin = at;
    n.end = std::min<std::size_t>(at + length, limit);
    n.valueLength = u16At(data_, at + 2);
    n.type = u16At(data_, at + 4);
    std::size_t p = at + kHeaderSize;
    // p only moves after the check against n.end, so the key never runs past the node.
    for (;;) {
        if (n.end - p < 2)
            return std::nullopt; // key without its NUL
        const char16_t c = u16At(data_, p);
        p += 2;
        if (c == 0)
            break;
        n.key += c;
    }
    n.valueBegin = std::min(align4(p), n.end);
    // The root's value is the fixed part, whose length counts bytes whatever
    // wType says; below the root, a text value counts 16-bit characters.
    const std::size_t valueBytes = (n.type == 1 && !root) ? 2u * n.valueLength : n.valueLength;
    // E.g. a root with wValueLength 52 skips 52 bytes, a text child with wValueLength 5 skips 10;
    // both are clamped to the node's end.
    n.childrenBegin = std::min(align4(n.valueBegin + valueBytes), n.end);
    return n;
}

std::vector<Node> VersionBlock::children(const Node &node) const
{
    std::vector<Node> out;
    std::size_t at = node.childrenBegin;
    while (at < node.end) {
        auto child = readNode(at, node.end, false);
        if (!child)
            break;
        // The next sibling starts at this one's aligned end; the first unreadable child ends the
        // list even if readable ones follow.
        at = align4(child->end);
        out.push_back(std::move(*child));
    }
    return out;
}

std::optional<Node> VersionBlock::find(const Node &from, const std::vector<std::u16string> &keys,
                                       std::size_t index, int depth) const
{
    if (index == keys.size())
        return from;
    if (depth >= kMaxDepth)
        return std::nullopt;
    // Depth-first: when a matching child holds no match for the rest of the path, the next child
    // with the same key is tried.
    for (const Node &child : children(from)) {
        if (!sameKey(child.key, keys[index]))
            continue;
        if (auto hit = find(child, keys, index + 1, depth + 1))
            return hit;
    }
    return std::nullopt;
}

std::optional<Node> VersionBlock::query(std::string_view path) const
{
    const auto root = readNode(0, data_.size(), true);
    if (!root)
        return std::nullopt;
    std::vector<std::u16string> keys;
    // E.g. "\\VarFileInfo\\Translation" gives the keys VarFileInfo and Translation; a part that is
    // not valid UTF-8 fails the whole query.
    while (!path.empty()) {
        const std::size_t cut = path.find('\\');
        const std::string_view part = path.substr(0, cut);
        if (!part.empty()) {
            try {
                keys.push_back(utf8ToUtf16(part));
            } catch (const std::invalid_argument &) {
                return std::nullopt;
            }
        }
        if (cut == std::string_view::npos)
            break;
        path.remove_prefix(cut + 1);
    }
    return find(*root, keys, 0, 0);
}

std::string_view VersionBlock::binaryValue(const Node &node) const
{
    // valueBegin never lies past end, so the difference cannot wrap.
    const std::size_t size = std::min<std::size_t>(node.valueLength, node.end - node.valueBegin);
    return std::string_view(data_).substr(node.valueBegin, size);
}

std::string VersionBlock::textValue(const Node &node) const
{
    // Takes twice wValueLength bytes, clamped to the node; decoding stops early at the first NUL.
    const std::size_t size = std::min<std::size_t>(2u * node.valueLength, node.end - node.valueBegin);
    return utf16leToUtf8(std::string_view(data_).substr(node.valueBegin, size));
}

} // namespace versioninfo
