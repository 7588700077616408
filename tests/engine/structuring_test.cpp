/*
 * Tests a structuring pass that starts a new line before each '<' and indents it by a counter.
 * Opening tags raise the counter by two and closing tags lower it, unless the upper-cased tag name
 * is in the excluded set. A table of cases checks structureText output byte for byte. Further
 * tests cover the line and view records of structure(), the (output length, position) pairs
 * reported to a PassObserver, the TraceWriter log file, the streamed structureTo pieces, and
 * random pages compared against passByTheRules, a plain per-byte restatement of the rules.
 * TraceFile tests work in a per-process temporary directory that is removed after each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/fileio.h"
#include "engine/structuring.h"
#include "engine/tracewriter.h"
#include "randompages.h"

using engine::TagSet;

namespace {

// An empty exclusion list builds a TagSet that excludes nothing, so every ordinary tag moves the
// counter.
std::string run(const std::string &text, std::vector<std::string> excluded = {})
{
    return engine::structureText(text, TagSet(excluded));
}

// One table row: the source text, the names to exclude (upper-case, because lower-case entries
// never match the upper-cased names the pass reads), and the exact expected output.
struct Case {
    const char *name;
    std::string source;
    std::vector<std::string> excluded;
    std::string expected;
};

// Lets gtest print only the case name when a parameter fails, instead of dumping long source
// strings.
void PrintTo(const Case &c, std::ostream *os) { *os << c.name; }

class StructuringCases : public ::testing::TestWithParam<Case> {};

TEST_P(StructuringCases, ProducesIndentedText)
{
    const Case &c = GetParam();
    EXPECT_EQ(run(c.source, c.excluded), c.expected) << c.name;
}

// The break the pass inserts before each tag outside raw mode; raw-mode text keeps the source's
// own breaks, so some expected strings spell "\r\n" or "\n" literally.
const std::string L = "\r\n";

// Worked example traced: "<html>" is written at 0 blanks and raises the counter to 2; "<body>"
// gets 2 blanks and raises it to 4; "<br/>" gets 4 blanks and raises it to 6, and "/>" takes that
// step of 2 back to 4; "Hi" stays on its line; "</body>" lowers to 2 before indenting; "</html>"
// lowers to 0. Test names use the index because case names hold blanks and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Pass, StructuringCases,
    ::testing::Values(
        Case{"worked example (the / of /> is kept)", "<html><body><br/>Hi</body></html>", {},
             L + "<html>" + L + "  <body>" + L + "    <br/>Hi" + L + "  </body>" + L + "</html>"},
        Case{"empty text", "", {}, ""},
        Case{"no tag: control bytes dropped, one line", "ab\tc\r\nd", {}, "abcd"},
        Case{"blanks before the first tag make a line of blanks", "  <a>", {}, "  " + L + "<a>"},
        Case{"void element with a slash takes its step back and keeps its slash", "<br/><p>", {},
             L + "<br/>" + L + "<p>"},
        Case{"an SVG path closing itself is shown as it stands", "<svg><path d=\"M0 0\"/></svg>", {},
             L + "<svg>" + L + "  <path d=\"M0 0\"/>" + L + "</svg>"},
        Case{"blank before the slash is kept, and the slash too", "<br /><p>", {}, L + "<br />" + L + "<p>"},
        Case{"excluded tag never moves the counter", "<br><p>", {"BR"}, L + "<br>" + L + "<p>"},
        Case{"not excluded tag opens a level", "<br><p>", {}, L + "<br>" + L + "  <p>"},
        Case{"lower-case entry never matches", "<br><p>", {"br"}, L + "<br>" + L + "  <p>"},
        Case{"comments, declarations, PIs and server blocks are neutral",
             "<!-- note --><!DOCTYPE html><?xml version='1.0'?><%= x %><a>", {},
             L + "<!-- note -->" + L + "<!DOCTYPE html>" + L + "<?xml version='1.0'?>" + L + "<%= x %>" + L + "<a>"},
        Case{"a < inside a comment starts a line", "<!-- a <b> -->", {}, L + "<!-- a " + L + "<b> -->"},
        Case{"raw mode keeps the source's breaks and shifts lines",
             "<a><b><pre>\r\na  b\r\n</pre>", {},
             L + "<a>" + L + "  <b>" + L + "    <pre>\r\n      a  b\r\n    </pre>"},
        Case{"raw mode: a < inside a line is copied unchanged, not shifted",
             "<div><script>if (a<b) document.write(\"<p>\")</script>", {},
             L + "<div>" + L + "  <script>if (a<b) document.write(\"<p>\")</script>"},
        Case{"raw mode: a comment opener right after <script> is not shifted", "<div><script><!--\r\nx\r\n--></script>",
             {}, L + "<div>" + L + "  <script><!--\r\n    x\r\n    --></script>"},
        Case{"second opening SCRIPT keeps raw mode; the second closing one is ordinary",
             "<div><script><script></script></script><p>", {},
             L + "<div>" + L + "  <script><script></script>" + L + "</script>" + L + "<p>"},
        Case{"closing PRE ends raw mode begun by SCRIPT", "<script>x</pre><a><b>", {},
             L + "<script>x</pre>" + L + "<a>" + L + "  <b>"},
        Case{"raw mode: /> is copied and leaves the counter alone; inner tags are not shifted",
             "<div><pre>x<br />y<i/></pre></div><p>", {},
             L + "<div>" + L + "  <pre>x<br />y<i/></pre>" + L + "</div>" + L + "<p>"},
        Case{"raw mode: a line starting with < gets counter blanks, others counter + 2",
             "<div><pre>\n<b>\nc\n</pre>", {},
             L + "<div>" + L + "  <pre>\n  <b>\n    c\n  </pre>"},
        Case{"unclosed tags add two each", "<a><b><c>", {}, L + "<a>" + L + "  <b>" + L + "    <c>"},
        Case{"surplus closing tags stay at column 0", "</a></b><c>", {}, L + "</a>" + L + "</b>" + L + "<c>"},
        Case{"a < in running text opens a level with an empty name", "a < b<c>", {},
             "a " + L + "< b" + L + "  <c>"},
        Case{"</> takes the step twice and keeps its slashes", "<a><b></><c>", {},
             L + "<a>" + L + "  <b>" + L + "  </>" + L + "<c>"},
        Case{"/> after a closing tag at column 0 leaves the counter below 0 until a tag clamps it",
             "</a>/><b><c>", {}, L + "</a>/>" + L + "<b>" + L + "<c>"},
        Case{"a line break ends a tag name and keeps the words apart", "<td\r\nclass=x><p>", {"TD"},
             L + "<td class=x>" + L + "<p>"},
        Case{"attributes on the next line: the excluded IMG stays excluded",
             "<img\r\n src=\"a.png\"><p>", {"IMG"}, L + "<img src=\"a.png\">" + L + "<p>"},
        Case{"a TAB between name and attribute becomes one blank", "<img\tsrc=y><br\nclass=x><p>", {"IMG", "BR"},
             L + "<img src=y>" + L + "<br class=x>" + L + "<p>"},
        Case{"a run of dropped bytes inside a tag gives one blank, before the next word byte",
             "<a\r\n\t\x01href=x\r\n>t\r\nu</a>", {},
             L + "<a href=x >tu" + L + "</a>"},
        Case{"dropped bytes next to a blank or before < add nothing", "<a \r\nb\r\n <c\n<d>", {},
             L + "<a b " + L + "  <c" + L + "    <d>"},
        Case{"a line break ends SCRIPT, which enters raw mode", "<script\r\nsrc=a>x</script><p>", {},
             L + "<script\r\n  src=a>x</script>" + L + "<p>"},
        Case{"a line break ends a closing name", "<pre>a</pre\n><p>", {},
             L + "<pre>a</pre >" + L + "<p>"},
        Case{"a name is at most 256 bytes", "<" + std::string(300, 'x') + "><p>", {std::string(256, 'X')},
             L + "<" + std::string(300, 'x') + ">" + L + "<p>"},
        Case{"a name of 257 bytes is never seen", "<" + std::string(300, 'x') + "><p>", {std::string(257, 'X')},
             L + "<" + std::string(300, 'x') + ">" + L + "  <p>"},
        Case{"closing names hold at most 255 bytes", "<a></" + std::string(300, 'x') + "><p>",
             {std::string(255, 'X')}, L + "<a>" + L + "  </" + std::string(300, 'x') + ">" + L + "  <p>"},
        Case{"Shift-JIS text passes unchanged", "<p>\x93\xFA\x96\x7B\x8C\xEA</p>", {},
             L + "<p>\x93\xFA\x96\x7B\x8C\xEA" + L + "</p>"},
        Case{"the indent step before any tag is 0", "/><a>", {}, "/>" + L + "<a>"}),
    [](const ::testing::TestParamInfo<Case> &info) { return "case" + std::to_string(info.index); });

TEST(Structuring, LinesAndViewLines)
{
    // The text yields five lines: the blanks before the first tag, "<a>", the pre line, and two
    // lines from the raw breaks, with the blank-only line indented by counter + 2.
    const auto r = engine::structure("  <a><pre>\r\n\r\nx</pre>", TagSet());
    std::vector<std::string> lines, view;
    for (std::size_t i = 0; i < r.lineCount(); ++i)
        lines.emplace_back(r.lineText(i));
    for (std::size_t i = 0; i < r.viewCount(); ++i)
        view.emplace_back(r.lineText(r.viewLine(i)));
    EXPECT_EQ(lines, (std::vector<std::string>{"  ", "<a>", "  <pre>", "    ", "    x</pre>"}));
    EXPECT_EQ(view, lines); // a line of blanks alone stays
    // For "<a>" the empty line before the inserted break still counts as a line but is left out of
    // the view, so the view has one entry.
    const auto r2 = engine::structure("<a>", TagSet());
    EXPECT_EQ(r2.lineCount(), 2u);
    EXPECT_EQ(r2.viewCount(), 1u);
}

// Keeps every (output length so far, 1-based source position) pair the pass reports, in call
// order.
struct Recorder : engine::PassObserver {
    std::vector<std::pair<std::size_t, std::size_t>> seen;
    void traced(std::size_t out, std::size_t pos) override { seen.emplace_back(out, pos); }
};

TEST(Structuring, ObserverSeesEveryPositionButTheSlashOfAnEmptyElementEndWhichCountsWithTheNext)
{
    Recorder rec;
    // Trace: '<' at 1 leaves "\r\n<" (3); 'a' at 2 gives 4; the '/' at 3 is not reported alone;
    // '>' at 4 gives 6 with the slash counted; 'b' at 5 gives 7; the control byte at 6 is dropped,
    // so the length stays 7.
    const auto r = engine::structure("<a/>b\x01", TagSet(), &rec);
    const std::vector<std::pair<std::size_t, std::size_t>> want{{3, 1}, {4, 2}, {6, 4}, {7, 5}, {7, 6}};
    EXPECT_EQ(rec.seen, want);
    EXPECT_EQ(r.tracedPositions, 5u);
    // The first trace line of the worked example.
    Recorder rec2;
    // The worked example is 33 bytes; only the slash of "/>" goes unreported, giving 32 pairs.
    engine::structure("<html><body><br/>Hi</body></html>", TagSet(), &rec2);
    ASSERT_FALSE(rec2.seen.empty());
    EXPECT_EQ(rec2.seen.front(), (std::pair<std::size_t, std::size_t>{3, 1}));
    EXPECT_EQ(rec2.seen.size(), 32u);
    // In raw mode the "/" of "/>" is an ordinary byte.
    Recorder rec3;
    // All 8 bytes of "<pre>a/>" are reported, because inside PRE the slash is copied like any
    // other byte.
    engine::structure("<pre>a/>", TagSet(), &rec3);
    EXPECT_EQ(rec3.seen.size(), 8u);
}

TEST(Structuring, ObserverAndPlainPassAgree)
{
    std::string text;
    // Two hundred copies of a piece mixing tabs, Shift-JIS bytes, a '<' inside SCRIPT, and "/>"
    // inside PRE, with BR excluded.
    for (int i = 0; i < 200; ++i)
        text += "<div class=x>\t\x93\xFA text <br/> <script>if(a<b){}\r\n</script>\n<pre>\n x/>\n</pre></div>";
    Recorder rec;
    const auto withObserver = engine::structure(text, TagSet(std::vector<std::string>{"BR"}), &rec);
    const auto plain = engine::structure(text, TagSet(std::vector<std::string>{"BR"}));
    // Attaching an observer must not change the output, and the last reported length must be the
    // final output length.
    EXPECT_EQ(withObserver.output(), plain.output());
    ASSERT_EQ(rec.seen.size(), withObserver.tracedPositions);
    EXPECT_EQ(rec.seen.back().first, plain.output().size());
    EXPECT_EQ(plain.outputLength(), plain.output().size());
    // Source positions must rise strictly from one report to the next.
    for (std::size_t i = 1; i < rec.seen.size(); ++i)
        ASSERT_LT(rec.seen[i - 1].second, rec.seen[i].second);
}

// Each process gets its own directory, named by its process id, so runs in separate processes do
// not share log files.
class TraceFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = std::filesystem::temp_directory_path() / ("trace_test_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    static std::string slurp(const std::filesystem::path &p)
    {
        std::ifstream in(p, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    std::filesystem::path dir_;
};

TEST_F(TraceFile, AppendsOneLinePerTracedPositionAcrossPassesCountingTheKeptSlash)
{
    // Two passes, each with its own writer on the same path, must append rather than overwrite.
    // Each line is "cntm=<output length> i=<position>" ended by CRLF, matching the Recorder pairs
    // of the earlier "<a/>b" trace.
    const auto log = (dir_ / "runlog.log").string();
    for (int pass = 0; pass < 2; ++pass) {
        engine::TraceWriter w(log);
        engine::structure("<a/>b", TagSet(), &w);
        w.finish();
    }
    const std::string once = "cntm=3 i=1\r\ncntm=4 i=2\r\ncntm=6 i=4\r\ncntm=7 i=5\r\n";
    EXPECT_EQ(slurp(log), once + once);
}

// The trace counts its numbers up in place; every line must still read as
// the numbers written afresh, across carries and jumps of every size.
TEST_F(TraceFile, LinesAreTheObservedNumbersWrittenInDecimal)
{
    std::string page;
    // The mixed tags, raw blocks and long run of 'y' push both numbers through many carries and
    // new digits. The Recorder pass gives the expected lines, and a failure message shows 40 bytes
    // on either side of the first differing byte.
    for (int i = 0; i < 4000; ++i)
        page += (i % 7 == 0) ? "<div>\r\n" : (i % 5 == 0) ? "</div>text" : (i % 3 == 0) ? "<pre>\n a\n</pre>" : "x<br/>";
    page += std::string(120000, 'y');
    Recorder rec;
    engine::structure(page, TagSet(), &rec);
    const auto log = (dir_ / "runlog.log").string();
    engine::TraceWriter w(log);
    engine::structure(page, TagSet(), &w);
    w.finish();
    std::string expected;
    for (const auto &[out, pos] : rec.seen)
        expected += "cntm=" + std::to_string(out) + " i=" + std::to_string(pos) + "\r\n";
    const std::string got = slurp(log);
    const auto diff = std::mismatch(got.begin(), got.end(), expected.begin(), expected.end());
    const auto at = static_cast<std::size_t>(diff.first - got.begin());
    EXPECT_TRUE(diff.first == got.end() && diff.second == expected.end())
        << "first difference at byte " << at << ": " << got.substr(at > 40 ? at - 40 : 0, 80);
}

// Calls made straight to the writer, around the points where the numbers
// gain a digit or carry into the hundreds, in runs and one at a time.
TEST_F(TraceFile, RunsAndSinglePositionsAcrossCarriesAndNewDigits)
{
    // A nonzero count calls tracedRun for that many consecutive positions, with output and
    // position each rising by one per step.
    struct Call {
        std::size_t output, position, count; // count 0: one traced() call
    };
    const std::vector<std::vector<Call>> cases = {
        {{1, 1, 30}},                                  // from one digit to two
        {{5, 95, 10}, {20, 105, 0}, {21, 106, 200}},   // only the position gains a digit first
        {{95, 3, 10}, {105, 13, 0}, {105, 14, 0}},     // only the output length does
        {{990, 990, 25}, {1015, 1015, 0}, {1016, 1016, 1}},
        {{99, 98, 0}, {99, 99, 0}, {150, 100, 0}, {151, 101, 120}}, // grown past the hundreds
        {{9999999999, 99999999, 3}, {10000000050, 100000002, 2}},
        {{12, 40, 70}, {500, 200, 150}, {7, 9, 0}, {8, 10, 0}, {9, 11, 5}}, // jumps
    };
    for (std::size_t n = 0; n < cases.size(); ++n) {
        const auto log = dir_ / ("runlog" + std::to_string(n) + ".log");
        std::string expected;
        {
            engine::TraceWriter w(log.string());
            for (const Call &c : cases[n]) {
                if (c.count == 0)
                    w.traced(c.output, c.position);
                else
                    w.tracedRun(c.output, c.position, c.count);
                // A count of 0 still stands for one traced() call, so at least one expected line
                // is built.
                for (std::size_t k = 0; k < std::max<std::size_t>(c.count, 1); ++k)
                    expected += "cntm=" + std::to_string(c.output + k) + " i=" + std::to_string(c.position + k) + "\r\n";
            }
            w.finish();
        }
        EXPECT_EQ(slurp(log), expected) << "case " << n;
    }
}

TEST_F(TraceFile, EmptyTextWritesNoLineAndCreatesNoFile)
{
    const auto log = dir_ / "runlog.log";
    engine::TraceWriter w(log.string());
    // With nothing traced, the writer must not leave even an empty log file behind.
    engine::structure("", TagSet(), &w);
    w.finish();
    EXPECT_FALSE(std::filesystem::exists(log));
}

TEST_F(TraceFile, LargePassFlushesThroughTheBuffer)
{
    const auto log = (dir_ / "runlog.log").string();
    // Every 'x' is copied one for one and reported, so there is one line per byte, the last being
    // "cntm=200000 i=200000". The text is long enough that the writer must flush during the pass,
    // not only at finish().
    const std::string text(200000, 'x');
    engine::TraceWriter w(log);
    engine::structure(text, TagSet(), &w);
    w.finish();
    const std::string all = slurp(log);
    EXPECT_EQ(std::count(all.begin(), all.end(), '\n'), 200000);
    EXPECT_NE(all.find("cntm=200000 i=200000\r\n"), std::string::npos);
}

TEST_F(TraceFile, UnwritableTraceEndsThePassWithTheFailureText)
{
    {
        // The parent directory does not exist, so the write failure must come out of structure()
        // itself as common::FileError with a non-empty message, stopping the pass.
        engine::TraceWriter w((dir_ / "missing" / "runlog.log").string());
        try {
            engine::structure("<a>", TagSet(), &w);
            FAIL() << "pass went on";
        } catch (const common::FileError &e) {
            EXPECT_STRNE(e.what(), "");
        }
    }
    // Writes to /dev/full fail for lack of space. The failure may surface during the pass or at
    // finish(), and must carry the engine's fixed disk-full message.
    if (std::filesystem::exists("/dev/full")) {
        engine::TraceWriter w("/dev/full");
        try {
            engine::structure(std::string(200000, 'x'), TagSet(), &w);
            w.finish();
            FAIL() << "a full disk went unnoticed";
        } catch (const common::FileError &e) {
            EXPECT_EQ(std::string(e.what()), "ディスクがいっぱいです");
        }
    }
}

} // namespace

namespace {

TEST(Structuring, StreamedOutputEqualsTheWholeOutput)
{
    std::string text;
    // About 3 MB of input is enough that the sink receives more than two pieces; their
    // concatenation must equal the whole output.
    while (text.size() < 3'000'000)
        text += "<div><p>\x93\xFA\x96\x7B text<br/></p><pre>\n  x\n</pre></div>";
    const std::string whole = engine::structureText(text, TagSet());
    std::string streamed;
    std::size_t pieces = 0;
    Recorder rec;
    const std::size_t traced = engine::structureTo(
        text, TagSet(),
        [&](std::string_view piece) {
            streamed += piece;
            ++pieces;
        },
        &rec);
    EXPECT_EQ(streamed, whole);
    EXPECT_GT(pieces, 2u);
    // structureTo returns the number of traced positions, which must match what the observer saw.
    EXPECT_EQ(traced, rec.seen.size());
    EXPECT_EQ(rec.seen.back().first, whole.size());
}

} // namespace

namespace {

// The pass written plainly, one position at a time, as the rules read; the
// engine's copy runs, lookups and line records are checked against it.
std::string passByTheRules(const std::string &t, const std::vector<std::string> &excluded)
{
    // counter is the indent in blanks, and step is the last change applied to it, which a later
    // "/>" takes back. raw is set between an opening SCRIPT or PRE and a closing one. inTag, word
    // and glue decide whether a run of dropped control bytes inside a tag leaves one blank.
    const std::size_t n = t.size();
    std::string out;
    long long counter = 0, step = 0;
    bool raw = false;
    bool inTag = false, word = false, glue = false;
    auto isExcluded = [&](const std::string &name) {
        return std::find(excluded.begin(), excluded.end(), name) != excluded.end();
    };
    // Reads a tag name starting from offset 1 (after '<') or 2 (after "</"), upper-casing a to z,
    // so opening names hold at most 256 bytes and closing names at most 255. The name never takes
    // the text's last byte, stops before '/', '>' or whitespace, and ends right after '!', '?' or
    // (opening only) '%'; so "<!DOCTYPE" reads as "!".
    auto scan = [&](std::size_t i, std::size_t from, bool opening) { // i is 1-based
        std::string name;
        for (std::size_t j = from; j <= 256; ++j) {
            if (i + j >= n)
                break;
            const char c = t[i + j - 1];
            if (c == '/' || c == '>' || c == '\t' || c == ' ' || c == '\r' || c == '\n')
                break;
            name += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
            if (c == '!' || c == '?' || (opening && c == '%'))
                break;
        }
        return name;
    };
    // glue means control bytes came between word bytes inside a tag, so one blank is put back
    // before the next non-blank byte. For example, "<td\r\nclass" becomes "<td class".
    auto copyWord = [&](char c) { // a byte kept in structuring mode
        if (glue && c != ' ')
            out += ' ';
        glue = false;
        out += c;
        word = c != ' ';
    };
    for (std::size_t i = 1; i <= n; ++i) {
        const char b = t[i - 1];
        const bool hasNext = i < n;
        const char next = hasNext ? t[i] : '\0';
        // Outside raw mode, "/>" undoes the last step, even one left over from a closing tag;
        // before any tag the step is 0. The '>' is copied on the next turn.
        if (!raw && b == '/' && next == '>') {
            counter -= step;
            copyWord('/');
            continue;
        }
        if (b == '<') {
            // Outside raw mode every '<' starts a fresh line and is indented. In raw mode, a '<'
            // is indented only when it begins a source line, and then by counter blanks, since the
            // '\n' branch added none.
            const bool shift = !raw || (i >= 2 && t[i - 2] == '\n');
            if (!raw)
                out += "\r\n";
            glue = false;
            if (next == '/') {
                const std::string name = scan(i, 2, false);
                // Inside raw mode only a closing SCRIPT or PRE ends it, and neither moves the
                // counter. Outside raw mode the counter is lowered before indenting, so a closing
                // tag lines up with its opener.
                if (raw) {
                    if (name == "SCRIPT" || name == "PRE")
                        raw = false;
                } else {
                    step = isExcluded(name) ? 0 : 2;
                    counter -= step;
                }
                if (shift && counter > 0)
                    out.append(static_cast<std::size_t>(counter), ' ');
            } else {
                // Opening tags are indented before the counter rises, so their contents sit two
                // blanks deeper. SCRIPT and PRE enter raw mode and leave counter and step alone.
                // Comments, declarations, processing instructions and server blocks read as "!",
                // "?" or "%" and take step 0.
                if (shift && counter > 0)
                    out.append(static_cast<std::size_t>(counter), ' ');
                const std::string name = scan(i, 1, true);
                if (name == "SCRIPT" || name == "PRE") {
                    raw = true;
                } else {
                    step = (isExcluded(name) || name == "!" || name == "?" || name == "%") ? 0 : 2;
                    if (!raw)
                        counter += step;
                }
            }
            // Only a tag clamps the counter, so after "</a>/>" it stays below zero until the next
            // '<'.
            if (counter < 0)
                counter = 0;
            inTag = true;
        }
        // Raw mode copies every byte, control bytes included. A source break not followed by '<'
        // gets counter + 2 blanks, so raw lines sit inside their block.
        if (raw) {
            out += b;
            if (b == '\n' && next != '<' && counter + 2 > 0)
                out.append(static_cast<std::size_t>(counter + 2), ' ');
        } else if (static_cast<unsigned char>(b) >= 0x20) {
            copyWord(b);
            if (b == '>') {
                inTag = false;
                word = false;
            }
        } else {
            // Control bytes are dropped; they leave a blank only inside a tag right after a word
            // byte.
            glue = glue || (inTag && word);
            word = false;
        }
    }
    return out;
}

TEST(Structuring, AgreesWithThePlainRulesOnRandomPages)
{
    // The fragments aim at boundaries: split "/>", "</", names across breaks, a lead byte before
    // '<', and bare "!", "?" and "%".
    const char *const pieces[] = {"<", ">", "/", "/>", "</", "<!", "<?", "<%", " ", "\t", "\r\n", "\n", "\r",
                                  "pre", "PRE", "script", "br", "p", "x", "\x93\xFA", "\x81<", "<br/>", "</pre>",
                                  "<script>", "</script>", "<p>", "</p>", "%", "!", "?", "<a\r\nhref=x>", "\t", "\x01",
                                  "<pre\n>", "\r\n<", "\n<", "x<y"};
    // "P/" can never match, because a name read by the pass stops before '/'. The fixed seed makes
    // the 5000 pages the same on every run.
    const std::vector<std::string> excluded{"BR", "P/"};
    RandomPages pages(4242, {std::begin(pieces), std::end(pieces)}, 40);
    for (int round = 0; round < 5000; ++round) {
        const std::string page = pages.next();
        const auto r = engine::structure(page, TagSet(excluded));
        const std::string expected = passByTheRules(page, excluded);
        ASSERT_EQ(r.output(), expected) << ::testing::PrintToString(page);
        ASSERT_EQ(r.outputLength(), expected.size());
        // The lines are the output split at its line breaks.
        const auto split = engine::splitLineCopies(expected);
        ASSERT_EQ(r.lineCount(), split.size()) << ::testing::PrintToString(page);
        for (std::size_t i = 0; i < split.size(); ++i)
            ASSERT_EQ(r.lineText(i), split[i]) << ::testing::PrintToString(page);
    }
}

} // namespace
