// Finding and reading the version block of program files: Windows PE files
// made with the resource compiler, our own ELF executables, and files that
// are damaged, cut short or no program at all.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

#include "blockbuilder.h"
#include "common/fileio.h"
#include "common/version/programfile.h"
#include "common/version/versioninfo.h"

namespace vi = versioninfo;
using vi::VersionInfo;

namespace {

// An empty name gives the fixtures folder with a trailing slash, which serves as the not-a-file
// case.
std::string fixture(const std::string &name) { return std::string(VERSIONINFO_FIXTURES) + "/" + name; }

// Starts from a default VersionInfo and sets only the listed outputs, so every other output must
// equal what a default VersionInfo holds, the same value no_version.exe is expected to give.
VersionInfo expect(std::map<vi::Output, std::string> filled)
{
    VersionInfo v;
    for (auto &[i, text] : filled)
        v[i] = text;
    return v;
}

// The strings every generated fixture carries besides its own FileDescription.
VersionInfo generated(const char *os, const char *version, const char *flags, const char *type,
                      const char *description)
{
    // VersionText and FileVersion get the same text, so each generated fixture's FileVersion
    // string must match its fixed version.
    return expect({{vi::OsText, os},
                   {vi::VersionText, version},
                   {vi::FlagsText, flags},
                   {vi::TypeText, type},
                   {vi::CompanyName, "Fixture Works"},
                   {vi::FileDescription, description},
                   {vi::FileVersion, version},
                   {vi::ProductName, "Fixtures"}});
}

const std::map<std::string, VersionInfo> &fixtureCases()
{
    // Built once on first use; the map orders cases by name, so they run alphabetically with the
    // empty name first.
    static const std::map<std::string, VersionInfo> cases = {
        {"app_ja.exe", expect({{vi::OsText, " Win32"},
                               {vi::VersionText, "1.2.0.49"},
                               {vi::FlagsText, "正規版"},
                               {vi::TypeText, "アプリケーション"},
                               {vi::Comments, "HTMLファイルをタグで構造化、束ねる"},
                               {vi::FileDescription, "HTMLファイルのタグの入れ子を字下げ行とツリーで表示する"},
                               {vi::FileVersion, "1.2.0.49"},
                               {vi::LegalCopyright, "Copyright (C) ORIVANT"},
                               {vi::ProductName, "Quillon"},
                               {vi::ProductVersion, "1.0"}})},
        // First translation 0409/04B0 wins over the Japanese table that stands
        // first; no CompanyName there, but a FileDescription.
        {"multi_translation.exe", expect({{vi::OsText, " Win32 WinNT"},
                                          {vi::VersionText, "2.10.65535.0"},
                                          {vi::FlagsText, "正規版"},
                                          {vi::TypeText, "DLL"},
                                          {vi::Comments, "English table"},
                                          {vi::FileDescription, "English description"},
                                          {vi::LegalTrademarks, "Multi(TM)"},
                                          {vi::PrivateBuild, "built by hand"},
                                          {vi::ProductName, "Multi"},
                                          {vi::SpecialBuild, "with two tables"}})},
        {"driver_display.exe", generated(" Win16 MS-DOS 32bitOS", "1.0.0.1", "DEBUG版", "ディスプレイドライバ",
                                         "Display driver, debug build, 16-bit Windows on MS-DOS")},
        {"driver_unknown.exe",
         generated(" 16bitOS 32bitOS", "1.0.0.2", "開発版", "デバイスドライバ＝デバイス不明",
                   "Driver of unknown device, development build, 16-bit OS")},
        {"driver_sub11.exe", generated(" Win16", "1.0.0.3", "パッチ版", "?",
                                       "Driver subtype 11, patched build, 16-bit Windows")},
        {"font_truetype.exe", generated(" WinNT", "3.0.0.0", "プライベート版", "TrueTypeフォント",
                                        "TrueType font, private build, Windows NT")},
        {"font_unknown.exe", generated("", "3.0.0.1", "ライセンス情報設定異常", "未知の形式のフォント",
                                       "Font of unknown format, inferred information, no OS")},
        {"vxd.exe", generated(" Win32 MS-DOS 16bitOS 32bitOS", "4.0.0.0", "スペシャルビルド版", "仮想デバイス",
                              "Virtual device, special build, Win32 on MS-DOS")},
        {"static_lib.exe", generated(" Win32 WinNT", "5.0.0.0", "正規版", "スタティックリンクライブラリ",
                                     "Static library, debug and special build together")},
        {"unknown_type.exe", generated(" Win32", "6.0.0.0", "正規版", "目的不明", "File type 6, regular release")},
        {"no_version.exe", VersionInfo{}},
        {"truncated.exe", VersionInfo{}},
        {"app_ja.rc", VersionInfo{}},   // not a program
        {"missing.exe", VersionInfo{}}, // not there
        {"", VersionInfo{}},            // the folder itself
    };
    return cases;
}

} // namespace

