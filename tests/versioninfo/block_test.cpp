// Reading version blocks: hand-built blocks with the format's pitfalls,
// damaged blocks, and the blocks our descriptions produce.
#include <gtest/gtest.h>

#include <map>

#include "blockbuilder.h"
#include "common/fileio.h"
#include "common/version/versionblock.h"
#include "common/version/versioninfo.h"
#include "common/version/versionwriter.h"

using namespace testblock;
using versioninfo::VersionInfo;
namespace vi = versioninfo;

namespace {

VersionInfo expect(std::map<vi::Output, std::string> filled)
{
    VersionInfo v;
    for (auto &[i, text] : filled)
        v[i] = text;
    return v;
}

// A well-formed block: 1.2.0.49, Japanese, three strings.
TNode sampleRoot()
{
    return root(fixedPart(0x00010002, 0x00000031),
                {stringFileInfo({table(u"041103A4", {str(u"Comments", u"コメント"), str(u"CompanyName", u"ORIVANT"),
                                                     str(u"ProductName", u"Quillon")})}),
                 varFileInfo({0x03A40411})});
}

const VersionInfo kSample = expect({{vi::OsText, " Win32"},
                                    {vi::VersionText, "1.2.0.49"},
                                    {vi::FlagsText, "正規版"},
                                    {vi::TypeText, "アプリケーション"},
                                    {vi::Comments, "コメント"},
                                    {vi::CompanyName, "ORIVANT"},
                                    {vi::ProductName, "Quillon"}});

VersionInfo fixedOnly(const VersionInfo &v)
{
    VersionInfo out;
    std::copy(v.begin(), v.begin() + vi::kFixedCount, out.begin());
    return out;
}

VersionInfo stringsOnly(const VersionInfo &v)
{
    VersionInfo out = v;
    std::fill(out.begin(), out.begin() + vi::kFixedCount, std::string());
    return out;
}

struct PitfallCase {
    const char *name;
    TNode block;
    VersionInfo expected;
};

std::vector<PitfallCase> pitfallCases()
{
    std::vector<PitfallCase> cases;
    cases.push_back({"well formed", sampleRoot(), kSample});
    {
        // StringFileInfo after VarFileInfo.
        TNode r = sampleRoot();
        std::swap(r.children[0], r.children[1]);
        cases.push_back({"VarFileInfo first", r, kSample});
    }
    {
        // A text value's length counts 16-bit characters; taking it as bytes
        // would give half of "ABCDEFGH".
        TNode r = sampleRoot();
        r.children[0].children[0].children[0] = str(u"Comments", u"ABCDEFGH");
        VersionInfo e = kSample;
        e[vi::Comments] = "ABCDEFGH";
        cases.push_back({"text length in characters", r, e});
    }
    {
        // A writer that gave the text length in bytes: the value is still
        // read to its NUL and never beyond its node.
        TNode r = sampleRoot();
        TNode &s = r.children[0].children[0].children[0];
        s.valueLength = static_cast<std::uint16_t>(s.value.size());
        cases.push_back({"text length in bytes", r, kSample});
    }
    {
        // The fixed part's length counts bytes even when wType says text;
        // read as characters, the children would be looked for 52 bytes too
        // far on.
        TNode r = sampleRoot();
        r.type = 1;
        r.valueLength = 52;
        cases.push_back({"fixed part with wType 1", r, kSample});
    }
    {
        // Keys whose length leaves the value 2 bytes off a 32-bit boundary.
        TNode r = root(fixedPart(0x00010002, 0x00000031),
                       {varFileInfo({0x03A40411}),
                        stringFileInfo({table(u"041103A4", {str(u"A", u"x"), str(u"Abc", u"yz"),
                                                            str(u"Comments", u"odd"), str(u"ProductName", u"Q")})})});
        VersionInfo e = fixedOnly(kSample);
        e[vi::Comments] = "odd";
        e[vi::ProductName] = "Q";
        cases.push_back({"padding after odd keys", r, e});
    }
    {
        // The last string claims more bytes than its table holds: clamped to
        // the table, its text still ends at its NUL.
        TNode r = sampleRoot();
        r.children[0].children[0].children[2].length = 0xFFF0;
        cases.push_back({"string overruns its table", r, kSample});
    }
    {
        // The table claims more than StringFileInfo holds, and that (the last
        // child) more than the root: all clamped.
        TNode r = sampleRoot();
        std::swap(r.children[0], r.children[1]);
        r.children[1].length = 0x7000;
        r.children[1].children[0].length = 0x7FFF;
        cases.push_back({"tables overrun the block", r, kSample});
    }
    {
        // An unterminated text whose lengths overrun its table: read up to
        // the end of the table, not on into VarFileInfo that follows.
        TNode r = sampleRoot();
        TNode s{u"Comments", 1, std::string("a\0b\0c\0d\0", 8), 0x100, 0x100, {}};
        r.children[0].children[0].children = {str(u"ProductName", u"Quillon"), s};
        VersionInfo e = kSample;
        e[vi::Comments] = "abcd";
        e[vi::CompanyName].clear();
        cases.push_back({"unterminated text overruns its table", r, e});
    }
    {
        // The string table has a key in lower case.
        TNode r = sampleRoot();
        r.children[0].children[0].key = u"041103a4";
        cases.push_back({"key in lower case", r, kSample});
    }
    {
        // The table the translation names stands second, after another.
        TNode r = sampleRoot();
        r.children[0].children.insert(r.children[0].children.begin(),
                                      table(u"040904B0", {str(u"Comments", u"English"), str(u"SpecialBuild", u"x")}));
        cases.push_back({"named table second", r, kSample});
    }
    {
        // Translation 0409/04B0 first; its table exists under another key
        // only: no strings (the Japanese table is not taken instead).
        TNode r = sampleRoot();
        r.children[1] = varFileInfo({0x04B00409, 0x03A40411});
        r.children[0].children.push_back(table(u"040904E4", {str(u"Comments", u"English")}));
        cases.push_back({"first translation has no table", r, fixedOnly(kSample)});
    }
    {
        // A second StringFileInfo holds the table.
        TNode r = sampleRoot();
        r.children.insert(r.children.begin(), stringFileInfo({table(u"040904B0", {str(u"Comments", u"no")})}));
        cases.push_back({"second StringFileInfo", r, kSample});
    }
    {
        TNode r = sampleRoot();
        r.value.clear();
        cases.push_back({"no fixed part", r, stringsOnly(kSample)});
    }
    {
        TNode r = sampleRoot();
        r.value = fixedPart(0x00010002, 0x00000031);
        r.value[0] = 0;
        cases.push_back({"fixed part without its signature", r, stringsOnly(kSample)});
    }
    {
        TNode r = sampleRoot();
        r.value.resize(40);
        cases.push_back({"fixed part too short", r, stringsOnly(kSample)});
    }
    {
        TNode r = sampleRoot();
        r.children.pop_back();
        cases.push_back({"no VarFileInfo", r, fixedOnly(kSample)});
    }
    {
        TNode r = sampleRoot();
        r.children[1].children[0].value = "\x11\x04";
        cases.push_back({"translation shorter than an entry", r, fixedOnly(kSample)});
    }
    {
        // A child with wLength 0 ends the reading of its parent (no endless loop).
        TNode r = sampleRoot();
        r.children[0].children[0].children[1].length = 0;
        VersionInfo e = kSample;
        e[vi::CompanyName].clear();
        e[vi::ProductName].clear();
        cases.push_back({"string with length 0", r, e});
    }
    {
        // A key without its NUL inside the node: the node is not there.
        TNode r = sampleRoot();
        r.children[0].children[0].children[2].length = 8;
        VersionInfo e = kSample;
        e[vi::ProductName].clear();
        cases.push_back({"key cut by its length", r, e});
    }
    {
        // Text after a NUL, a character outside the BMP, an unpaired surrogate.
        TNode r = sampleRoot();
        r.children[0].children[0].children = {str(u"Comments", std::u16string(u"before\0after", 12)),
                                              str(u"CompanyName", u"\U0001F600!"),
                                              str(u"ProductName", std::u16string(1, char16_t(0xD800)) + u"x")};
        VersionInfo e = kSample;
        e[vi::Comments] = "before";
        e[vi::CompanyName] = "\U0001F600!";
        e[vi::ProductName] = "\uFFFDx";
        cases.push_back({"text to the first NUL, as UTF-8", r, e});
    }
    return cases;
}

} // namespace

