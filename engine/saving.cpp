/*
 * Writes the structured source by walking the indented text's lines, skipping empty ones. For each
 * line, its kind decides how many leading blanks to keep and whether to trim. One per-line routine
 * feeds both the streamed writer and the list of strings.
 */
#include "saving.h"

namespace engine {

namespace {

std::string_view trimRight(std::string_view s)
{
    std::size_t n = s.size();
    // Every byte up to 0x20 counts as trailing, so control bytes are removed along with spaces.
    while (n > 0 && static_cast<unsigned char>(s[n - 1]) <= 0x20)
        --n;
    return s.substr(0, n);
}

// One saved line, without its line end.
template <class Out>
void savedLine(const IndentedText &text, std::size_t i, Out &&out)
{
    const IndentedLine &l = text.line(i);
    const std::string_view content = text.content(i);
    switch (l.kind()) {
    // Raw lines drop the blanks the pass put in front.
    case LineKind::Raw:
        out(0, trimRight(content));
        break;
    // Verbatim lines keep both indent and content untrimmed.
    case LineKind::Verbatim:
        out(l.indent(), content);
        break;
    case LineKind::Plain: {
        const std::string_view kept = trimRight(content);
        out(kept.empty() ? 0 : l.indent(), kept); // the blanks alone are trailing ones
        break;
    }
    }
}

} // namespace

void writeStructuredSource(const IndentedText &text, const OutputSink &sink)
{
    PieceWriter out(sink);
    for (std::size_t i = 0; i < text.lineCount(); ++i) {
        // Empty lines are skipped here exactly as in structuredSourceLines, so both outputs hold
        // the same lines.
        if (text.line(i).size() == 0)
            continue;
        savedLine(text, i, [&](std::uint64_t blanks, std::string_view bytes) {
            out.blanks(blanks);
            out.put(bytes);
        });
        out.put("\r\n");
    }
    // Without this flush, whatever the writer still holds never reaches the sink.
    out.flush();
}

std::string structuredSource(const IndentedText &text)
{
    std::string s;
    // Every piece is appended in order, building the whole text in memory.
    writeStructuredSource(text, [&](std::string_view piece) { s += piece; });
    return s;
}

std::vector<std::string> structuredSourceLines(const IndentedText &text)
{
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < text.lineCount(); ++i) {
        if (text.line(i).size() == 0)
            continue;
        savedLine(text, i, [&](std::uint64_t blanks, std::string_view bytes) {
            lines.emplace_back(std::string(blanks, ' ') + std::string(bytes));
        });
    }
    return lines;
}

} // namespace engine
