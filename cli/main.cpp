// nestcli: the structuring pass, the tree, the structured source and the
// tag-pair check from the command line, byte for byte as the windows see them.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "common/fileio.h"
#include "common/programfiles.h"
#include "common/sjiscodec.h"
#include "common/version/versioninfo.h"
#include "engine/ignorelist.h"
#include "engine/indenttree.h"
#include "engine/paircheck.h"
#include "engine/saving.h"
#include "engine/structuring.h"
#include "engine/document.h"
#include "engine/textfile.h"
#include "engine/tracewriter.h"
#include "nkf32/nkf32.h"
#include "nkf32/nkfconvert.h"

namespace {

// Printed whole to standard error after a usage error, and to standard output for -h or --help.
const char *const kUsage =
    "使い方: nestcli COMMAND FILE [OPTIONS]\n"
    "\n"
    "Commands:\n"
    "  structure FILE        the indented text, exactly as the structuring pass builds it\n"
    "  lines FILE            the indented lines without the empty ones, each followed by CR LF\n"
    "                        (the bytes of the hand-over file to pairscan)\n"
    "  tree FILE             the indentation tree, one node a line in display order:\n"
    "                        depth (0 = top level), TAB, node text, LF\n"
    "  save FILE [-o OUT]    the structured source, to standard output or atomically to OUT\n"
    "  check FILE            the tag-pair check of an indented text: line number, TAB,\n"
    "                        \"子は？\" or empty, TAB, \"親は？\" or empty, TAB, the line, LF;\n"
    "                        exit status 1 when any line is marked\n"
    "  detect FILE           the Kanji code of the file's bytes, one word: ISO-2022-JP,\n"
    "                        EUC-JP, Shift_JIS, UTF-8 or ASCII\n"
    "  version-info FILE     the version block of a program file (ours or a Windows one):\n"
    "                        sixteen Name=value lines, OsText ... SpecialBuild, empty\n"
    "                        values for what the file does not carry\n"
    "\n"
    "Options:\n"
    "  --ignore LIST         excluded-tag list in the ignore.trm format (default: the user's copy\n"
    "                        of nestview's list when the program folder is read-only,\n"
    "                        else ignore.trm beside the program, else none)\n"
    "  --trace LOG           append the pass's trace lines (cntm=... i=...) to LOG\n"
    "  --sjis                convert the loaded file to Shift-JIS (nkf32, code detected)\n"
    "                        before structuring, as the main window's switch\n"
    "                        \"Shift-JISに変換して処理\" does\n"
    "  --utf8                write text as UTF-8 for terminals (default: the Shift-JIS bytes)\n"
    "  -o OUT                with save: write the structured source to OUT (a link is\n"
    "                        followed; a device or FIFO is written in place; a regular\n"
    "                        file is replaced atomically, keeping its mode and owner)\n"
    "  -h, --help            this text\n"
    "\n"
    "FILE is loaded as the main window loads a document (text check, cut at the first\n"
    "NUL, with --sjis converted, then line breaks made CR LF); check reads its file as\n"
    "pairscan does (up to its first NUL); detect judges the file's bytes as they are\n"
    "(the first 16 MB of a larger input). Every input is read once, so pipes, FIFOs\n"
    "and /dev/stdin work as files do.\n"
    "Exit status: 0 done, 1 check found marks, 2 error.\n";

// Thrown when the --sjis conversion fails, and when a load outcome matches no case of the switch
// in loadDocument.
const char *const kCannotConvertText = "文字コードを変換できません";
// detect judges no more than this much of an input.
constexpr std::size_t kDetectBytes = std::size_t(16) << 20;

// Filled by parse: command and file are the two positional arguments, each optional field is set
// only when its option was given, and help ends parsing at once.
struct Options {
    std::string command;
    std::string file;
    std::optional<std::string> ignore;
    std::optional<std::string> trace;
    std::optional<std::string> out;
    bool utf8 = false;
    bool sjis = false;
    bool help = false;
};

// Thrown only by parse; an empty message, used when no positional argument was given, makes main
// print the usage text alone.
struct UsageError {
    std::string message;
};

// Errors with a message for the user; main prints its text after "nestcli: " and exits with status
// 2.
class Failure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads the arguments left to right, so options may stand before, between or after COMMAND and
// FILE; a lone "-" counts as positional. For example "-o x save a.txt" gives command save, file
// a.txt and out x. Checks that depend on the command come only after all arguments are read.
Options parse(int argc, char **argv)
{
    Options o;
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the next argument as the option's value and moves i past it, so the value is never
        // read as a positional one; an option last on the line is a usage error.
        auto value = [&](const char *name) {
            if (i + 1 >= argc)
                throw UsageError{std::string(name) + " needs a value"};
            return std::string(argv[++i]);
        };
        // Returns at once, so arguments after -h are not checked at all.
        if (a == "-h" || a == "--help") {
            o.help = true;
            return o;
        } else if (a == "--ignore")
            o.ignore = value("--ignore");
        else if (a == "--trace")
            o.trace = value("--trace");
        else if (a == "-o")
            o.out = value("-o");
        else if (a == "--utf8")
            o.utf8 = true;
        else if (a == "--sjis")
            o.sjis = true;
        else if (a.size() > 1 && a[0] == '-')
            throw UsageError{"unknown option " + a};
        else
            positional.push_back(a);
    }
    // No positional argument gives an empty message, so only the usage text is printed; one or
    // three give "expected COMMAND FILE".
    if (positional.size() != 2)
        throw UsageError{positional.empty() ? "" : "expected COMMAND FILE"};
    o.command = positional[0];
    o.file = positional[1];
    static const char *const commands[] = {"structure", "lines", "tree", "save", "check", "detect", "version-info"};
    if (std::find(std::begin(commands), std::end(commands), o.command) == std::end(commands))
        throw UsageError{"unknown command " + o.command};
    // Options that only some commands read are refused rather than ignored: -o only with save,
    // --sjis not with check or detect, which read the file as it is.
    if (o.out && o.command != "save")
        throw UsageError{"-o goes with save"};
    if (o.sjis && (o.command == "check" || o.command == "detect"))
        throw UsageError{"--sjis goes with structure, lines, tree and save"};
    return o;
}