TEST(ProgramFile, WindowsFixtures)
{
    // Each case is read twice and both reads must match, so reading may not depend on state left
    // by an earlier call; getFixedVersion must then return exactly the first four outputs of the
    // full answer.
    for (const auto &[name, expected] : fixtureCases()) {
        SCOPED_TRACE(name);
        const std::string path = fixture(name);
        EXPECT_EQ(vi::getVersionInfo(path), expected);
        EXPECT_EQ(vi::getVersionInfo(path), expected); // read anew, same answer
        EXPECT_EQ(vi::getFixedVersion(path), (vi::FixedVersion{expected[0], expected[1], expected[2], expected[3]}));
    }
}

// A PE file cut at every length: either nothing, or (once the block is all
// there) the whole answer.
TEST(ProgramFile, EveryTruncatedPeIsHarmless)
{
    // readVersionBlockFromBytes works on bytes in memory, so every prefix of the file can be fed
    // in without writing files.
    const std::string bytes = common::readWholeFile(fixture("app_ja.exe"));
    const auto full = vi::readVersionBlockFromBytes(bytes);
    ASSERT_TRUE(full);
    std::size_t found = 0;
    // n stops one short of the size, so the full file is never among the prefixes; each prefix
    // must give either no block or the identical block, never a partly read one.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        const auto block = vi::readVersionBlockFromBytes(std::string_view(bytes).substr(0, n));
        if (block) {
            EXPECT_EQ(*block, *full) << n;
            ++found;
        }
    }
    EXPECT_GT(found, 0u); // the zero padding at the end is not needed
}

// Every byte of the headers and the resources of two fixtures (a PE32+ and
// a PE32) set to 0x00 and to 0xFF in turn: never a crash or a read outside
// the data.
TEST(ProgramFile, EveryDamagedPeByteIsHarmless)
{
    // whole is the decoded answer of the undamaged file; dereferencing the result assumes the
    // reader finds a block in both fixtures.
    for (const char *name : {"multi_translation.exe", "driver_display.exe"}) {
        const std::string bytes = common::readWholeFile(fixture(name));
        const VersionInfo whole = vi::versionInfoOfBlock(*vi::readVersionBlockFromBytes(bytes));
        std::size_t changed = 0;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            // Each byte is tried with both 0x00 and 0xFF; a byte that already holds the value is
            // skipped, since the file would be unchanged.
            for (char bad : {'\x00', '\xFF'}) {
                std::string damaged = bytes;
                if (damaged[i] == bad)
                    continue;
                damaged[i] = bad;
                const auto block = vi::readVersionBlockFromBytes(damaged);
                // A run counts when the block disappears or decodes differently; requiring at
                // least one such run shows the loop reaches bytes the reader actually uses, while
                // the other runs only need to return.
                changed += !block || vi::versionInfoOfBlock(*block) != whole;
            }
        }
        EXPECT_GT(changed, 0u) << name;
    }
}

