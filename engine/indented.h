#pragma once
// The indented text as lines of (indentation, content): the blanks in front
// of a line are held as a count, the content bytes of all lines lie in one
// buffer. The blanks are written out only where bytes leave the program, so
// a page whose elements never close costs no more than one that closes them.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// How a line ends in the indented text.
enum class LineBreak : std::uint8_t {
    None = 0, // the last line, or a content run longer than a line can hold
    CrLf = 1,
    Lf = 2,
    Cr = 3,
};

// What the pass knows about a line's first byte; saving relies on it.
enum class LineKind : std::uint8_t {
    Plain = 0,    // structured text: written trimmed
    Raw = 1,      // begins inside a SCRIPT or PRE region: the content alone
    Verbatim = 2, // begins with the tag that opens or closes a region: as it stands
};

// One line in 16 bytes: the content's offset (40 bits) and length (32),
// the indentation (48), the break and the kind.
class IndentedLine {
public:
    std::uint64_t offset() const { return a_ & kOffsetMask; }
    std::uint32_t length() const { return static_cast<std::uint32_t>((a_ >> 40) | ((b_ & 0xFF) << 24)); }
    std::uint64_t indent() const { return b_ >> 16; }
    LineBreak brk() const { return static_cast<LineBreak>((b_ >> 8) & 0xF); }
    LineKind kind() const { return static_cast<LineKind>((b_ >> 12) & 0xF); }
    std::uint64_t size() const { return indent() + length(); } // bytes without the break

    void setOffset(std::uint64_t v) { a_ = (a_ & ~kOffsetMask) | (v & kOffsetMask); }
    void setLength(std::uint32_t v)
    {
        a_ = (a_ & kOffsetMask) | (static_cast<std::uint64_t>(v & 0xFFFFFF) << 40);
        b_ = (b_ & ~std::uint64_t{0xFF}) | (v >> 24);
    }
    void setIndent(std::uint64_t v) { b_ = (b_ & 0xFFFF) | (v << 16); }
    void setBrk(LineBreak v) { b_ = (b_ & ~std::uint64_t{0xF00}) | (static_cast<std::uint64_t>(v) << 8); }
    void setKind(LineKind v) { b_ = (b_ & ~std::uint64_t{0xF000}) | (static_cast<std::uint64_t>(v) << 12); }

    static constexpr std::uint64_t kMaxOffset = (std::uint64_t{1} << 40) - 1;

private:
    static constexpr std::uint64_t kOffsetMask = kMaxOffset;
    std::uint64_t a_ = 0;
    std::uint64_t b_ = 0;
};

static_assert(sizeof(IndentedLine) == 16);

// Receives bytes leaving the program, in pieces.
using OutputSink = std::function<void(std::string_view)>;

class IndentedText {
public:
    IndentedText() = default;
    // Each line of `text` (split at CR LF, CR, LF; a break at the very end
    // adds no line; the text ends at its first NUL) as content without a
    // separate indentation.
    static IndentedText fromText(std::string_view text);

    std::size_t lineCount() const { return lines_.size(); }
    const IndentedLine &line(std::size_t i) const { return lines_[i]; }
    std::string_view content(std::size_t i) const
    {
        return std::string_view(content_).substr(lines_[i].offset(), lines_[i].length());
    }
    // The whole line, blanks included (a copy: for tests and short lines).
    std::string lineText(std::size_t i) const;
    // Blanks at the start of the whole line (indentation and content's own).
    std::uint64_t level(std::size_t i) const;

    // The lines that are not empty: the indented-lines view.
    std::size_t viewCount() const { return lines_.size() - empties_.size(); }
    std::size_t viewLine(std::size_t row) const;

    // Length in bytes of the whole indented text.
    std::uint64_t outputLength() const { return outputLength_; }

    // The indented text's exact bytes, or the view's lines each followed by
    // CR LF (the hand-over file), handed to `sink` in pieces of about a
    // megabyte; the blanks are made as they go.
    void writeOutput(const OutputSink &sink) const;
    void writeViewLines(const OutputSink &sink) const;
    std::string output() const;    // the same, whole (tests, small texts)
    std::string viewLines() const; // likewise

    std::uint64_t contentBytes() const { return content_.size(); }

    // Building, line by line (the pass and fromText). A text starts with
    // one open line; finish() closes the last one.
    void startLine(LineKind kind)
    {
        IndentedLine l;
        l.setOffset(content_.size());
        l.setKind(kind);
        lines_.push_back(l);
    }
    IndentedLine &current() { return lines_.back(); }
    void append(const char *bytes, std::size_t n);
    void appendBlanks(std::uint64_t count)
    {
        IndentedLine &l = lines_.back();
        if (l.length() == 0)
            l.setIndent(l.indent() + count); // blanks in front of the content
        else
            append(std::string(count, ' ').data(), count);
    }
    void endLine(LineBreak brk, LineKind nextKind)
    {
        IndentedLine &l = lines_.back();
        l.setBrk(brk);
        if (l.size() == 0)
            empties_.push_back(lines_.size() - 1);
        startLine(nextKind);
    }
    void finish(std::uint64_t outputLength);
    // Hands the closed lines to `out` and forgets them, keeping the open
    // line (streaming: only the unsent rest is held).
    void sendClosedLines(class PieceWriter &out);
    void reserve(std::size_t contentBytes, std::size_t lines);

private:
    std::string content_;
    std::vector<IndentedLine> lines_;
    std::vector<std::uint64_t> empties_; // indices of empty lines, ascending
    std::uint64_t outputLength_ = 0;
};

// Gathers bytes into pieces of about a megabyte for a sink; blanks are
// made in the piece, never held as a whole.
class PieceWriter {
public:
    explicit PieceWriter(OutputSink sink);
    ~PieceWriter();
    PieceWriter(const PieceWriter &) = delete;
    PieceWriter &operator=(const PieceWriter &) = delete;

    void put(std::string_view bytes);
    void blanks(std::uint64_t count);
    void put(const IndentedText &text, std::size_t line, bool withBreak);
    void flush();

private:
    OutputSink sink_;
    std::string buffer_;
};

} // namespace engine
