/*
 * Tests the engine's file and text helpers: cutting by byte position, line splitting, the text
 * check on a file's first bytes, line-break normalisation, loading documents and text files with
 * their error texts, the sorted ignore list and its file format, and atomic writing. Tests that
 * need files derive from TempDir, which gives each test its own folder and removes it afterwards.
 * Two tests drive normalizeLineBreaks and splitLineCopies with random bytes and compare them
 * against a reference rule and a plain split. The random bytes come from a fixed linear
 * congruential seed, so any failure repeats exactly.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "common/copytext.h"
#include "common/fileio.h"
#include "engine/ignorelist.h"
#include "engine/lines.h"
#include "engine/document.h"
#include "engine/textfile.h"
#include "tests/reference/linebreaks.h"

namespace fs = std::filesystem;

namespace {

class TempDir : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps parallel runs of the binary apart, and the test name keeps tests
        // within one run apart.
        dir_ = fs::temp_directory_path() / ("files_test_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override
    {
        std::error_code ec;
        // Restores the owner's rights on the folder before removal, so remove_all can enter it
        // even if a test narrowed them; the error_code overload keeps this step from throwing.
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_);
    }
    std::string put(const std::string &name, const std::string &bytes)
    {
        const auto p = dir_ / name;
        // Binary mode lets breaks and high bytes reach the file unchanged, and the temporary
        // stream is closed at the end of the statement, before the path is returned.
        std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    }
    static std::string slurp(const std::string &p)
    {
        std::ifstream in(p, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    fs::path dir_;
};

TEST(CopyText, CutsByBytePosition)
{
    struct Row {
        std::string text;
        int start, count;
        std::string want;
    };
    // Start counts from 1, so start 2 and count 3 on abcdef give bcd. A count past the end is cut
    // there (5, 10 gives ef). A start past the end, or a count of zero or less, gives an empty
    // string. The cut is by bytes, so it can split a two-byte character.
    const Row rows[] = {
        {"abcdef", 2, 3, "bcd"}, {"abcdef", 5, 10, "ef"}, {"abcdef", 6, 1, "f"}, {"abc", 4, 5, ""},
        {"", 1, 3, ""},          {"abc", 1, 0, ""},       {"abc", 1, -1, ""},    {"\x93\xFA\x96\x7B", 2, 2, "\xFA\x96"},
    };
    for (const Row &r : rows)
        EXPECT_EQ(common::CopyText(r.text, r.start, r.count), r.want) << r.text << " " << r.start << " " << r.count;
}

TEST(Lines, SplitsAtEveryKindOfBreak)
{
    // CR LF is one break, and a lone CR or LF is also one. A final break adds no line, but a
    // second break adds an empty one.
    EXPECT_EQ(engine::splitLineCopies("a\r\nb\nc\rd"), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(engine::splitLineCopies("a\r\n"), (std::vector<std::string>{"a"}));
    EXPECT_EQ(engine::splitLineCopies("a\r\n\r\n"), (std::vector<std::string>{"a", ""}));
    EXPECT_EQ(engine::splitLineCopies("\n\r"), (std::vector<std::string>{"", ""}));
    // A NUL ends the text, so c and d are never reached.
    EXPECT_EQ(engine::splitLineCopies(std::string("a\nb\0c\nd", 7)), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(engine::splitLineCopies("").empty());
}

TEST(TextCheck, DecidesOnTheFirstBytes)
{
    using engine::TextVerdict;
    struct Row {
        std::string bytes;
        TextVerdict want;
    };
    // A break at byte 129 still counts as text, but one at byte 130 does not. A NUL or backspace
    // before the tag makes the bytes not text, while tab and form feed do not. A leading UTF-8
    // byte order mark is accepted. Bytes with neither a tag nor a break, empty ones included, give
    // EndOfFile.
    const Row rows[] = {
        {"<html>", TextVerdict::Text},
        {"plain words\r\nmore", TextVerdict::Text},
        {std::string(128, 'a') + "\n", TextVerdict::Text},
        {std::string(129, 'a') + "\n", TextVerdict::NotText},
        {std::string("\x00<html>", 7), TextVerdict::NotText},
        {"\x08<", TextVerdict::NotText},
        {"\t\x0C<", TextVerdict::Text},
        {"\xEF\xBB\xBF<html>", TextVerdict::Text},
        {"", TextVerdict::EndOfFile},
        {"short", TextVerdict::EndOfFile},
    };
    for (const Row &r : rows)
        EXPECT_EQ(engine::checkTextBytes(r.bytes), r.want) << r.bytes;
}

TEST_F(TempDir, TextCheckOnFiles)
{
    using engine::LoadOutcome;
    EXPECT_EQ(engine::loadDocument(put("a.htm", "<p>")).outcome, LoadOutcome::Loaded);
    EXPECT_EQ(engine::loadDocument(put("e.htm", "")).outcome, LoadOutcome::EndOfFile);
    EXPECT_EQ(engine::loadDocument((dir_ / "missing.htm").string()).outcome, LoadOutcome::CannotOpen);
    // A folder gives CannotOpen just as a missing file does.
    EXPECT_EQ(engine::loadDocument(dir_.string()).outcome, LoadOutcome::CannotOpen);
    const std::string ro = put("ro.htm", std::string(200, 'x') + "<");
    // The file is read-only yet yields NotText rather than CannotOpen, so loading needs only read
    // access. Its first 200 bytes hold no tag or break.
    fs::permissions(ro, fs::perms::owner_read);
    EXPECT_EQ(engine::loadDocument(ro).outcome, LoadOutcome::NotText);
    // The helpers place the file name at the start or in the middle of their fixed text.
    EXPECT_EQ(engine::notTextText("a.bin"), "a.binはテキストファイルではないのでは？");
    EXPECT_EQ(engine::heldByOtherText("a.htm"), "誰かがそのファイルa.htmを握っていませんか");
}

TEST(Normalize, MakesBreaksCrLfAndStopsAtNul)
{
    // Every lone LF, lone CR and CR LF becomes CR LF, and everything from a NUL on is dropped.
    EXPECT_EQ(engine::normalizeLineBreaks("a\nb\rc\r\nd"), "a\r\nb\r\nc\r\nd");
    EXPECT_EQ(engine::normalizeLineBreaks(std::string("<p>\0rest\n", 9)), "<p>");
    EXPECT_EQ(engine::normalizeLineBreaks("\n\n"), "\r\n\r\n");
    // A lead byte takes the byte after it along, even a line feed.
    EXPECT_EQ(engine::normalizeLineBreaks("\x81\n\n"), "\x81\n\r\n");
    EXPECT_EQ(engine::normalizeLineBreaks("\x93\xFA\n"), "\x93\xFA\r\n");
    // A lead byte at the very end has nothing to take along and stays as it is.
    EXPECT_EQ(engine::normalizeLineBreaks("\xE0"), "\xE0");
    const std::string big(100000, '\n');
    // Each of the 100000 line feeds gains a CR, giving 200000 bytes.
    EXPECT_EQ(engine::normalizeLineBreaks(big).size(), 200000u);
}

TEST_F(TempDir, LoadTextFileFailsWithTheOpenText)
{
    const std::string missing = (dir_ / "gone.htm").string();
    try {
        engine::loadTextFile(missing);
        FAIL();
    } catch (const common::FileError &e) {
        // The open text carries the full path as given.
        EXPECT_EQ(std::string(e.what()), "ファイル " + missing + " は開けません");
    }
    // On success the text comes back with its breaks normalised.
    EXPECT_EQ(engine::loadTextFile(put("x.htm", "a\nb")), "a\r\nb");
}

TEST(IgnoreList, SortsWithoutCaseAndKeepsEqualEntriesTogether)
{
    engine::IgnoreList l;
    // Insertion order is scrambled on purpose, so the result shows the list's own sorting.
    for (const char *e : {"IMG", "br", "BR", "", "A", "BR", "img"})
        l.insert(e);
    // Case is ignored when sorting, but entries equal apart from case keep a fixed order: upper
    // case before lower case, with exact duplicates next to each other. The empty entry sorts
    // first.
    EXPECT_EQ(l.entries(), (std::vector<std::string>{"", "A", "BR", "BR", "br", "IMG", "img"}));
    l.deduplicate();
    // deduplicate drops only exact duplicates, so BR and br both remain.
    EXPECT_EQ(l.entries(), (std::vector<std::string>{"", "A", "BR", "br", "IMG", "img"}));
    l.removeAt(0);
    // An index past the end is ignored, so only removing the empty entry counts, leaving five.
    l.removeAt(99);
    EXPECT_EQ(l.size(), 5u);
}

TEST(IgnoreList, FileFormat)
{
    // The 21 bytes split at every break, so CR CR yields an empty entry. The NUL ends the input,
    // so junk never arrives, and the entries come out sorted.
    const auto l = engine::IgnoreList::parse(std::string("IMG\r\nBR\nIMG\r\rHR\0junk", 21));
    EXPECT_EQ(l.entries(), (std::vector<std::string>{"", "BR", "HR", "IMG", "IMG"})); // no de-duplication on load
    // Every entry ends with CR LF, including the last and the empty one, and an empty list writes
    // nothing.
    EXPECT_EQ(l.serialize(), "\r\nBR\r\nHR\r\nIMG\r\nIMG\r\n");
    EXPECT_EQ(engine::IgnoreList().serialize(), "");
    EXPECT_TRUE(engine::IgnoreList::parse("").entries().empty());
    // A last entry without a break still counts.
    EXPECT_EQ(engine::IgnoreList::parse("BR").entries(), (std::vector<std::string>{"BR"}));
}

TEST_F(TempDir, IgnoreListLoadAndSave)
{
    const std::string path = (dir_ / "ignore.trm").string();
    try {
        engine::IgnoreList::load(path);
        FAIL();
    } catch (const common::FileError &e) {
        EXPECT_EQ(std::string(e.what()), "ファイル " + path + " は開けません");
    }
    engine::IgnoreList l;
    l.insert("BR");
    l.save(path);
    EXPECT_EQ(slurp(path), "BR\r\n");
    // The raw reader keeps blanks and file order and does no sorting.
    EXPECT_EQ(engine::readIgnoreFileLines(put("raw.trm", "img\r\n BR \r\nA")),
              (std::vector<std::string>{"img", " BR ", "A"}));
}

TEST_F(TempDir, AtomicWriteReplacesWholeOrNotAtAll)
{
    const std::string path = put("page.htm", "old contents");
    common::writeFileAtomic(path, "new");
    EXPECT_EQ(slurp(path), "new");
    // A target that cannot be replaced: the failure names it, nothing is left behind.
    const std::string sub = (dir_ / "sub").string();
    fs::create_directories(sub);
    try {
        // A folder cannot be replaced by a file, so the write fails with the create text.
        common::writeFileAtomic(sub, "x");
        FAIL();
    } catch (const common::FileError &e) {
        EXPECT_EQ(std::string(e.what()), "ファイル " + sub + " を作成できません");
    }
    try {
        // A missing parent folder also fails.
        common::writeFileAtomic((dir_ / "no" / "such.htm").string(), "x");
        FAIL();
    } catch (const common::FileError &) {
    }
    // Counting the entries shows that neither failure left a temporary file behind.
    std::size_t files = 0;
    for ([[maybe_unused]] const auto &e : fs::directory_iterator(dir_))
        ++files;
    EXPECT_EQ(files, 2u); // page.htm and sub
    EXPECT_EQ(slurp(path), "new");
}

} // namespace

namespace {

TEST(Normalize, AgreesWithTheRuleOnRandomBytes)
{
    // Bytes drawn mostly from the ones that matter: breaks, lead bytes, NUL.
    const unsigned char alphabet[] = {'\r', '\n', 'a', '<', 0x81, 0x9F, 0xE0, 0xFC, 0x40, 0xA0, 0x82, 0x00};
    std::uint32_t seed = 12345;
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        // The length, 0 to 23, is taken from the seed as the previous round left it.
        const int length = static_cast<int>(seed % 24);
        for (int k = 0; k < length; ++k) {
            seed = seed * 1664525u + 1013904223u;
            // On three rounds in four the last alphabet entry, NUL, is left out, so most texts run
            // to their end while NUL cases still come up each fourth round.
            const std::size_t pick = (seed >> 16) % (sizeof alphabet - (round % 4 == 0 ? 0 : 1));
            text += static_cast<char>(alphabet[pick]);
        }
        // Advancing here means a round with no bytes still changes the seed; otherwise a length of
        // 0 would repeat forever.
        seed = seed * 1664525u + 1013904223u;
        // ASSERT stops at the first mismatch and prints the input with its bytes escaped.
        ASSERT_EQ(engine::normalizeLineBreaks(text), reference::normalizeByTheRule(text)) << ::testing::PrintToString(text);
    }
}

} // namespace

namespace {

TEST(Lines, AgreeWithAPlainSplitOnRandomBytes)
{
    const char alphabet[] = {'\r', '\n', 'a', 'b', '\0'};
    std::uint32_t seed = 777;
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        seed = seed * 1664525u + 1013904223u;
        const int length = static_cast<int>((seed >> 16) % 16);
        for (int k = 0; k < length; ++k) {
            seed = seed * 1664525u + 1013904223u;
            // NUL is drawn only on every third round.
            text += alphabet[(seed >> 16) % (round % 3 == 0 ? 5 : 4)];
        }
        std::vector<std::string> want;
        std::string current;
        bool open = false;
        // The plain rule: stop at a NUL, treat CR LF as one break, and let each break close the
        // current line.
        for (std::size_t i = 0; i < text.size() && text[i] != '\0'; ++i) {
            if (text[i] == '\r' || text[i] == '\n') {
                want.push_back(current);
                current.clear();
                open = false;
                // The LF of a CR LF pair is skipped, so the pair closes only one line.
                if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                    ++i;
            } else {
                current += text[i];
                open = true;
            }
        }
        // A line is added at the end only if bytes followed the last break, which matches the
        // first test's rule that a final break adds nothing.
        if (open)
            want.push_back(current);
        ASSERT_EQ(engine::splitLineCopies(text), want) << ::testing::PrintToString(text);
    }
}

} // namespace
