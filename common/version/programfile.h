#pragma once
// Finding the version block in a program file: in our own ELF executables
// it is the content of the section kVersionSection (put there at build
// time); in a Windows PE file it is the first RT_VERSION resource.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace versioninfo {

inline constexpr const char *kVersionSection = ".rsrc_version";

// Random access to the bytes of a file (or of a buffer, for tests). Every
// read is checked against the size; a read that does not fit fails.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual std::uint64_t size() const = 0;
    // `count` bytes from `offset`, or nothing when they are not all there.
    virtual std::optional<std::string> read(std::uint64_t offset, std::uint64_t count) const = 0;
};

// The version block of the program file at `path`, or nothing when the
// file cannot be read, is neither ELF nor PE, or carries no block. The
// block is cut to the length its root node states.
std::optional<std::string> readVersionBlock(const std::string &path);
std::optional<std::string> readVersionBlock(const ByteSource &file);
// The same from a file held in memory.
std::optional<std::string> readVersionBlockFromBytes(std::string_view fileBytes);

} // namespace versioninfo
