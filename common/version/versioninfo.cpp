/*
 * Turns a version block into the texts declared in versioninfo.h. fillFixed reads the root's fixed
 * part at set offsets and maps its fields to words. versionInfoOfBlock also reads the first
 * Translation entry, builds the string-table path from it, and takes each named string as text.
 * Any step that finds nothing returns early and leaves its outputs empty. The file-name functions
 * read the block with readVersionBlock and fall back to all-empty arrays.
 */
#include "versioninfo.h"

#include <cstdio>
#include <iterator>

#include "programfile.h"
#include "versionblock.h"

namespace versioninfo {

namespace {

constexpr std::uint32_t kFixedSignature = 0xFEEF04BD;
constexpr std::size_t kFixedSize = 52; // VS_FIXEDFILEINFO: thirteen 32-bit fields

// Little-endian: the byte at at + 3 ends up most significant; the caller must make sure four bytes
// exist.
std::uint32_t u32At(std::string_view d, std::size_t at)
{
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(d[at + static_cast<std::size_t>(i)]);
    return v;
}

// Fills out[OsText .. TypeText] from the root's value when it is a fixed part.
template <typename Outputs>
void fillFixed(const VersionBlock &block, Outputs &out)
{
    // Serves both array types, since OsText to TypeText are the first four indices of each.
    const auto root = block.query("\\");
    if (!root)
        return;
    const std::string_view fixed = block.binaryValue(*root);
    // Too short or without the signature, the value is not a fixed part and the four texts stay
    // empty; the 52-byte check also keeps the reads at offsets up to 40 inside it.
    if (fixed.size() < kFixedSize || u32At(fixed, 0) != kFixedSignature)
        return;
    out[OsText] = osText(u32At(fixed, 32));
    out[VersionText] = versionText(u32At(fixed, 8), u32At(fixed, 12));
    out[FlagsText] = flagsText(u32At(fixed, 28));
    out[TypeText] = typeText(u32At(fixed, 36), u32At(fixed, 40));
}

} // namespace

std::string osText(std::uint32_t fileOs)
{
    static constexpr struct {
        std::uint32_t mask;
        const char *word;
    } kWords[] = {
        {0x4, " Win32"},       {0x1, " Win16"},       {0x40000, " WinNT"},
        {0x10000, " MS-DOS"}, {0x20000, " 16bitOS"}, {0x30000, " 32bitOS"},
    };
    std::string text;
    // Each set mask adds its word in table order with a leading space, e.g. 0x40004 gives " Win32
    // WinNT".
    for (const auto &w : kWords)
        if (fileOs & w.mask)
            text += w.word;
    return text;
}

std::string versionText(std::uint32_t versionMs, std::uint32_t versionLs)
{
    return std::to_string(versionMs >> 16) + '.' + std::to_string(versionMs & 0xFFFF) + '.' +
           std::to_string(versionLs >> 16) + '.' + std::to_string(versionLs & 0xFFFF);
}

std::string flagsText(std::uint32_t fileFlags)
{
    // The whole value is compared, so only a value equal to a case gets that word; zero or any
    // combination of bits gets the default text.
    switch (fileFlags) {
    case 1:
        return "DEBUG版";
    case 2:
        return "開発版";
    case 4:
        return "パッチ版";
    case 8:
        return "プライベート版";
    case 16:
        return "ライセンス情報設定異常";
    case 32:
        return "スペシャルビルド版";
    default:
        return "正規版";
    }
}

std::string typeText(std::uint32_t fileType, std::uint32_t fileSubtype)
{
    switch (fileType) {
    case 1:
        return "アプリケーション";
    case 2:
        return "DLL";
    case 3: {
        static constexpr const char *kDrivers[] = {
            "デバイスドライバ＝デバイス不明", "プリンタドライバ",     "キーボードドライバ",
            "言語ドライバ",                   "ディスプレイドライバ", "マウスドライバ",
            "ネットワークドライバ",           "システムドライバ",     "インストール可能ドライバ",
            "サウンドドライバ",               "コミュニケーションドライバ",
        };
        // A subtype past the end of the table gives "?".
        return fileSubtype < std::size(kDrivers) ? kDrivers[fileSubtype] : "?";
    }
    case 4:
        switch (fileSubtype) {
        case 1:
            return "ラスターフォント";
        case 2:
            return "ベクターフォント";
        case 3:
            return "TrueTypeフォント";
        default:
            return "未知の形式のフォント";
        }
    case 5:
        return "仮想デバイス";
    case 7:
        return "スタティックリンクライブラリ";
    default:
        return "目的不明";
    }
}

std::string translationKey(std::uint16_t language, std::uint16_t codePage)
{
    char key[9];
    // Eight digits and a NUL exactly fill the nine bytes, since each 16-bit input needs at most
    // four hex digits.
    std::snprintf(key, sizeof key, "%04X%04X", static_cast<unsigned>(language), static_cast<unsigned>(codePage));
    return key;
}

FixedVersion fixedVersionOfBlock(std::string_view bytes)
{
    FixedVersion out;
    fillFixed(VersionBlock(bytes), out);
    return out;
}

VersionInfo versionInfoOfBlock(std::string_view bytes)
{
    VersionInfo out;
    const VersionBlock block(bytes);
    fillFixed(block, out);

    const auto translation = block.query("\\VarFileInfo\\Translation");
    if (!translation)
        return out;
    const std::string_view entries = block.binaryValue(*translation);
    if (entries.size() < 4)
        return out;
    // Only the first entry is used; its low 16 bits are the language and its high 16 bits the code
    // page, the order buildVersionBlock writes.
    const std::uint32_t first = u32At(entries, 0);
    const std::string prefix = "\\StringFileInfo\\" +
                               translationKey(static_cast<std::uint16_t>(first & 0xFFFF),
                                              static_cast<std::uint16_t>(first >> 16)) +
                               '\\';
    // Only the named strings, from index kFixedCount on, are looked up; a missing string leaves
    // its text empty.
    for (std::size_t i = kFixedCount; i < kOutputCount; ++i)
        if (const auto node = block.query(prefix + kOutputNames[i]))
            out[i] = block.textValue(*node);
    return out;
}

FixedVersion getFixedVersion(const std::string &fileName)
{
    const auto block = readVersionBlock(fileName);
    return block ? fixedVersionOfBlock(*block) : FixedVersion{};
}

VersionInfo getVersionInfo(const std::string &fileName)
{
    const auto block = readVersionBlock(fileName);
    return block ? versionInfoOfBlock(*block) : VersionInfo{};
}

} // namespace versioninfo
