// Inputs are read once (pipes, /dev/stdin, process substitution, FIFOs),
// endless inputs end, a folder is named as one, and the converting load
// applies the line-break rule to the converted text.
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <thread>

#include "common/fileio.h"
#include "common/sjiscodec.h"
#include "engine/document.h"
#include "engine/lines.h"
#include "engine/textfile.h"
#include "nkf32/nkfconvert.h"
#include "scratch.h"

namespace reliability {
namespace {

const std::string kPage = "<html>\n<body>\r<p>\x93\xFA\x96\x7B</p>\r\n</body>\n</html>\n";

TEST_F(Scratch, NestcliReadsStreamsOnce)
{
    const std::string page = put("p.htm", kPage);
    const std::string cli = std::string(NESTCLI);
    const Outcome fromFile = shell(cli + " lines " + page);
    ASSERT_EQ(fromFile.status, 0);
    ASSERT_NE(fromFile.out, "");
    const std::string fifo = path("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        const char *what;
        std::string command;
    } cases[] = {
        {"pipe to /dev/stdin", "cat " + page + " | " + cli + " lines /dev/stdin"},
        {"process substitution", cli + " lines <(cat " + page + ")"},
        {"FIFO with one writer", "(cat " + page + " > " + fifo + " &); timeout 20 " + cli + " lines " + fifo},
        {"redirected standard input", cli + " lines /dev/stdin < " + page},
    };
    for (const auto &c : cases) {
        const Outcome r = shell(c.command);
        EXPECT_EQ(r.status, 0) << c.what;
        EXPECT_EQ(r.out, fromFile.out) << c.what;
    }
    // The text check sees the bytes that are loaded: a stream that is not
    // text is refused, not loaded from its middle.
    const Outcome binary = shell("printf \"\\001<p>\" | " + cli + " lines /dev/stdin 2>&1");
    EXPECT_EQ(binary.status, 2);
    EXPECT_EQ(binary.out, "nestcli: stdinはテキストファイルではないのでは？\n");
}

TEST_F(Scratch, EndlessInputsEnd)
{
    const std::string cli = "timeout 60 " + std::string(NESTCLI);
    // The pair check's text ends at the first NUL; detect judges the start.
    const Outcome check = shell(cli + " check /dev/zero; echo rc=$?");
    EXPECT_EQ(check.out, "rc=0\n");
    const Outcome detect = shell(cli + " detect /dev/zero; echo rc=$?");
    EXPECT_EQ(detect.out, "ASCII\nrc=0\n");
    const Outcome lines = shell(cli + " lines /dev/zero 2>&1; echo rc=$?");
    EXPECT_EQ(lines.out, "nestcli: zeroはテキストファイルではないのでは？\nrc=2\n");
    const Outcome detectText = shell("yes \"<p>\" | " + cli + " detect /dev/stdin; echo rc=$?");
    EXPECT_EQ(detectText.out, "ASCII\nrc=0\n");

    // A text longer than the reader may hold is refused with a message.
    const std::string fifo = path("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::thread writer([&] {
        std::ofstream out(fifo, std::ios::binary);
        out << std::string(5000, '<');
    });
    engine::LoadRequest small;
    small.maxBytes = 4096;
    const engine::LoadedDocument d = engine::loadDocument(fifo, small);
    writer.join();
    EXPECT_EQ(d.outcome, engine::LoadOutcome::TooLarge);
    EXPECT_EQ(d.message, "ファイル " + fifo + " は大きすぎて読み込めません（0 MB まで）");

