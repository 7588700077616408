// nestcli: the structuring pass, the tree, the structured source and the
// tag-pair check from the command line, byte for byte as the windows see them.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
#include "engine/textfile.h"
#include "engine/tracewriter.h"
#include "nkf32/nkf32.h"
#include "nkf32/nkfconvert.h"

namespace {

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
    "  -o OUT                with save: write the structured source to OUT\n"
    "  -h, --help            this text\n"
    "\n"
    "FILE is loaded as the main window loads a document (text check, line breaks made\n"
    "CR LF, cut at the first NUL; with --sjis then converted); check reads its file as\n"
    "pairscan does; detect reads the file's bytes as they are.\n"
    "Exit status: 0 done, 1 check found marks, 2 error.\n";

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

struct UsageError {
    std::string message;
};

class Failure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

Options parse(int argc, char **argv)
{
    Options o;
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](const char *name) {
            if (i + 1 >= argc)
                throw UsageError{std::string(name) + " needs a value"};
            return std::string(argv[++i]);
        };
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
    if (positional.size() != 2)
        throw UsageError{positional.empty() ? "" : "expected COMMAND FILE"};
    o.command = positional[0];
    o.file = positional[1];
    static const char *const commands[] = {"structure", "lines", "tree", "save", "check", "detect", "version-info"};
    if (std::find(std::begin(commands), std::end(commands), o.command) == std::end(commands))
        throw UsageError{"unknown command " + o.command};
    if (o.out && o.command != "save")
        throw UsageError{"-o goes with save"};
    if (o.sjis && (o.command == "check" || o.command == "detect"))
        throw UsageError{"--sjis goes with structure, lines, tree and save"};
    return o;
}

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

// The converting load's last step: the loaded text through nkf32 into
// Shift-JIS, line breaks as the converter leaves them (nkf::convert keeps
// the whole result). A refused option gives an empty text.
std::string convertToSjis(int optionResult, const std::string &text)
{
    std::string out;
    if (optionResult == 0 && !nkf::convert(text, out))
        throw Failure("文字コードを変換できません");
    return out;
}

// Loads a document as the main window does: text check, then the whole
// file, converted to Shift-JIS with --sjis.
std::string loadDocument(const std::string &path, bool sjis)
{
    const std::string name = common::fileNameOf(path);
    const engine::TextCheck check = engine::checkTextFile(path);
    switch (check.verdict) {
    case engine::TextVerdict::Text:
        break;
    case engine::TextVerdict::NotText:
        throw Failure(engine::notTextText(name));
    case engine::TextVerdict::EndOfFile:
        throw Failure(engine::kReadPastEndText);
    case engine::TextVerdict::CannotOpen:
        throw Failure(engine::heldByOtherText(name));
    case engine::TextVerdict::ReadError:
        throw Failure(common::systemErrorText(check.errorNumber));
    }
    if (!sjis)
        return engine::loadTextFile(path);
    const int rc = SetNkfOption("-s"); // before the file is read, as the window does
    return convertToSjis(rc, engine::loadTextFile(path));
}

// A lead byte held back from the last piece, so that a two-byte character
// split between two pieces is converted whole.
std::string heldLead;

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
            i += ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) ? 2 : 1;
            if (i <= bytes.size())
                complete = i;
        }
        heldLead = std::string(bytes.substr(complete));
        converted = common::sjisToUtf8(bytes.substr(0, complete));
        bytes = converted;
    }
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size())
        throw Failure(common::streamWriteErrorText());
}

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
    std::optional<engine::TraceWriter> trace;
    if (o.trace)
        trace.emplace(*o.trace);
    auto result = pass(trace ? &*trace : nullptr);
    if (trace)
        trace->finish();
    return result;
}

std::vector<std::string_view> viewLines(const engine::StructureResult &r)
{
    std::vector<std::string_view> v;
    v.reserve(r.lines.size());
    for (const auto &l : r.lines)
        if (l.length != 0)
            v.push_back(l.in(r.output));
    return v;
}

int run(const Options &o)
{
    if (o.command == "version-info") {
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
        if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0)
            throw Failure(common::streamWriteErrorText());
        return 0;
    }
    if (o.command == "check") {
        const std::string bytes = common::readWholeFile(o.file);
        const auto refs = engine::splitLines(bytes);
        std::vector<std::string_view> lines;
        lines.reserve(refs.size());
        for (const auto &l : refs)
            lines.push_back(l.in(bytes));
        std::vector<std::string> excluded;
        if (const auto path = ignorePath(o))
            excluded = engine::readIgnoreFileLines(*path);
        const auto marks = engine::checkPairs(lines, excluded);
        const std::string noClosing = common::utf8ToSjis(engine::kNoClosingText);
        const std::string noOpening = common::utf8ToSjis(engine::kNoOpeningText);
        std::string out;
        out.reserve(bytes.size() + lines.size() * 16);
        bool marked = false;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            out += std::to_string(i + 1);
            out += '\t';
            if (marks[i] & engine::kNoClosing)
                out += noClosing;
            out += '\t';
            if (marks[i] & engine::kNoOpening)
                out += noOpening;
            out += '\t';
            out += lines[i];
            out += '\n';
            marked = marked || marks[i] != 0;
        }
        writeOut(o, out);
        return marked ? 1 : 0;
    }

    if (o.command == "detect") {
        const std::string bytes = common::readWholeFile(o.file);
        writeOut(o, std::string(NkfDetect(bytes.data(), bytes.size())) + "\n");
        return 0;
    }

    const std::string text = loadDocument(o.file, o.sjis);
    if (o.command == "structure") {
        // Streamed: the indented text can be many times longer than the page.
        const engine::TagSet excluded = excludedTags(o);
        withTrace(o, [&](engine::PassObserver *observer) {
            return engine::structureTo(text, excluded, [&](std::string_view piece) { writeOut(o, piece); }, observer);
        });
        return 0;
    }
    const engine::TagSet excluded = excludedTags(o);
    engine::StructureResult result =
        withTrace(o, [&](engine::PassObserver *observer) { return engine::structure(text, excluded, observer); });
    if (o.command == "lines") {
        writeOut(o, engine::joinCrLf(viewLines(result)));
    } else if (o.command == "tree") {
        auto shared = std::make_shared<const std::string>(std::move(result.output));
        const auto tree = engine::IndentTree::build(shared, result.lines);
        std::string out;
        out.reserve(shared->size() + tree.size() * 4);
        tree.forEachDepthFirst([&](engine::IndentTree::Node n, std::size_t depth) {
            out += std::to_string(depth);
            out += '\t';
            out += tree.text(n);
            out += '\n';
        });
        writeOut(o, out);
    } else if (o.command == "save") {
        const std::string bytes = engine::structuredSource(viewLines(result));
        if (o.out)
            common::writeFileAtomic(*o.out, bytes);
        else
            writeOut(o, bytes);
    }
    return 0;
}


} // namespace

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
        const int rc = run(o);
        flushOut(o);
        return rc;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "nestcli: %s\n", e.what());
        return 2;
    }
}
