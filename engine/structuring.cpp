#include "structuring.h"

#include <algorithm>
#include <array>

#include "common/hugepages.h"
#include <cstdint>
#include <utility>

namespace engine {

namespace {

constexpr std::size_t kMaxNameOffset = 256;

struct NoObserver {
    void traced(std::size_t, std::size_t) {}
    void tracedRun(std::size_t, std::size_t, std::size_t) {}
    void send() {}
};

// Hands the observer whole runs: a position whose numbers both follow the
// last one's joins the run being gathered (a tag's "<", its name and its ">"
// are mostly one run with the text after them), so the observer is called
// once a run rather than once a byte.
class ForwardingObserver {
public:
    explicit ForwardingObserver(PassObserver *target) : target_(target) {}
    void traced(std::size_t outputLength, std::size_t position) { tracedRun(outputLength, position, 1); }
    void tracedRun(std::size_t firstOutputLength, std::size_t firstPosition, std::size_t count)
    {
        if (count_ > 0 && firstPosition == position_ + count_ && firstOutputLength == output_ + count_) {
            count_ += count;
            return;
        }
        send();
        output_ = firstOutputLength;
        position_ = firstPosition;
        count_ = count;
    }
    // Passes on the run gathered so far.
    void send()
    {
        if (count_ > 0)
            target_->tracedRun(output_, position_, std::exchange(count_, 0));
    }

private:
    PassObserver *target_;
    std::size_t output_ = 0, position_ = 0, count_ = 0;
};

// Bytes that end a run of plain copying in each mode.
constexpr std::array<bool, 256> makeTable(bool raw)
{
    std::array<bool, 256> t{};
    for (int b = 0; b < 256; ++b) {
        if (raw)
            t[b] = b == '<' || b == '\n' || b == '\r';
        else
            t[b] = b < 0x20 || b == '<' || b == '/' || b == '>';
    }
    return t;
}
constexpr auto kStructuringStops = makeTable(false);
constexpr auto kRawStops = makeTable(true);

enum class NameKind { Other, Raw, Neutral }; // Raw: SCRIPT/PRE; Neutral: ! ? %

constexpr std::size_t kChunk = 1 << 20;

class Pass {
public:
    Pass(std::string_view text, const TagSet &excluded, IndentedText &out, PieceWriter *stream)
        : t_(text), n_(text.size()), excluded_(excluded), out_(out), stream_(stream)
    {
    }

    template <class Obs>
    void run(Obs &obs, std::size_t &traced);

private:
    // Scans the tag name of the tag whose "<" is at index p (0-based), from
    // `firstOffset` on, into name_ upper-cased.
    void scanName(std::size_t p, std::size_t firstOffset, bool opening)
    {
        name_.clear();
        for (std::size_t j = firstOffset; j <= kMaxNameOffset; ++j) {
            // The text's last byte is never taken into a name.
            if (p + j + 1 >= n_)
                break;
            const char c = t_[p + j];
            if (c == '/' || c == '>' || c == '\t' || c == ' ' || c == '\r' || c == '\n')
                break;
            name_.push_back(upperAscii(c));
            if (c == '!' || c == '?' || (opening && c == '%'))
                break;
        }
    }

    NameKind kind() const
    {
        switch (name_.size()) {
        case 1:
            return (name_[0] == '!' || name_[0] == '?' || name_[0] == '%') ? NameKind::Neutral : NameKind::Other;
        case 3:
            return name_ == "PRE" ? NameKind::Raw : NameKind::Other;
        case 6:
            return name_ == "SCRIPT" ? NameKind::Raw : NameKind::Other;
        default:
            return NameKind::Other;
        }
    }

    void blanks(std::int64_t count)
    {
        if (count > 0) {
            out_.appendBlanks(static_cast<std::uint64_t>(count));
            length_ += static_cast<std::uint64_t>(count);
        }
    }
    void put(const char *bytes, std::size_t n)
    {
        out_.append(bytes, n);
        length_ += n;
    }
    // With a stream the closed lines go out once a piece's worth is
    // waiting; only the open line stays.
    void maybeSend()
    {
        if (stream_ && length_ - sent_ >= kChunk) {
            out_.sendClosedLines(*stream_);
            sent_ = length_ - out_.current().size();
        }
    }