// An explicit --ignore path is returned as given, whether or not it exists; the default path is
// used only when something exists there, else there is no list at all.
std::optional<std::string> ignorePath(const Options &o)
{
    if (o.ignore)
        return o.ignore;
    // The list the windows use: the user's own copy when the program folder
    // is not theirs to write, else the one beside the program.
    const std::string beside = common::ProgramFiles::forRunningProgram().ignoreListToRead();
    if (std::filesystem::exists(beside))
        return beside;
    return std::nullopt;
}

// Loads a document as the main window does (engine/document.h), converted
// to Shift-JIS through nkf32 with --sjis.
std::string loadDocument(const std::string &path, bool sjis)
{
    // The conversion's first step sets nkf's option -s and succeeds when SetNkfOption returns 0;
    // without --sjis the request carries no conversion.
    const engine::Conversion toSjis{[] { return SetNkfOption("-s") == 0; }, nkf::keeps, nkf::convert};
    engine::LoadRequest request;
    request.conversion = sjis ? &toSjis : nullptr;
    engine::LoadedDocument doc = engine::loadDocument(path, request);
    const std::string name = common::fileNameOf(path);
    // Each outcome but Loaded becomes a Failure; an open failure with EISDIR names the path as a
    // folder, any other open failure gives heldByOtherText's message.
    switch (doc.outcome) {
    case engine::LoadOutcome::Loaded:
        return std::move(doc.text);
    case engine::LoadOutcome::NotText:
        throw Failure(engine::notTextText(name));
    case engine::LoadOutcome::EndOfFile:
        throw Failure(engine::kReadPastEndText);
    case engine::LoadOutcome::CannotOpen:
        if (doc.errorNumber == EISDIR)
            throw Failure(common::isFolderText(path));
        throw Failure(engine::heldByOtherText(name));
    case engine::LoadOutcome::ReadError:
    case engine::LoadOutcome::TooLarge:
        throw Failure(doc.message);
    case engine::LoadOutcome::ConversionFailed:
        throw Failure(kCannotConvertText);
    }
    throw Failure(kCannotConvertText);
}

// A lead byte held back from the last piece, so that a two-byte character
// split between two pieces is converted whole.
std::string heldLead;

// Without --utf8 the bytes go out as they come. With it, the piece is converted up to the end of
// its last whole character: the walk steps two bytes at a CP932 lead byte, and a step that
// overshoots leaves that lead in heldLead for the next call. E.g. "A" then a lead byte: i=1,
// complete=1; the lead moves i to 3, past size 2, so complete stays 1 and the lead waits.
void writeOut(const Options &o, std::string_view bytes)
{
    std::string converted;
    if (o.utf8) {
        std::string joined;
        if (!heldLead.empty()) {
            joined = heldLead + std::string(bytes);
            bytes = joined;
            heldLead.clear();
        }
        std::size_t i = 0, complete = 0;
        while (i < bytes.size()) {
            const auto c = static_cast<unsigned char>(bytes[i]);
            i += common::isCp932Lead(c) ? 2 : 1;
            if (i <= bytes.size())
                complete = i;
        }
        // Only the last step can overshoot, so at most one byte is held back.
        heldLead = std::string(bytes.substr(complete));
        converted = common::sjisToUtf8(bytes.substr(0, complete));
        bytes = converted;
    }
    // A piece that was all held back writes nothing; a short fwrite is a write error.
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size())
        throw Failure(common::streamWriteErrorText());
}

