/*
 * Produces the bytes of a version block from a text description. parseVersionDescription reads
 * NAME = value lines and [KEY] table headers into a VersionDescription. buildVersionBlock writes
 * that description through Writer in the layout VersionBlock reads back. Writer appends nodes to
 * one buffer and patches their lengths afterwards, so nested nodes are finished innermost first.
 * Bad input, and any length beyond 16 bits, throw DescriptionError.
 */
#include "versionwriter.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "versionblock.h"

namespace versioninfo {

namespace {

// Trailing '\r' is dropped too, so CRLF line ends parse like LF ones.
std::string_view trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

bool parseNumber(std::string_view s, std::uint64_t max, std::uint64_t &out)
{
    int base = 10;
    // The prefix needs at least one character after it; "0x" alone stays decimal and fails at 'x'.
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s.remove_prefix(2);
    }
    std::uint64_t v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, base);
    // The whole string must be consumed and the value be at most max, e.g. "0x1F" gives 31 but
    // "65536" fails for a 16-bit field; from_chars takes no sign for an unsigned type, so "-1"
    // fails.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size() || v > max)
        return false;
    out = v;
    return true;
}

// Offset zero of the buffer is the block's start, so pad() aligns relative to the block as the
// reader expects; begin returns indices, which stay valid as the buffer grows.
class Writer {
public:
    // Starts a node; returns its offset for finish().
    std::size_t begin(std::u16string_view key, std::uint16_t type)
    {
        // Padding before the header puts each node on a 32-bit boundary; the padding after the key
        // aligns the value.
        pad();
        const std::size_t at = out_.size();
        put16(0); // wLength, set by finish()
        put16(0); // wValueLength, set by value()
        put16(type);
        for (char16_t c : key)
            put16(c);
        put16(0);
        pad();
        return at;
    }
    void binaryValue(std::size_t node, std::string_view bytes)
    {
        set16(node + 2, bytes.size());
        out_ += bytes;
    }
    void textValue(std::size_t node, std::u16string_view text)
    {
        // wValueLength counts characters here, so "abc" stores 4.
        set16(node + 2, text.size() + 1); // in 16-bit characters, NUL included
        for (char16_t c : text)
            put16(c);
        put16(0);
    }
    // wLength covers everything written since begin, so finish must follow the node's value and
    // all its children, e.g. each string before its table.
    void finish(std::size_t node) { set16(node, out_.size() - node); }
    std::string take() { return std::move(out_); }

private:
    void pad()
    {
        while (out_.size() % 4 != 0)
            out_ += '\0';
    }
    void put16(std::uint32_t v)
    {
        out_ += static_cast<char>(v & 0xFF);
        out_ += static_cast<char>((v >> 8) & 0xFF);
    }
    void set16(std::size_t at, std::size_t v)
    {
        // Lengths go through set16, so a block, node or value longer than 0xFFFF bytes or
        // characters throws.
        if (v > 0xFFFF)
            throw DescriptionError("the version block is longer than 65535 bytes");
        out_[at] = static_cast<char>(v & 0xFF);
        out_[at + 1] = static_cast<char>(v >> 8);
    }
    std::string out_;
};

void put32(std::string &s, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

std::u16string utf16(std::string_view s) { return utf8ToUtf16(s); }

} // namespace

