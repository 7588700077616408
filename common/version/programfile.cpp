/*
 * Finds a program file's version block, either in an ELF section named kVersionSection or in a PE
 * file's RT_VERSION resource, through a ByteSource that reads byte ranges by offset.
 * readVersionBlock tries ELF first and then PE. Each parser reads only the headers and tables it
 * needs, and any read the source refuses or any field out of range gives an empty result. Both
 * parsers pass the bytes they find to cutToRoot, which trims them to the root node's own length.
 * MemorySource serves a buffer already in memory, and FileSource seeks an ifstream on each read.
 */
#include "programfile.h"

#include <algorithm>
#include <fstream>
#include <limits>

namespace versioninfo {

namespace {

// A block's root length is 16 bits, so no block is longer than this.
constexpr std::uint64_t kMaxBlock = 0xFFFF;

class MemorySource : public ByteSource {
public:
    // Only a view is kept, so the caller's bytes must outlive the source.
    explicit MemorySource(std::string_view bytes) : bytes_(bytes) {}
    std::uint64_t size() const override { return bytes_.size(); }
    std::optional<std::string> read(std::uint64_t offset, std::uint64_t count) const override
    {
        // Written as count > size - offset so that offset + count cannot overflow.
        if (offset > bytes_.size() || count > bytes_.size() - offset)
            return std::nullopt;
        return std::string(bytes_.substr(offset, count));
    }

private:
    std::string_view bytes_;
};

class FileSource : public ByteSource {
public:
    // size_ stays 0 when the file does not open or tellg fails, so any nonempty read then fails.
    explicit FileSource(const std::string &path) : in_(path, std::ios::binary)
    {
        if (!in_)
            return;
        in_.seekg(0, std::ios::end);
        const auto end = in_.tellg();
        if (end > 0)
            size_ = static_cast<std::uint64_t>(end);
    }
    bool good() const { return static_cast<bool>(in_); }
    std::uint64_t size() const override { return size_; }
    std::optional<std::string> read(std::uint64_t offset, std::uint64_t count) const override
    {
        if (offset > size_ || count > size_ - offset)
            return std::nullopt;
        std::string out(static_cast<std::size_t>(count), '\0');
        // Clears the failure or end-of-file state left by an earlier read, without which seekg
        // would do nothing.
        in_.clear();
        in_.seekg(static_cast<std::streamoff>(offset));
        // A short read, from a file that shrank after opening, gives nothing.
        if (!in_.read(out.data(), static_cast<std::streamsize>(count)))
            return std::nullopt;
        return out;
    }

private:
    // Mutable because read is const in the interface but moves the stream position.
    mutable std::ifstream in_;
    std::uint64_t size_ = 0;
};

// Little- or big-endian unsigned fields of a buffer; the caller checks bounds.
struct Fields {
    std::string_view d;
    bool bigEndian = false;
    std::uint64_t get(std::size_t at, int bytes) const
    {
        std::uint64_t v = 0;
        for (int i = 0; i < bytes; ++i) {
            // For bytes 34 12, little-endian reads d[1] first and then d[0], which gives 0x1234.
            const int k = bigEndian ? i : bytes - 1 - i;
            v = (v << 8) | static_cast<unsigned char>(d[at + static_cast<std::size_t>(k)]);
        }
        return v;
    }
    std::uint16_t u16(std::size_t at) const { return static_cast<std::uint16_t>(get(at, 2)); }
    std::uint32_t u32(std::size_t at) const { return static_cast<std::uint32_t>(get(at, 4)); }
    std::uint64_t u64(std::size_t at) const { return get(at, 8); }
};

// The first 16 bits (little-endian) are the block's own length, and the bytes after it are
// dropped: a 200-byte read whose field says 0x5C comes back as 92 bytes. A length larger than what
// was read leaves the block as it is.
std::optional<std::string> cutToRoot(std::string block)
{
    // Shorter than a node's header (wLength, wValueLength, wType): no block.
    if (block.size() < 6)
        return std::nullopt;
    const std::size_t length = Fields{block}.u16(0);
    if (length < 6)
        return std::nullopt;
    block.resize(std::min(block.size(), length));
    return block;
}

// ---- ELF: the section kVersionSection ------------------------------------

std::optional<std::string> fromElf(const ByteSource &file)
{
    // e_ident: the magic, then the class at byte 4 (1 for 32-bit, 2 for 64-bit) and the data
    // encoding at byte 5 (1 for little-endian, 2 for big-endian).
    const auto ident = file.read(0, 16);
    if (!ident || ident->compare(0, 4, "\x7f" "ELF") != 0)
        return std::nullopt;
    const int elfClass = (*ident)[4];
    const int encoding = (*ident)[5];
    if ((elfClass != 1 && elfClass != 2) || (encoding != 1 && encoding != 2))
        return std::nullopt;
    const bool wide = elfClass == 2;
    const bool big = encoding == 2;

    // 52 and 64 bytes are the ELF header sizes of the two classes.
    const auto header = file.read(0, wide ? 64 : 52);
    if (!header)
        return std::nullopt;
    const Fields h{*header, big};
    const std::uint64_t shoff = wide ? h.u64(0x28) : h.u32(0x20);
    const std::uint16_t shentsize = h.u16(wide ? 0x3A : 0x2E);
    std::uint64_t shnum = h.u16(wide ? 0x3C : 0x30);
    std::uint32_t shstrndx = h.u16(wide ? 0x3E : 0x32);
    const std::size_t minEntry = wide ? 64 : 40;
    // An entry shorter than the fields read below would make section() read past it into the next
    // one.
    if (shoff == 0 || shentsize < minEntry)
        return std::nullopt;

    struct Section {
        std::uint32_t name, type, link;
        std::uint64_t offset, size;
    };
    auto section = [&](std::uint64_t index) -> std::optional<Section> {
        // Keeps shoff + index * shentsize within 64 bits.
        if (index > (std::numeric_limits<std::uint64_t>::max() - shoff) / shentsize)
            return std::nullopt;
        const auto raw = file.read(shoff + index * shentsize, minEntry);
        if (!raw)
            return std::nullopt;
        const Fields s{*raw, big};
        if (wide)
            return Section{s.u32(0), s.u32(4), s.u32(0x28), s.u64(0x18), s.u64(0x20)};
        // 32-bit layout: name at 0, type at 4, offset at 0x10, size at 0x14, link at 0x18.
        return Section{s.u32(0), s.u32(4), s.u32(0x18), s.u32(0x10), s.u32(0x14)};
    };

    // Many sections: the real count and string-table index sit in section 0.
    if (shnum == 0 || shstrndx == 0xFFFF) {
        const auto first = section(0);
        if (!first)
            return std::nullopt;
        // A count of 0 means the real count is section 0's size; an index of 0xFFFF means the real
        // index is section 0's link.
        if (shnum == 0)
            shnum = first->size;
        if (shstrndx == 0xFFFF)
            shstrndx = first->link;
    }
    if (shstrndx >= shnum)
        return std::nullopt;
    const auto strtab = section(shstrndx);
    // SHT_NOBITS sections have no bytes in the file.
    constexpr std::uint32_t kNoBits = 8;
    if (!strtab || strtab->type == kNoBits)
        return std::nullopt;
    const auto names = file.read(strtab->offset, std::min<std::uint64_t>(strtab->size, 1u << 20));
    if (!names)
        return std::nullopt;

    const std::string_view wanted(kVersionSection);
    // Index 0 is the null section.
    for (std::uint64_t i = 1; i < shnum; ++i) {
        const auto s = section(i);
        if (!s)
            return std::nullopt;
        if (s->name >= names->size())
            continue;
        std::string_view name = std::string_view(*names).substr(s->name);
        // Cuts the name at its NUL; a name running to the end of the table is taken as it is.
        name = name.substr(0, name.find('\0'));
        if (name != wanted)
            continue;
        if (s->type == kNoBits)
            return std::nullopt;
        // kMaxBlock is the most that a root length can describe.
        const auto block = file.read(s->offset, std::min(s->size, kMaxBlock));
        return block ? cutToRoot(*block) : std::nullopt;
    }
    return std::nullopt;
}

// ---- PE: the resource directory, type RT_VERSION -------------------------

std::optional<std::string> fromPe(const ByteSource &file)
{
    constexpr std::uint32_t kRtVersion = 16;
    const auto dos = file.read(0, 64);
    if (!dos || dos->compare(0, 2, "MZ") != 0)
        return std::nullopt;
    // e_lfanew, the offset of the PE signature.
    const std::uint64_t peAt = Fields{*dos}.u32(0x3C);
    // The 4-byte signature plus the 20-byte COFF header: section count at 6, optional header size
    // at 20.
    const auto coff = file.read(peAt, 24);
    if (!coff || coff->compare(0, 4, std::string_view("PE\0\0", 4)) != 0)
        return std::nullopt;
    const Fields c{*coff};
    const std::uint16_t sectionCount = c.u16(6);
    const std::uint16_t optionalSize = c.u16(20);
    const auto opt = file.read(peAt + 24, optionalSize);
    if (!opt || optionalSize < 2)
        return std::nullopt;
    const Fields o{*opt};
    std::size_t countAt = 0;
    switch (o.u16(0)) {
    case 0x10B: // PE32
        // The offset of NumberOfRvaAndSizes, which is 16 bytes later in PE32+ because of its wider
        // fields.
        countAt = 92;
        break;
    case 0x20B: // PE32+
        countAt = 108;
        break;
    default:
        return std::nullopt;
    }
    // Data directories of 8 bytes each follow the count, and the resource table is entry 2; for
    // PE32 this gives 92 + 4 + 16 = 112.
    const std::size_t resourceDir = countAt + 4 + 2 * 8; // data directory 2
    // The resource entry must lie inside the optional header, and the directory count must reach
    // it.
    if (optionalSize < resourceDir + 8 || o.u32(countAt) < 3)
        return std::nullopt;
    const std::uint32_t rsrcRva = o.u32(resourceDir);
    if (rsrcRva == 0)
        return std::nullopt;

    // Section headers follow the optional header, 40 bytes each.
    const auto table = file.read(peAt + 24 + optionalSize, std::uint64_t{sectionCount} * 40);
    if (!table)
        return std::nullopt;
    const Fields t{*table};
    // File offset of `count` bytes at the address `rva`, when one section's
    // raw data holds them all.
    auto fileOffset = [&](std::uint64_t rva, std::uint64_t count) -> std::optional<std::uint64_t> {
        for (std::size_t i = 0; i < sectionCount; ++i) {
            // VirtualAddress at 12, SizeOfRawData at 16, PointerToRawData at 20.
            const std::uint64_t va = t.u32(i * 40 + 12);
            const std::uint64_t raw = t.u32(i * 40 + 16);
            const std::uint64_t rawAt = t.u32(i * 40 + 20);
            // Written with subtractions so that no sum can overflow; the whole range must fit in
            // the section's raw data.
            if (rva >= va && rva - va < raw && count <= raw - (rva - va))
                return rawAt + (rva - va);
        }
        return std::nullopt;
    };
    auto readRva = [&](std::uint64_t rva, std::uint64_t count) -> std::optional<std::string> {
        const auto at = fileOffset(rva, count);
        return at ? file.read(*at, count) : std::nullopt;
    };

    // Three levels: type, name, language. At the type level the entry with
    // the id RT_VERSION; below it the first entry of each level.
    std::uint64_t dir = 0; // offset from the start of the resource directory
    for (int level = 0; level < 3; ++level) {
        const auto head = readRva(rsrcRva + dir, 16);
        if (!head)
            return std::nullopt;
        // Named entries at 12 plus id entries at 14.
        const std::uint32_t count = std::uint32_t{Fields{*head}.u16(12)} + Fields{*head}.u16(14);
        const auto entries = readRva(rsrcRva + dir + 16, std::uint64_t{count} * 8);
        if (!entries || count == 0)
            return std::nullopt;
        const Fields e{*entries};
        std::optional<std::uint32_t> target;
        for (std::uint32_t i = 0; i < count && !target; ++i)
            if (level > 0 || e.u32(i * 8) == kRtVersion)
                target = e.u32(i * 8 + 4);
        if (!target)
            return std::nullopt;
        const bool subdirectory = (*target & 0x80000000u) != 0;
        // The high bit marks a subdirectory. Levels 0 and 1 must point to subdirectories and level
        // 2 to a data entry.
        if (subdirectory != (level < 2))
            return std::nullopt;
        // Entry offsets are relative to the resource directory's start.
        dir = *target & 0x7FFFFFFFu;
    }
    // The data entry: the data's RVA at 0 and its size at 4.
    const auto data = readRva(rsrcRva + dir, 16);
    if (!data)
        return std::nullopt;
    const Fields d{*data};
    // This RVA is an image address, not an offset from the directory.
    const auto block = readRva(d.u32(0), std::min<std::uint64_t>(d.u32(4), kMaxBlock));
    return block ? cutToRoot(*block) : std::nullopt;
}

} // namespace

std::optional<std::string> readVersionBlock(const ByteSource &file)
{
    if (auto block = fromElf(file))
        return block;
    return fromPe(file);
}

std::optional<std::string> readVersionBlock(const std::string &path)
{
    // Any std::exception from opening or reading the file ends in nothing.
    try {
        const FileSource file(path);
        if (!file.good())
            return std::nullopt;
        return readVersionBlock(file);
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

std::optional<std::string> readVersionBlockFromBytes(std::string_view fileBytes)
{
    // The source is a temporary, so the bytes need only stay valid for this call.
    return readVersionBlock(MemorySource(fileBytes));
}

} // namespace versioninfo