// Called by main once run has returned: a lead byte still held at the end of output is written
// alone, converted with --utf8, and a failure of that write shows in ferror along with any flush
// error.
void flushOut(const Options &o)
{
    if (!heldLead.empty()) {
        const std::string last = o.utf8 ? common::sjisToUtf8(heldLead) : heldLead;
        heldLead.clear();
        std::fwrite(last.data(), 1, last.size(), stdout);
    }
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        throw Failure(common::streamWriteErrorText());
}

// Without a list path the set is empty, so no tag is excluded.
engine::TagSet excludedTags(const Options &o)
{
    if (const auto path = ignorePath(o))
        return engine::TagSet(engine::IgnoreList::load(*path).entries());
    return {};
}

// Runs `pass(observer)` with the trace file as its observer when --trace
// asks for one; the trace is complete on disk when this returns.
template <class Pass>
auto withTrace(const Options &o, Pass &&pass)
{
    // The observer is null without --trace; the trace file is finished only after the pass has
    // returned its result.
    std::optional<engine::TraceWriter> trace;
    if (o.trace)
        trace.emplace(*o.trace);
    auto result = pass(trace ? &*trace : nullptr);
    if (trace)
        trace->finish();
    return result;
}

// The tree written depth first, one node a line, from its placement alone:
// every top-level node's subtree is the run of nodes that follows it up to
// the next node of depth 0, in the order of the lines.
void writeTree(const Options &o, const engine::IndentedText &text)
{
    const engine::TreeWalk walk = engine::walkTree(text);
    engine::PieceWriter out([&](std::string_view piece) { writeOut(o, piece); });
    std::string line;
    const std::size_t count = walk.depth.size();
    for (const std::uint32_t top : walk.topOrder) {
        std::size_t row = text.viewLine(top);
        // From a top-level node, n runs on through the following nodes until the next depth 0:
        // depths 0,1,2,0 with topOrder 3,0 write node 3 alone, then nodes 0, 1 and 2. row starts
        // at the top node's view line and moves one line per node, skipping empty lines, so nodes
        // and non-empty lines advance together.
        for (std::size_t n = top; n < count && (n == top || walk.depth[n] != 0); ++n, ++row) {
            while (text.line(row).size() == 0)
                ++row;
            line.clear();
            line += std::to_string(walk.depth[n]);
            line += '\t';
            const engine::NodeText t = engine::nodeTextOf(text, row);
            // A node marked blank gets a space written before its cut of the line's content.
            if (t.blank)
                line += ' ';
            line += text.content(row).substr(t.from, t.length);
            line += '\n';
            out.put(line);
        }
    }
    out.flush();
}