// ---- ELF ------------------------------------------------------------------

namespace {

// A minimal ELF file: the header, the section contents, the section table
// (null, .shstrtab, the given sections).
struct ElfSection {
    // Written into .shstrtab as given; the layouts below rely on the reader matching this name
    // exactly.
    std::string name;
    std::uint32_t type; // 1 PROGBITS, 8 NOBITS
    std::string data;
};

// Lays out the header, then .shstrtab, then each section's data back to back with no alignment,
// then the section table at shoff; wide picks ELF64 sizes (8-byte words, 64-byte header and
// entries), and bigEndian sets the byte order of every multi-byte field.
std::string elf(bool wide, bool bigEndian, const std::vector<ElfSection> &sections)
{
    // Writes the low `bytes` bytes of v, most significant first when bigEndian: put(s, 0x1234, 2)
    // gives 12 34 big-endian and 34 12 little-endian.
    auto put = [&](std::string &s, std::uint64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            const int shift = 8 * (bigEndian ? bytes - 1 - i : i);
            s += static_cast<char>((v >> shift) & 0xFF);
        }
    };
    const int word = wide ? 8 : 4;
    const std::size_t headerSize = wide ? 64 : 52;
    const std::size_t entrySize = wide ? 64 : 40;

    // The string table opens with a NUL so that offset 0 names the null section; .shstrtab sits at
    // offset 1, and each later name's offset is kept in nameAt in section order.
    std::string names(1, '\0');
    std::vector<std::uint32_t> nameAt;
    nameAt.push_back(static_cast<std::uint32_t>(names.size()));
    names += ".shstrtab";
    names += '\0';
    for (const auto &s : sections) {
        nameAt.push_back(static_cast<std::uint32_t>(names.size()));
        names += s.name + '\0';
    }
    std::string body = names;
    // offsets[0] belongs to .shstrtab, right after the header; offsets[i+1] belongs to
    // sections[i].
    std::vector<std::uint64_t> offsets{headerSize};
    for (const auto &s : sections) {
        offsets.push_back(headerSize + body.size());
        body += s.data;
    }
    // With no padding, the section table begins right after the last data byte.
    const std::uint64_t shoff = headerSize + body.size();

    // e_ident: the magic, class 2 for 64-bit or 1 for 32-bit, data 2 for big or 1 for little
    // endian, version 1, then zeros up to 16 bytes.
    std::string out = "\x7f" "ELF";
    out += static_cast<char>(wide ? 2 : 1);
    out += static_cast<char>(bigEndian ? 2 : 1);
    out += '\x01';
    out.resize(16, '\0');
    put(out, 2, 2);  // e_type: executable
    put(out, 62, 2); // e_machine
    put(out, 1, 4);  // e_version
    put(out, 0, word); // e_entry
    put(out, 0, word); // e_phoff
    put(out, shoff, word);
    put(out, 0, 4); // e_flags
    put(out, headerSize, 2);
    put(out, 0, 2); // e_phentsize
    put(out, 0, 2); // e_phnum
    put(out, entrySize, 2);
    // The count includes the null entry and .shstrtab, hence +2; e_shstrndx 1 then points at
    // .shstrtab.
    put(out, sections.size() + 2, 2);
    put(out, 1, 2); // e_shstrndx
    out += body;