TEST(VersionBlock, PitfallsAndDamage)
{
    for (const auto &c : pitfallCases()) {
        SCOPED_TRACE(c.name);
        const std::string bytes = build(c.block);
        EXPECT_EQ(vi::versionInfoOfBlock(bytes), c.expected);
        EXPECT_EQ(vi::fixedVersionOfBlock(bytes), (vi::FixedVersion{c.expected[0], c.expected[1], c.expected[2],
                                                                     c.expected[3]}));
    }
}

// Padding counts from the start of the block, not from wherever the block
// happens to lie: the same block read from 0 to 3 bytes into a buffer gives
// the same texts.
TEST(VersionBlock, AlignmentCountsFromTheBlockStart)
{
    const std::string bytes = build(sampleRoot());
    for (std::size_t shift = 0; shift < 4; ++shift) {
        const std::string buffer = std::string(shift, 'x') + bytes + "trailing";
        EXPECT_EQ(vi::versionInfoOfBlock(std::string_view(buffer).substr(shift)), kSample) << shift;
    }
}

// Every prefix of a block reads without harm; whatever it yields is what
// the whole block yields, or (for a text cut short) the start of it.
TEST(VersionBlock, EveryTruncationIsHarmless)
{
    const std::string bytes = build(sampleRoot());
    for (std::size_t n = 0; n <= bytes.size(); ++n) {
        const VersionInfo got = vi::versionInfoOfBlock(std::string_view(bytes).substr(0, n));
        for (std::size_t i = 0; i < vi::kOutputCount; ++i) {
            if (i < vi::kFixedCount)
                EXPECT_TRUE(got[i].empty() || got[i] == kSample[i]) << n << ' ' << vi::kOutputNames[i];
            else
                EXPECT_EQ(kSample[i].compare(0, got[i].size(), got[i]), 0) << n << ' ' << vi::kOutputNames[i];
        }
    }
    EXPECT_EQ(vi::versionInfoOfBlock(bytes), kSample);
}