int run(const Options &o)
{
    // The file is checked to be no folder and to open before getVersionInfo runs, so these cases
    // get their own messages; each output becomes one Name=value line, its name taken from
    // kOutputNames at the same index.
    if (o.command == "version-info") {
        std::error_code ec;
        if (std::filesystem::is_directory(o.file, ec))
            throw Failure(common::isFolderText(o.file));
        if (!std::ifstream(o.file, std::ios::binary))
            throw Failure(common::cannotOpenText(o.file));
        // The texts come as UTF-8; like every other output they are written
        // as Shift-JIS unless --utf8 asks for UTF-8.
        const auto info = versioninfo::getVersionInfo(o.file);
        std::string out;
        for (std::size_t i = 0; i < info.size(); ++i)
            out += std::string(versioninfo::kOutputNames[i]) + '=' + info[i] + '\n';
        if (!o.utf8)
            out = common::utf8ToSjis(out);
        // Written straight to stdout and flushed here, not through writeOut, so no lead byte is
        // held back for this output.
        if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0)
            throw Failure(common::streamWriteErrorText());
        return 0;
    }
    if (o.command == "check") {
        // The file is mapped and the report streamed: an indented text of
        // deep pages can be far larger than memory. pairscan's reading: the
        // text ends at its first NUL.
        common::ReadLimits limits;
        limits.stopAtNul = true;
        const common::FileBytes file(o.file, limits);
        const std::string_view bytes = file.view();
        const auto refs = engine::splitLines(bytes);
        std::vector<std::string> excluded;
        if (const auto path = ignorePath(o))
            excluded = engine::readIgnoreFileLines(*path);
        // One set of flags per line of refs; any nonzero entry marks the line and makes the exit
        // status 1.
        std::vector<std::uint8_t> marks;
        {
            // tags lives only in this block, so its memory is released before the report is
            // written.
            std::vector<engine::FirstTag> tags(refs.size());
            for (std::size_t i = 0; i < refs.size(); ++i)
                tags[i] = engine::FirstTagFinder(refs[i].in(bytes));
            marks = engine::checkPairTags(tags, excluded);
        }
        // The messages are made Shift-JIS once, like the file's bytes; with --utf8 writeOut turns
        // both back into UTF-8.
        const std::string noClosing = common::utf8ToSjis(engine::kNoClosingText);
        const std::string noOpening = common::utf8ToSjis(engine::kNoOpeningText);
        engine::PieceWriter out([&](std::string_view piece) { writeOut(o, piece); });
        std::string head;
        bool marked = false;
        for (std::size_t i = 0; i < refs.size(); ++i) {
            // Line numbers count from 1; a mark field stays empty when its flag is absent, so
            // every line has four TAB-separated fields.
            head = std::to_string(i + 1);
            head += '\t';
            if (marks[i] & engine::kNoClosing)
                head += noClosing;
            head += '\t';
            if (marks[i] & engine::kNoOpening)
                head += noOpening;
            head += '\t';
            out.put(head);
            out.put(refs[i].in(bytes));
            out.put("\n");
            marked = marked || marks[i] != 0;
        }
        out.flush();
        return marked ? 1 : 0;
    }

    if (o.command == "detect") {
        // A large input is judged by its start.
        common::ReadLimits limits;
        limits.maxBytes = kDetectBytes;
        std::string bytes;
        {
            // The descriptor is closed on every way out of this block: after the folder check,
            // after a failed read, and at its end.
            const int fd = ::open(o.file.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0)
                throw Failure(common::cannotOpenText(o.file));
            struct stat st {};
            if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
                ::close(fd);
                throw Failure(common::isFolderText(o.file));
            }
            try {
                // The buffer starts at 64 KB and readRemaining grows it up to kDetectBytes.
                bytes.resize(std::min<std::size_t>(65536, kDetectBytes));
                // TooLargeError comes only once the buffer is full at kDetectBytes or cannot grow,
                // and in both cases bytes then holds exactly what was read, so the start of the
                // input is judged.
                bytes.resize(common::readRemaining(fd, bytes, 0, limits, o.file));
            } catch (const common::TooLargeError &) {
                // bytes holds the input's start, all that is judged
            } catch (...) {
                ::close(fd);
                throw;
            }
            ::close(fd);
        }
        writeOut(o, std::string(NkfDetect(bytes.data(), bytes.size())) + "\n");
        return 0;
    }

    std::string text = loadDocument(o.file, o.sjis);
    if (o.command == "structure") {
        // Streamed: the indented text can be many times longer than the page.
        const engine::TagSet excluded = excludedTags(o);
        // Pieces go to writeOut as structureTo produces them, so the whole indented text is never
        // held at once.
        withTrace(o, [&](engine::PassObserver *observer) {
            return engine::structureTo(text, excluded, [&](std::string_view piece) { writeOut(o, piece); }, observer);
        });
        return 0;
    }
    const engine::TagSet excluded = excludedTags(o);
    const engine::StructureResult result =
        withTrace(o, [&](engine::PassObserver *observer) { return engine::structure(text, excluded, observer); });
    std::string().swap(text); // the lines hold all that is written from here on
    const engine::OutputSink toStdout = [&](std::string_view piece) { writeOut(o, piece); };
    if (o.command == "lines") {
        result.writeViewLines(toStdout);
    } else if (o.command == "tree") {
        writeTree(o, result);
    } else if (o.command == "save") {
        // With -o the structured source goes to writeFileAtomic, which replaces a regular file
        // only after all of it is written; without -o it goes through writeOut.
        if (o.out)
            common::writeFileAtomic(*o.out, [&](const common::ByteSink &sink) {
                engine::writeStructuredSource(result, sink);
            });
        else
            engine::writeStructuredSource(result, toStdout);
    }
    return 0;
}


} // namespace

// Exit status 2 for usage errors, failures and exhausted memory; a usage error prints the usage
// text to standard error, -h prints it to standard output with status 0.
int main(int argc, char **argv)
{
    Options o;
    try {
        o = parse(argc, argv);
    } catch (const UsageError &e) {
        if (!e.message.empty())
            std::fprintf(stderr, "nestcli: %s\n\n", e.message.c_str());
        std::fputs(kUsage, stderr);
        return 2;
    }
    if (o.help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    try {
        // rc (1 when check marked a line) is returned only if flushOut succeeds; a failed final
        // flush gives status 2.
        const int rc = run(o);
        flushOut(o);
        return rc;
    } catch (const std::bad_alloc &) {
        std::fprintf(stderr, "nestcli: メモリが足りません（%s は大きすぎて処理できません）\n", o.file.c_str());
        return 2;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "nestcli: %s\n", e.what());
        return 2;
    }
}