    // Name and type are always 4 bytes; flags, address, offset and size take a word; link and info
    // take 4 bytes, followed by alignment 1 and entry size 0 as words.
    auto entry = [&](std::uint32_t name, std::uint32_t type, std::uint64_t offset, std::uint64_t size) {
        std::string e;
        put(e, name, 4);
        put(e, type, 4);
        put(e, type == 3 ? 0 : 2, word); // flags: ALLOC for the data
        put(e, 0, word);                 // address
        put(e, offset, word);
        put(e, size, word);
        put(e, 0, 4); // link
        put(e, 0, 4); // info
        put(e, 1, word);
        put(e, 0, word);
        return e;
    };
    // Entry 0 is the all-zero null section.
    out += std::string(entrySize, '\0');
    out += entry(nameAt[0], 3, offsets[0], names.size());
    for (std::size_t i = 0; i < sections.size(); ++i)
        out += entry(nameAt[i + 1], sections[i].type, offsets[i + 1], sections[i].data.size());
    return out;
}

std::string sampleBlock()
{
    using namespace testblock;
    return build(root(fixedPart(0x00070008, 0x00090000, 2, 0x40004, 2),
                      {stringFileInfo({table(u"041103A4", {str(u"ProductName", u"ELF試験")})}),
                       varFileInfo({0x03A40411})}));
}

} // namespace

TEST(ProgramFile, ElfSection)
{
    const std::string block = sampleBlock();
    const VersionInfo expected = expect({{vi::OsText, " Win32 WinNT"},
                                         {vi::VersionText, "7.8.9.0"},
                                         {vi::FlagsText, "開発版"},
                                         {vi::TypeText, "DLL"},
                                         {vi::ProductName, "ELF試験"}});
    const std::string trailing = block + std::string(32, '\0'); // section longer than the block
    // found says whether a block must come back: the layouts with a near name, with NOBITS type or
    // with empty data must all give nothing.
    struct {
        const char *name;
        std::vector<ElfSection> sections;
        bool found;
    } const layouts[] = {
        {"alone", {{".rsrc_version", 1, block}}, true},
        {"among others", {{".text", 1, "code"}, {".rsrc_versionX", 1, "no"}, {".rsrc_version", 1, trailing}}, true},
        {"absent", {{".text", 1, "code"}, {".rsrc_versio", 1, block}}, false},
        {"without contents", {{".rsrc_version", 8, ""}}, false},
        {"empty", {{".rsrc_version", 1, ""}}, false},
    };
    // Every layout runs under all four combinations of class and byte order.
    for (bool wide : {true, false})
        for (bool big : {false, true})
            for (const auto &l : layouts) {
                SCOPED_TRACE(std::string(l.name) + (wide ? " ELF64" : " ELF32") + (big ? " BE" : " LE"));
                const std::string file = elf(wide, big, l.sections);
                const auto got = vi::readVersionBlockFromBytes(file);
                ASSERT_EQ(got.has_value(), l.found);
                if (got) {
                    // In the "among others" layout the section has 32 zero bytes after the block,
                    // yet the result must equal the built block, so the reader has to stop at the
                    // block's own length.
                    EXPECT_EQ(*got, block);
                    EXPECT_EQ(vi::versionInfoOfBlock(*got), expected);
                }
                // Cut short and damaged: never a crash.
                for (std::size_t n = 0; n < file.size(); ++n) {
                    const auto cut = vi::readVersionBlockFromBytes(std::string_view(file).substr(0, n));
                    EXPECT_TRUE(!cut || *cut == block.substr(0, cut->size())) << n;
                    std::string damaged = file;
                    damaged[n] = '\xFF';
                    (void)vi::readVersionBlockFromBytes(damaged);
                }
            }
}

// Our built programs carry their blocks (nestcli has its own description).
TEST(ProgramFile, BuiltProgram)
{
    // Reads the test binary through its own path, so it checks the block the build put into
    // nestcli; only four fields are pinned.
    const VersionInfo v = vi::getVersionInfo(NESTCLI_PATH);
    EXPECT_EQ(v[vi::VersionText], "1.2.0.49");
    EXPECT_EQ(v[vi::ProductName], "Quillon");
    EXPECT_EQ(v[vi::InternalName], "nestcli");
    EXPECT_EQ(v[vi::LegalCopyright], "Copyright (C) ORIVANT");
}