// Every byte of a block set to 0x00 or 0xFF in turn: no crash, no read
// outside the block (the sanitizer build checks the latter).
TEST(VersionBlock, EveryDamagedByteIsHarmless)
{
    const std::string bytes = build(sampleRoot());
    std::size_t stillWhole = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        for (char bad : {'\x00', '\xFF'}) {
            std::string damaged = bytes;
            damaged[i] = bad;
            stillWhole += vi::versionInfoOfBlock(damaged) == kSample;
        }
    }
    EXPECT_GT(stillWhole, 0u); // padding bytes, for one, do not matter
}

TEST(VersionBlock, QueryByPath)
{
    const vi::VersionBlock block(build(sampleRoot()));
    const auto root = block.query("\\");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->key, u"VS_VERSION_INFO");
    EXPECT_EQ(block.binaryValue(*root).size(), 52u);
    EXPECT_EQ(block.query(""), root);

    const auto translation = block.query("\\VarFileInfo\\Translation");
    ASSERT_TRUE(translation);
    EXPECT_EQ(block.binaryValue(*translation), std::string_view("\x11\x04\xA4\x03", 4));

    const auto company = block.query("\\StringFileInfo\\041103A4\\CompanyName");
    ASSERT_TRUE(company);
    EXPECT_EQ(block.textValue(*company), "ORIVANT");
    EXPECT_EQ(block.query("\\stringfileinfo\\041103a4\\companyname"), company);

    EXPECT_FALSE(block.query("\\StringFileInfo\\041103A4\\LegalCopyright"));
    EXPECT_FALSE(block.query("\\StringFileInfo\\040904B0\\CompanyName"));
    EXPECT_FALSE(block.query("\\VarFileInfo\\Translation\\deeper"));
    EXPECT_FALSE(vi::VersionBlock("").query("\\"));
}