VersionDescription parseVersionDescription(std::string_view text)
{
    VersionDescription d;
    bool haveFileVersion = false;
    bool haveProductVersion = false;
    int lineNo = 0;
    auto fail = [&](const std::string &what) {
        throw DescriptionError("line " + std::to_string(lineNo) + ": " + what);
    };
    // A UTF-8 byte order mark at the start is skipped.
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    while (!text.empty()) {
        const std::size_t cut = text.find('\n');
        const std::string_view raw = text.substr(0, cut);
        text = cut == std::string_view::npos ? std::string_view() : text.substr(cut + 1);
        // Counted before blank and comment lines are skipped, so messages give the line's true
        // position.
        ++lineNo;
        const std::string_view line = trim(raw);
        if (line.empty() || line.front() == '#')
            continue;
        try {
            // The whole line is checked as UTF-8, so an invalid line is reported with its line
            // number.
            utf8ToUtf16(line);
        } catch (const std::invalid_argument &) {
            fail("not UTF-8");
        }
        if (line.front() == '[') {
            if (line.back() != ']')
                fail("a table header is [KEY]");
            // Each header starts a new table; the key is kept as written, and the reader's
            // case-insensitive key match still finds a lower-case one.
            const std::string_view key = trim(line.substr(1, line.size() - 2));
            if (key.size() != 8 || !std::all_of(key.begin(), key.end(), [](char c) {
                    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
                }))
                fail("a string table key is eight hexadecimal digits");
            d.tables.push_back({std::string(key), {}});
            continue;
        }
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos)
            fail("expected NAME = value");
        const std::string name(trim(line.substr(0, eq)));
        const std::string_view value = trim(line.substr(eq + 1));
        if (name.empty())
            fail("a name is missing before '='");

        // Once any table header has appeared, every NAME = value line belongs to the last table,
        // so fixed fields must come before the first header.
        if (!d.tables.empty()) {
            auto &strings = d.tables.back().strings;
            // A name may appear only once per table, but the same name may appear in several
            // tables.
            if (std::any_of(strings.begin(), strings.end(), [&](const auto &s) { return s.first == name; }))
                fail("the string " + name + " is given twice");
            strings.emplace_back(name, std::string(value));
            continue;
        }

        std::uint64_t n = 0;
        auto number = [&](std::string_view s, std::uint64_t max) {
            if (!parseNumber(s, max, n))
                fail("bad number '" + std::string(s) + "' for " + name);
            return n;
        };
        // Exactly four dot-separated numbers, each at most 0xFFFF: a dot must follow each of the
        // first three and none the fourth, so "1.2.3", "1.2.3.4.5" and "1..2.3" fail.
        auto version = [&](std::uint16_t (&parts)[4]) {
            std::string_view rest = value;
            for (int i = 0; i < 4; ++i) {
                const std::size_t dot = rest.find('.');
                if ((i < 3) == (dot == std::string_view::npos))
                    fail(name + " is four numbers joined by dots");
                parts[i] = static_cast<std::uint16_t>(number(rest.substr(0, dot), 0xFFFF));
                rest = i < 3 ? rest.substr(dot + 1) : std::string_view();
            }
        };
        // A fixed field given twice keeps its last value, while each TRANSLATION line appends an
        // entry.
        if (name == "FILEVERSION") {
            version(d.fileVersion);
            haveFileVersion = true;
        } else if (name == "PRODUCTVERSION") {
            version(d.productVersion);
            haveProductVersion = true;
        } else if (name == "FILEFLAGSMASK") {
            d.fileFlagsMask = static_cast<std::uint32_t>(number(value, 0xFFFFFFFF));
        } else if (name == "FILEFLAGS") {
            d.fileFlags = static_cast<std::uint32_t>(number(value, 0xFFFFFFFF));
        } else if (name == "FILEOS") {
            d.fileOs = static_cast<std::uint32_t>(number(value, 0xFFFFFFFF));
        } else if (name == "FILETYPE") {
            d.fileType = static_cast<std::uint32_t>(number(value, 0xFFFFFFFF));
        } else if (name == "FILESUBTYPE") {
            d.fileSubtype = static_cast<std::uint32_t>(number(value, 0xFFFFFFFF));
        } else if (name == "TRANSLATION") {
            // Language and code page are split at the first space or tab, e.g. "0x411 0x3A4".
            const std::size_t gap = value.find_first_of(" \t");
            if (gap == std::string_view::npos)
                fail("TRANSLATION is a language and a code page");
            const auto language = static_cast<std::uint16_t>(number(value.substr(0, gap), 0xFFFF));
            const auto codePage = static_cast<std::uint16_t>(number(trim(value.substr(gap)), 0xFFFF));
            d.translations.emplace_back(language, codePage);
        } else {
            fail("unknown name " + name + " (strings go under a [KEY] table header)");
        }
    }
    if (!haveFileVersion)
        throw DescriptionError("FILEVERSION is missing");
    // PRODUCTVERSION defaults to FILEVERSION.
    if (!haveProductVersion)
        std::copy(std::begin(d.fileVersion), std::end(d.fileVersion), std::begin(d.productVersion));
    return d;
}

std::string buildVersionBlock(const VersionDescription &d)
{
    Writer w;
    const std::size_t root = w.begin(u"VS_VERSION_INFO", 0);
    std::string fixed;
    // Thirteen 32-bit fields, 52 bytes, in the order fillFixed reads them: versions at offsets 8
    // to 20, flags mask 24, flags 28, OS 32, type 36, subtype 40.
    put32(fixed, 0xFEEF04BD); // signature
    put32(fixed, 0x00010000); // structure version 1.0
    put32(fixed, (std::uint32_t{d.fileVersion[0]} << 16) | d.fileVersion[1]);
    put32(fixed, (std::uint32_t{d.fileVersion[2]} << 16) | d.fileVersion[3]);
    put32(fixed, (std::uint32_t{d.productVersion[0]} << 16) | d.productVersion[1]);
    put32(fixed, (std::uint32_t{d.productVersion[2]} << 16) | d.productVersion[3]);
    put32(fixed, d.fileFlagsMask);
    put32(fixed, d.fileFlags);
    put32(fixed, d.fileOs);
    put32(fixed, d.fileType);
    put32(fixed, d.fileSubtype);
    put32(fixed, 0); // file date, high
    put32(fixed, 0); // file date, low
    w.binaryValue(root, fixed);

    // Each info node is written only when it has content; with no tables and no translations, the
    // root holds just its fixed part.
    if (!d.tables.empty()) {
        const std::size_t info = w.begin(u"StringFileInfo", 1);
        for (const auto &table : d.tables) {
            const std::size_t t = w.begin(utf16(table.key), 1);
            for (const auto &[name, value] : table.strings) {
                const std::size_t s = w.begin(utf16(name), 1);
                w.textValue(s, utf16(value));
                w.finish(s);
            }
            w.finish(t);
        }
        w.finish(info);
    }
    if (!d.translations.empty()) {
        const std::size_t info = w.begin(u"VarFileInfo", 1);
        const std::size_t var = w.begin(u"Translation", 0);
        std::string list;
        for (const auto &[language, codePage] : d.translations)
            put32(list, (std::uint32_t{codePage} << 16) | language);
        w.binaryValue(var, list);
        w.finish(var);
        w.finish(info);
    }
    // The root is finished last, so its wLength covers the whole block.
    w.finish(root);
    return w.take();
}

} // namespace versioninfo
