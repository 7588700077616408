#include "indented.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "common/hugepages.h"

namespace engine {

namespace {
constexpr std::size_t kPiece = 1 << 20;
constexpr std::uint32_t kMaxLength = std::numeric_limits<std::uint32_t>::max();

std::string_view breakBytes(LineBreak b)
{
    switch (b) {
    case LineBreak::CrLf:
        return "\r\n";
    case LineBreak::Lf:
        return "\n";
    case LineBreak::Cr:
        return "\r";
    default:
        return {};
    }
}
} // namespace

void IndentedText::append(const char *bytes, std::size_t n)
{
    while (n > 0) {
        IndentedLine &l = lines_.back();
        if (l.length() == kMaxLength) {
            // A line holds at most 4 GiB of content; the rest continues in
            // a line joined to it without a break.
            const LineKind kind = l.kind();
            l.setBrk(LineBreak::None);
            startLine(kind);
            continue;
        }
        const std::size_t take = std::min<std::size_t>(n, kMaxLength - l.length());
        content_.append(bytes, take);
        l.setLength(l.length() + static_cast<std::uint32_t>(take));
        bytes += take;
        n -= take;
    }
}

void IndentedText::reserve(std::size_t contentBytes, std::size_t lines)
{
    content_.reserve(contentBytes);
    common::adviseHugePagesFor(content_);
    lines_.reserve(lines);
    common::adviseHugePagesFor(lines_);
}

void IndentedText::finish(std::uint64_t outputLength)
{
    outputLength_ = outputLength;
    // A break at the very end adds no line.
    if (!lines_.empty() && lines_.back().size() == 0 && lines_.back().brk() == LineBreak::None)
        lines_.pop_back();
    // The room reserved and never used is never touched either, so it costs
    // no memory; shrinking would copy the lines.
}

void IndentedText::sendClosedLines(PieceWriter &out)
{
    const std::size_t closed = lines_.size() - 1;
    for (std::size_t i = 0; i < closed; ++i)
        out.put(*this, i, true);
    IndentedLine open = lines_.back();
    content_.erase(0, open.offset());
    open.setOffset(0);
    lines_.clear();
    lines_.push_back(open);
    empties_.clear();
}

IndentedText IndentedText::fromText(std::string_view text)
{
    text = text.substr(0, text.find('\0')); // a text ends at its first NUL, as splitLines has it
    IndentedText t;
    t.reserve(text.size(), text.size() / 32 + 1);
    t.startLine(LineKind::Plain);
    const char *p = text.data();
    const char *const end = p + text.size();
    while (p < end) {
        const char *q = p;
        while (q < end && *q != '\r' && *q != '\n')
            ++q;
        t.append(p, static_cast<std::size_t>(q - p));
        if (q == end)
            break;
        if (*q == '\r' && q + 1 < end && q[1] == '\n') {
            t.endLine(LineBreak::CrLf, LineKind::Plain);
            p = q + 2;
        } else {
            t.endLine(*q == '\r' ? LineBreak::Cr : LineBreak::Lf, LineKind::Plain);
            p = q + 1;
        }
    }
    t.finish(text.size());
    return t;
}

std::string IndentedText::lineText(std::size_t i) const
{
    std::string s(lines_[i].indent(), ' ');
    s += content(i);
    return s;
}

std::uint64_t IndentedText::level(std::size_t i) const
{
    const std::string_view c = content(i);
    std::size_t own = 0;
    while (own < c.size() && c[own] == ' ')
        ++own;
    return lines_[i].indent() + own;
}

std::size_t IndentedText::viewLine(std::size_t row) const
{
    // empties_[j] - j is the number of non-empty lines before the j-th empty
    // line; the empty lines counted before `row` are those with at most
    // `row` non-empty lines in front of them.
    std::size_t lo = 0, hi = empties_.size();
    while (lo < hi) {
        const std::size_t mid = (lo + hi) / 2;
        if (empties_[mid] - mid <= row)
            lo = mid + 1;
        else
            hi = mid;
    }
    return row + lo;
}

void IndentedText::writeOutput(const OutputSink &sink) const
{
    PieceWriter out(sink);
    for (std::size_t i = 0; i < lines_.size(); ++i)
        out.put(*this, i, true);
    out.flush();
}

void IndentedText::writeViewLines(const OutputSink &sink) const
{
    PieceWriter out(sink);
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].size() == 0)
            continue;
        out.put(*this, i, false);
        out.put("\r\n");
    }
    out.flush();
}

std::string IndentedText::output() const
{
    std::string s;
    writeOutput([&](std::string_view piece) { s += piece; });
    return s;
}

std::string IndentedText::viewLines() const
{
    std::string s;
    writeViewLines([&](std::string_view piece) { s += piece; });
    return s;
}

// ---------------------------------------------------------------- PieceWriter

PieceWriter::PieceWriter(OutputSink sink) : sink_(std::move(sink))
{
    buffer_.reserve(kPiece);
}

PieceWriter::~PieceWriter() = default;

void PieceWriter::put(std::string_view bytes)
{
    if (bytes.size() >= kPiece) {
        flush();
        sink_(bytes); // large enough to go out as it is
        return;
    }
    if (buffer_.size() + bytes.size() > kPiece)
        flush();
    buffer_.append(bytes);
}

void PieceWriter::blanks(std::uint64_t count)
{
    while (count > 0) {
        const std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(count, kPiece - buffer_.size()));
        buffer_.append(take, ' ');
        count -= take;
        if (buffer_.size() >= kPiece)
            flush();
    }
}

void PieceWriter::put(const IndentedText &text, std::size_t line, bool withBreak)
{
    const IndentedLine &l = text.line(line);
    blanks(l.indent());
    put(text.content(line));
    if (withBreak)
        put(breakBytes(l.brk()));
}

void PieceWriter::flush()
{
    if (!buffer_.empty()) {
        sink_(buffer_);
        buffer_.clear();
    }
}

} // namespace engine