TEST(VersionTexts, FixedFieldWords)
{
    struct {
        std::uint32_t os;
        const char *text;
    } const osCases[] = {
        {0x4, " Win32"},
        {0x40004, " Win32 WinNT"},
        {0x10001, " Win16 MS-DOS 32bitOS"},
        {0x20000, " 16bitOS 32bitOS"},
        {0x30004, " Win32 MS-DOS 16bitOS 32bitOS"},
        {0, ""},
        {0x80000000, ""},
    };
    for (const auto &c : osCases)
        EXPECT_EQ(vi::osText(c.os), c.text) << std::hex << c.os;

    EXPECT_EQ(vi::versionText(0x0002000A, 0xFFFF0000), "2.10.65535.0");
    EXPECT_EQ(vi::versionText(0x00010002, 0x00000031), "1.2.0.49");

    const std::pair<std::uint32_t, const char *> flags[] = {
        {1, "DEBUG版"},       {2, "開発版"}, {4, "パッチ版"}, {8, "プライベート版"}, {16, "ライセンス情報設定異常"},
        {32, "スペシャルビルド版"}, {0, "正規版"},   {3, "正規版"},   {64, "正規版"},         {0x3F, "正規版"},
    };
    for (const auto &[value, text] : flags)
        EXPECT_EQ(vi::flagsText(value), text) << value;

    struct {
        std::uint32_t type, subtype;
        const char *text;
    } const types[] = {
        {0, 0, "目的不明"}, {1, 5, "アプリケーション"}, {2, 0, "DLL"},
        {3, 0, "デバイスドライバ＝デバイス不明"}, {3, 1, "プリンタドライバ"}, {3, 2, "キーボードドライバ"},
        {3, 3, "言語ドライバ"}, {3, 4, "ディスプレイドライバ"}, {3, 5, "マウスドライバ"},
        {3, 6, "ネットワークドライバ"}, {3, 7, "システムドライバ"}, {3, 8, "インストール可能ドライバ"},
        {3, 9, "サウンドドライバ"}, {3, 10, "コミュニケーションドライバ"}, {3, 11, "?"}, {3, 0xFFFFFFFF, "?"},
        {4, 0, "未知の形式のフォント"}, {4, 1, "ラスターフォント"}, {4, 2, "ベクターフォント"},
        {4, 3, "TrueTypeフォント"}, {4, 4, "未知の形式のフォント"}, {5, 0, "仮想デバイス"},
        {6, 0, "目的不明"}, {7, 0, "スタティックリンクライブラリ"}, {8, 0, "目的不明"},
    };
    for (const auto &c : types)
        EXPECT_EQ(vi::typeText(c.type, c.subtype), c.text) << c.type << '/' << c.subtype;

    EXPECT_EQ(vi::translationKey(0x0411, 932), "041103A4");
    EXPECT_EQ(vi::translationKey(0x0409, 0x04B0), "040904B0");
    EXPECT_EQ(vi::translationKey(0xabcd, 0xef), "ABCD00EF");
}

// ---- the blocks our descriptions make ------------------------------------

namespace {

std::string description(const char *relative)
{
    return common::readWholeFile(std::string(QUILLON_SOURCE_DIR) + "/" + relative);
}

const VersionInfo kNestview = expect({
    {vi::OsText, " Win32"},
    {vi::VersionText, "1.2.0.49"},
    {vi::FlagsText, "正規版"},
    {vi::TypeText, "アプリケーション"},
    {vi::Comments, "HTMLファイルをタグで構造化、束ねる"},
    {vi::FileDescription, "HTMLファイルのタグの入れ子を字下げ行とツリーで表示する"},
    {vi::FileVersion, "1.2.0.49"},
    {vi::LegalCopyright, "Copyright (C) ORIVANT"},
    {vi::ProductName, "Quillon"},
    {vi::ProductVersion, "1.0"},
});

} // namespace