    common::ReadLimits limits;
    limits.maxBytes = 4096;
    EXPECT_EQ(common::readWholeFile(put("exact", std::string(4096, 'x')), limits).size(), 4096u);
    EXPECT_THROW(common::readWholeFile(put("over", std::string(4097, 'x')), limits), common::TooLargeError);
    limits.stopAtNul = true;
    EXPECT_EQ(common::readWholeFile(put("nul", std::string(3000, 'x') + '\0' + std::string(9000, 'y')), limits).size(),
              3000u);
    EXPECT_THROW(common::readWholeFile(put("nul2", std::string(5000, 'x') + '\0'), limits), common::TooLargeError);
}

// A mapped file over the limit is refused before it is read: its pages
// never come into the process (a sparse gigabyte would raise the peak by a
// gigabyte), and where a NUL ends the text only the part before the limit
// is looked at.
TEST_F(Scratch, LargeFilesAreRefusedUnread)
{
    common::ReadLimits limits;
    limits.maxBytes = 4096;
    EXPECT_EQ(common::FileBytes(put("exact", std::string(4096, 'x')), limits).view().size(), 4096u);
    EXPECT_THROW(common::FileBytes(put("over", std::string(4097, 'x')), limits), common::TooLargeError);

    const std::string sparse = path("sparse");
    {
        std::ofstream(sparse, std::ios::binary) << "<p>";
    }
    ASSERT_EQ(::truncate(sparse.c_str(), off_t{1} << 30), 0);
    auto peakKb = [] {
        struct rusage u {};
        ::getrusage(RUSAGE_SELF, &u);
        return u.ru_maxrss;
    };
    const long before = peakKb();
    EXPECT_THROW(common::FileBytes(sparse, limits), common::TooLargeError);
    limits.stopAtNul = true;
    EXPECT_EQ(common::FileBytes(sparse, limits).view(), "<p>");
    EXPECT_THROW(common::FileBytes(put("nul", std::string(5000, 'x') + '\0'), limits), common::TooLargeError);
    EXPECT_EQ(common::FileBytes(put("nul2", std::string(3000, 'x') + '\0' + std::string(9000, 'y')), limits).view().size(),
              3000u);
    EXPECT_LT(peakKb() - before, 64 * 1024);
}

TEST_F(Scratch, FolderIsNamedAsOne)
{
    const std::string cli = std::string(NESTCLI);
    const Outcome info = shell(cli + " version-info " + dir_.string() + " 2>&1; echo rc=$?");
    EXPECT_EQ(info.out, "nestcli: " + dir_.string() + " はフォルダです\nrc=2\n");
    const Outcome lines = shell(cli + " lines " + dir_.string() + " 2>&1; echo rc=$?");
    EXPECT_EQ(lines.out, "nestcli: " + dir_.string() + " はフォルダです\nrc=2\n");
    EXPECT_THROW(common::readWholeFile(dir_.string()), common::FileError);
}

// The converting load as the programs run it.
engine::LoadedDocument loadConverted(std::string_view bytes)
{
    static const engine::Conversion toSjis{[] { return SetNkfOption("-s") == 0; }, nkf::keeps, nkf::convert};
    engine::LoadRequest request;
    request.conversion = &toSjis;
    return engine::loadDocumentBytes(bytes, request);
}

std::string convertTo(const char *option, const std::string &sjis)
{
    EXPECT_EQ(SetNkfOption(option), 0);
    std::string out;
    EXPECT_TRUE(nkf::convert(sjis, out));
    return out;
}

TEST(ConvertingLoad, BreaksAfterUtf8AndEucBytesAreBreaks)
{
    // "。" is E3 80 82 in UTF-8 and A1 A3 in EUC-JP: its last byte lies in
    // the Shift-JIS lead range, and the break after it is still a break.
    const std::string sjisForm = "<p>\x81\x42\n\x81\x42\r<pre>\x82\xA0\r\n</pre>";
    const std::string want = "<p>\x81\x42\r\n\x81\x42\r\n<pre>\x82\xA0\r\n</pre>";
    EXPECT_EQ(loadConverted("<p>\xE3\x80\x82\n\xE3\x80\x82\r<pre>\xE3\x81\x82\r\n</pre>").text, want);
    EXPECT_EQ(loadConverted(sjisForm).text, want);
    EXPECT_EQ(loadConverted(convertTo("-e", sjisForm)).text, want);
}

TEST(ConvertingLoad, EveryCodeLoadsAsItsShiftJisFormOnRealPages)
{
    // Real pages with line breaks of every kind put after random characters,
    // in each code: the converted load equals the plain load of the
    // Shift-JIS form.
    std::mt19937 random(20261215);
    for (const char *piece : {"ch01", "ch03", "ch06", "ch10", "pr01"}) {
        const std::string base = Scratch::slurp(std::string(NKF32_FIXTURES) + "/" + piece + ".sjis");
        ASSERT_FALSE(base.empty()) << piece;
        for (int round = 0; round < 4; ++round) {
            std::string sjis;
            for (std::size_t i = 0; i < base.size(); ++i) {
                const auto c = static_cast<unsigned char>(base[i]);
                const std::size_t width = common::isCp932Lead(c) && i + 1 < base.size() ? 2 : 1;
                sjis.append(base, i, width);
                i += width - 1;
                if (random() % 8 == 0)
                    sjis += std::array<const char *, 3>{"\n", "\r", "\r\n"}[random() % 3];
            }
            const engine::LoadedDocument plain = engine::loadDocumentBytes(sjis);
            ASSERT_EQ(plain.outcome, engine::LoadOutcome::Loaded);
            for (const char *option : {"-w", "-e", "-j"}) {
                const engine::LoadedDocument converted = loadConverted(convertTo(option, sjis));
                ASSERT_EQ(converted.outcome, engine::LoadOutcome::Loaded);
                EXPECT_EQ(converted.text, plain.text) << piece << " " << option << " round " << round;
            }
        }
    }
}

TEST(ConvertingLoad, TextKeptAsItIsEqualsTheConvertersOutput)
{
    // The load skips the converter when it would give the bytes back; on
    // Shift-JIS pages with and without bytes that are no character, on
    // ASCII and on other codes the text is the converter's all the same.
    const engine::Conversion always{[] { return SetNkfOption("-s") == 0; }, {}, nkf::convert};
    engine::LoadRequest request;
    request.conversion = &always;
    std::mt19937 random(7);
    for (const char *name : {"ch01.sjis", "ch06.sjis", "pr01.sjis", "ch03.euc", "ch04.utf8", "ch05.jis"}) {
        std::string page = Scratch::slurp(std::string(NKF32_FIXTURES) + "/" + name);
        for (int round = 0; round < 3; ++round) {
            const engine::LoadedDocument kept = loadConverted(page);
            const engine::LoadedDocument converted = engine::loadDocumentBytes(page, request);
            ASSERT_EQ(kept.outcome, engine::LoadOutcome::Loaded);
            EXPECT_EQ(kept.text, converted.text) << name << " round " << round;
            // Next round: a byte that is no character, or a cut lead byte.
            const char bad[] = {'\x80', '\xA0', '\xFD', '\xFF', '\x81'};
            page.insert(random() % page.size(), 1, bad[random() % 5]);
        }
    }
    EXPECT_EQ(loadConverted("<p>ascii only\n").text, "<p>ascii only\r\n");
}

TEST(ConvertingLoad, RefusedOptionGivesTheEmptyTextAndFailuresAreValues)
{
    const engine::Conversion refused{[] { return false; }, {}, nkf::convert};
    const engine::Conversion failing{[] { return true; }, {}, [](std::string_view, std::string &) { return false; }};
    engine::LoadRequest r;
    r.conversion = &refused;
    EXPECT_EQ(engine::loadDocumentBytes("<p>", r).outcome, engine::LoadOutcome::Loaded);
    EXPECT_EQ(engine::loadDocumentBytes("<p>", r).text, "");
    r.conversion = &failing;
    EXPECT_EQ(engine::loadDocumentBytes("<p>", r).outcome, engine::LoadOutcome::ConversionFailed);
    EXPECT_EQ(engine::loadDocumentBytes(std::string("\x01<p>", 4), r).outcome, engine::LoadOutcome::NotText);
}

// A large mapped page is asked whether it is kept while its line breaks are
// made, and its pages leave memory behind that walk: when the answer is no,
// the converter still gets every byte of the file.
TEST_F(Scratch, LargeMappedPageConvertedAfterTheWalkSeesEveryByte)
{
    std::string page;
    for (int i = 0; page.size() < (std::size_t{9} << 20); ++i)
        page += "<p>line " + std::to_string(i) + (i % 3 ? "\n" : "\r\n");
    const std::string file = put("big.htm", page);
    for (const bool kept : {false, true}) {
        const engine::Conversion upper{{},
                                       [kept](std::string_view) { return kept; },
                                       [](std::string_view in, std::string &out) {
                                           out.assign(in);
                                           for (char &c : out)
                                               c = engine::upperAscii(c);
                                           return true;
                                       }};
        engine::LoadRequest request;
        request.conversion = &upper;
        const engine::LoadedDocument d = engine::loadDocument(file, request);
        ASSERT_EQ(d.outcome, engine::LoadOutcome::Loaded);
        EXPECT_TRUE(d.text == engine::normalizeLineBreaks(kept ? page : engine::upperAscii(page))) << "kept " << kept;
    }
}

} // namespace
} // namespace reliability
