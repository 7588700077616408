// The version reader on arbitrary bytes as an ELF file, a PE file or a
// bare block: every read stays in bounds, the block is a piece of the file
// no longer than its 16-bit root length, and there are always sixteen outputs.
#include <string>

#include "check.h"
#include "common/version/programfile.h"
#include "common/version/versioninfo.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, std::size_t size)
{
    if (size == 0)
        return 0;
    std::string file;
    switch (data[0] % 3) {
    case 0: // ELF: the magic and the class/data bytes, the rest from the input
        file = std::string("\x7F" "ELF", 4);
        break;
    case 1: // PE: "MZ", the rest (e_lfanew, "PE\0\0", headers) from the input
        file = "MZ";
        break;
    default:
        break;
    }
    file.append(fuzz::bytes(data + 1, size - 1));
    if (const auto block = versioninfo::readVersionBlockFromBytes(file)) {
        // The block is a piece of the file, cut to its root's 16-bit length.
        FUZZ_CHECK(block->size() >= 6 && block->size() <= file.size());
        const std::size_t rootLength =
            static_cast<unsigned char>((*block)[0]) | static_cast<unsigned char>((*block)[1]) << 8;
        FUZZ_CHECK(block->size() <= rootLength);
        FUZZ_CHECK(file.find(*block) != std::string::npos);
        const auto info = versioninfo::versionInfoOfBlock(*block);
        FUZZ_CHECK(info.size() == 16);
        (void)versioninfo::fixedVersionOfBlock(*block);
    }
    // The input as a block itself.
    const auto info = versioninfo::versionInfoOfBlock(file);
    FUZZ_CHECK(info.size() == 16);
    (void)versioninfo::fixedVersionOfBlock(file);
    return 0;
}