TEST(VersionDescription, NestviewBlock)
{
    const std::string bytes =
        vi::buildVersionBlock(vi::parseVersionDescription(description("mainwindow/nestview.version")));
    EXPECT_EQ(vi::versionInfoOfBlock(bytes), kNestview);

    const vi::VersionBlock block(bytes);
    const auto text = [&](const char *path) {
        const auto node = block.query(path);
        return node ? block.textValue(*node) : std::string("(missing)");
    };
    EXPECT_EQ(text("\\StringFileInfo\\041103A4\\1.1"), "<pre><script>対応。スペースつめ");
    EXPECT_EQ(text("\\StringFileInfo\\041103A4\\1.2"), "XMLの/>に対応。文字コードに対応");
    EXPECT_EQ(text("\\StringFileInfo\\041103A4\\InternalName"), "");
    EXPECT_EQ(text("\\StringFileInfo\\041103A4\\OriginalFilename"), "");

    // The fixed part field by field: product version as the file version,
    // flags mask 0x3F, subtype 0.
    const auto root = block.query("\\");
    ASSERT_TRUE(root);
    const std::string_view fixed = block.binaryValue(*root);
    ASSERT_EQ(fixed.size(), 52u);
    EXPECT_EQ(fixed.substr(8, 8), fixed.substr(16, 8));
    EXPECT_EQ(fixed.substr(8, 8), std::string_view("\x02\0\x01\0\x31\0\0\0", 8));
    EXPECT_EQ(fixed.substr(24, 4), std::string_view("\x3F\0\0\0", 4));
    EXPECT_EQ(fixed.substr(40, 4), std::string_view("\0\0\0\0", 4));
}

// This test program carries nestview's block (quillon_embed_version), so
// reading its own file goes through the ELF section end to end.
TEST(VersionDescription, OwnExecutableCarriesTheBlock)
{
    EXPECT_EQ(vi::getVersionInfo("/proc/self/exe"), kNestview);
    EXPECT_EQ(vi::getFixedVersion("/proc/self/exe"),
              (vi::FixedVersion{" Win32", "1.2.0.49", "正規版", "アプリケーション"}));
}

TEST(VersionDescription, PairscanBlock)
{
    const VersionInfo v =
        vi::versionInfoOfBlock(vi::buildVersionBlock(vi::parseVersionDescription(description("lineanalysis/pairscan.version"))));
    EXPECT_EQ(v[vi::ProductName], "Deviraz");
    EXPECT_EQ(v[vi::LegalCopyright], "Copyright (C) ORIVANT");
    EXPECT_EQ(v[vi::TypeText], "アプリケーション");
    EXPECT_FALSE(v[vi::FileDescription].empty());
}

TEST(VersionDescription, ErrorsNameTheLine)
{
    const char *const head = "FILEVERSION = 1.0.0.0\n";
    struct {
        std::string text;
        const char *message;
    } const cases[] = {
        {"FILEOS = 4\n", "FILEVERSION is missing"},
        {"FILEVERSION = 1.2.3\n", "line 1: FILEVERSION is four numbers joined by dots"},
        {"FILEVERSION = 1.2.3.4.5\n", "line 1: FILEVERSION is four numbers joined by dots"},
        {"FILEVERSION = 1.2.65536.0\n", "line 1: bad number '65536' for FILEVERSION"},
        {std::string(head) + "FILEOS = 0x\n", "line 2: bad number '0x' for FILEOS"},
        {std::string(head) + "TRANSLATION = 0x0411\n", "line 2: TRANSLATION is a language and a code page"},
        {std::string(head) + "Comments = x\n", "line 2: unknown name Comments (strings go under a [KEY] table header)"},
        {std::string(head) + "[0411]\n", "line 2: a string table key is eight hexadecimal digits"},
        {std::string(head) + "\n[041103A4]\nA = 1\nA = 2\n", "line 5: the string A is given twice"},
        {std::string(head) + "[041103A4]\nA = \xFF\n", "line 3: not UTF-8"},
        {std::string(head) + "no equals sign\n", "line 2: expected NAME = value"},
    };
    for (const auto &c : cases) {
        try {
            vi::parseVersionDescription(c.text);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const vi::DescriptionError &e) {
            EXPECT_STREQ(e.what(), c.message) << c.text;
        }
    }
    vi::VersionDescription big = vi::parseVersionDescription(head);
    big.tables.push_back({"041103A4", {{"Comments", std::string(40000, 'x')}}});
    EXPECT_THROW(vi::buildVersionBlock(big), vi::DescriptionError);
}
