#pragma once
// The version block of a program file (the Windows VS_VERSIONINFO tree):
// reading it by path, and the texts that describe a program file by it.
//
// A block is a tree of nodes, each laid out as
//   wLength (16 bits)       bytes of the node, its children included
//   wValueLength (16 bits)  size of the value: bytes for a binary value,
//                           16-bit characters for a text value
//   wType (16 bits)         0 binary value, 1 text value
//   szKey                   UTF-16LE, NUL-terminated
//   padding to 32 bits, value, padding to 32 bits, children.
// The padding is counted from the start of the block, wherever the block
// lies in memory or in a file. The reader never trusts a length: every node
// is clamped to its parent and to the data, and whatever cannot be read is
// simply not there.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace versioninfo {

// One node of a block, as offsets into the block.
struct Node {
    std::size_t begin = 0;         // first byte of the node
    std::size_t end = 0;           // one past its last byte, clamped to the parent
    std::uint16_t valueLength = 0; // wValueLength as stored
    std::uint16_t type = 0;        // wType as stored
    std::u16string key;
    std::size_t valueBegin = 0;    // first byte of the value (aligned)
    std::size_t childrenBegin = 0; // first child (aligned); == end when none

    bool operator==(const Node &) const = default;
};

class VersionBlock {
public:
    // Takes a copy of the block's bytes; a root wLength shorter than the
    // data cuts the data, a longer one is clamped to it.
    explicit VersionBlock(std::string_view bytes);

    const std::string &bytes() const { return data_; }

    // The node a path names, like VerQueryValue: components separated by
    // backslashes, empty ones skipped, so "\\" (or "") is the root. Keys
    // match regardless of the case of ASCII letters; where several children
    // carry the same key, each is searched in turn.
    std::optional<Node> query(std::string_view path) const;

    // The children of a node, in order; reading stops at the first child
    // that cannot be read.
    std::vector<Node> children(const Node &node) const;

    // The value of a node taken as bytes (wValueLength counts bytes), or as
    // text (wValueLength counts 16-bit characters, the text ends at its
    // first NUL and is given as UTF-8). Both are clamped to the node.
    std::string_view binaryValue(const Node &node) const;
    std::string textValue(const Node &node) const;

private:
    std::optional<Node> readNode(std::size_t at, std::size_t limit, bool root) const;
    std::optional<Node> find(const Node &from, const std::vector<std::u16string> &keys, std::size_t index,
                             int depth) const;

    std::string data_;
};

// UTF-16LE bytes (an odd last byte is ignored) up to the first NUL
// character, as UTF-8; unpaired surrogates become U+FFFD.
std::string utf16leToUtf8(std::string_view bytes);
// UTF-8 as UTF-16; throws std::invalid_argument on malformed UTF-8.
std::u16string utf8ToUtf16(std::string_view utf8);

} // namespace versioninfo