    std::string_view t_;
    std::size_t n_;
    const TagSet &excluded_;
    IndentedText &out_;
    PieceWriter *stream_;
    std::uint64_t length_ = 0; // of the whole indented text so far
    std::uint64_t sent_ = 0;
    std::string name_;
};

template <class Obs>
void Pass::run(Obs &obs, std::size_t &traced)
{
    const auto *bytes = reinterpret_cast<const unsigned char *>(t_.data());
    if (stream_) {
        out_.reserve(kChunk + 4096, 4096);
    } else {
        // Every line but the first begins at a "<" or a line break of the
        // source, and no byte gives more than one byte of content.
        const std::size_t breaks = static_cast<std::size_t>(
            std::count_if(bytes, bytes + n_, [](unsigned char c) { return c == '<' || c == '\n' || c == '\r'; }));
        out_.reserve(n_, breaks + 1);
    }
    out_.startLine(LineKind::Plain);
    std::int64_t counter = 0;
    std::int64_t step = 0; // before the first tag only a leading "/>" reads it
    bool raw = false;
    // Inside a tag (from its "<" to its ">"): whether the last byte was a
    // word byte (neither blank nor dropped), and whether dropped bytes
    // followed one; the next word byte then brings one blank with it.
    bool inTag = false, word = false, glue = false;
    bool crBeforeLf = false; // raw mode: a CR whose LF comes next
    traced = 0;

    std::size_t p = 0;
    while (p < n_) {
        const unsigned char b = bytes[p];
        const auto &stops = raw ? kRawStops : kStructuringStops;
        if (!stops[b]) {
            // A run of bytes that are copied as they stand.
            std::size_t q = p + 1;
            while (q < n_ && !stops[bytes[q]])
                ++q;
            if (!raw) {
                if (glue && b != ' ')
                    put(" ", 1);
                glue = false;
                word = bytes[q - 1] != ' ';
            }
            const std::uint64_t before = length_;
            put(t_.data() + p, q - p);
            obs.tracedRun(before + 1, p + 1, q - p);
            traced += q - p;
            p = q;
            maybeSend();
            continue;
        }
        const bool hasNext = p + 1 < n_;
        const char next = hasNext ? t_[p + 1] : '\0';

        if (b == '/' && !raw) {
            // Empty-element end: takes back the step of the tag before it;
            // the "/" is kept, but the position is not traced. In raw mode
            // the tag before it added nothing, so there "/>" is plain text.
            if (hasNext && next == '>') {
                counter -= step;
                if (glue)
                    put(" ", 1);
                glue = false;
                word = true;
                put("/", 1);
                ++p;
                continue;
            }
        } else if (b == '<') {
            const bool wasRaw = raw;
            if (!raw) {
                out_.endLine(LineBreak::CrLf, LineKind::Plain);
                length_ += 2;
            }
            // Inside raw content only a "<" that begins a line of the source
            // is shifted; one inside a line stays where it stands.
            const bool shifted = !wasRaw || (p > 0 && bytes[p - 1] == '\n');
            if (hasNext && next == '/') {
                scanName(p, 2, false);
                if (raw) {
                    if (kind() == NameKind::Raw) {
                        raw = false;
                        if (out_.current().length() == 0)
                            out_.current().setKind(LineKind::Verbatim); // a region's closing line
                    }
                } else {
                    step = excluded_.contains(name_) ? 0 : 2;
                    counter -= step;
                }
                if (shifted)
                    blanks(counter);
            } else {
                if (shifted)
                    blanks(counter);
                scanName(p, 1, true);
                const NameKind k = kind();
                if (k == NameKind::Raw) {
                    if (!raw)
                        out_.current().setKind(LineKind::Verbatim); // a region's opening line
                    raw = true;
                } else {
                    step = (k == NameKind::Neutral || excluded_.contains(name_)) ? 0 : 2;
                    if (!raw)
                        counter += step;
                }
            }
            if (counter < 0)
                counter = 0;
            inTag = true;
            glue = false;
        }

        // Copy the byte by the mode that now holds.
        if (raw) {
            if (b == '\r') {
                ++length_;
                if (hasNext && next == '\n')
                    crBeforeLf = true;
                else
                    out_.endLine(LineBreak::Cr, LineKind::Raw);
            } else if (b == '\n') {
                ++length_;
                out_.endLine(crBeforeLf ? LineBreak::CrLf : LineBreak::Lf, LineKind::Raw);
                crBeforeLf = false;
                if (!(hasNext && next == '<'))
                    blanks(counter + 2);
            } else {
                put(reinterpret_cast<const char *>(&b), 1);
            }
        } else if (b >= 0x20) {
            if (glue)
                put(" ", 1);
            glue = false;
            put(reinterpret_cast<const char *>(&b), 1);
            word = b != '>';
            if (b == '>')
                inTag = false;
        } else {
            glue = glue || (inTag && word);
            word = false;
        }
        obs.traced(length_, p + 1);
        ++traced;
        ++p;
        maybeSend();
    }
    obs.send();

    out_.finish(length_);
    if (stream_) {
        for (std::size_t i = 0; i < out_.lineCount(); ++i)
            stream_->put(out_, i, true);
        stream_->flush();
    }
}

void runPass(std::string_view text, const TagSet &excluded, PassObserver *observer, std::size_t &traced,
             IndentedText &out, PieceWriter *stream = nullptr)
{
    Pass pass(text, excluded, out, stream);
    if (observer) {
        ForwardingObserver obs(observer);
        pass.run(obs, traced);
    } else {
        NoObserver obs;
        pass.run(obs, traced);
    }
}

} // namespace

StructureResult structure(std::string_view text, const TagSet &excluded, PassObserver *observer)
{
    StructureResult result;
    runPass(text, excluded, observer, result.tracedPositions, result);
    return result;
}

std::string structureText(std::string_view text, const TagSet &excluded, PassObserver *observer)
{
    return structure(text, excluded, observer).output();
}

std::size_t structureTo(std::string_view text, const TagSet &excluded, const OutputSink &sink, PassObserver *observer)
{
    std::size_t traced = 0;
    IndentedText held;
    PieceWriter stream(sink);
    runPass(text, excluded, observer, traced, held, &stream);
    return traced;
}

} // namespace engine
