#include "structuring.h"

#include <array>

#include "common/hugepages.h"
#include <cstdint>

namespace engine {

namespace {

constexpr std::size_t kMaxNameOffset = 256;

struct NoObserver {
    static constexpr bool active = false;
    void traced(std::size_t, std::size_t) {}
};

struct ForwardingObserver {
    static constexpr bool active = true;
    PassObserver *target;
    void traced(std::size_t outputLength, std::size_t position) { target->traced(outputLength, position); }
};

// Bytes that end a run of plain copying in each mode.
constexpr std::array<bool, 256> makeTable(bool raw)
{
    std::array<bool, 256> t{};
    for (int b = 0; b < 256; ++b) {
        if (raw)
            t[b] = b == '<' || b == '\n';
        else
            t[b] = b < 0x20 || b == '<' || b == '/';
    }
    return t;
}
constexpr auto kStructuringStops = makeTable(false);
constexpr auto kRawStops = makeTable(true);

enum class NameKind { Other, Raw, Neutral }; // Raw: SCRIPT/PRE; Neutral: ! ? %

class Pass {
public:
    Pass(std::string_view text, const TagSet &excluded, const OutputSink *sink = nullptr)
        : t_(text), n_(text.size()), excluded_(excluded), sink_(sink)
    {
    }

    template <class Obs>
    std::string run(Obs &obs, std::size_t &traced);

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
            if (c == '/' || c == '>' || c == '\t' || c == ' ')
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
        if (count > 0)
            out_.append(static_cast<std::size_t>(count), ' ');
    }

    std::string_view t_;
    std::size_t n_;
    const TagSet &excluded_;
    // With a sink the output goes out in chunks, and only the unsent rest
    // is held; lengths reported to the observer count everything.
    std::size_t outputLength() const { return sent_ + out_.size(); }
    void maybeSend()
    {
        if (sink_ && out_.size() >= kChunk) {
            (*sink_)(out_);
            sent_ += out_.size();
            out_.clear();
        }
    }
    static constexpr std::size_t kChunk = 1 << 20;

    const OutputSink *sink_;
    std::string out_;
    std::size_t sent_ = 0;
    std::string name_;
};

template <class Obs>
std::string Pass::run(Obs &obs, std::size_t &traced)
{
    out_.reserve(sink_ ? kChunk + 4096 : n_ * 3);
    common::adviseHugePagesFor(out_);
    std::int64_t counter = 0;
    std::int64_t step = 0; // before the first tag only a leading "/>" reads it
    bool raw = false;
    traced = 0;
    const auto *bytes = reinterpret_cast<const unsigned char *>(t_.data());

    std::size_t p = 0;
    while (p < n_) {
        const unsigned char b = bytes[p];
        const auto &stops = raw ? kRawStops : kStructuringStops;
        if (!stops[b]) {
            // A run of bytes that are copied as they stand.
            std::size_t q = p + 1;
            while (q < n_ && !stops[bytes[q]])
                ++q;
            const std::size_t before = outputLength();
            out_.append(t_.data() + p, q - p);
            if constexpr (Obs::active) {
                for (std::size_t k = p; k < q; ++k)
                    obs.traced(before + (k - p) + 1, k + 1);
            }
            traced += q - p;
            p = q;
            maybeSend();
            continue;
        }
        const bool hasNext = p + 1 < n_;
        const char next = hasNext ? t_[p + 1] : '\0';

        // Empty-element end: takes back the step of the tag before it. In
        // raw mode the tag before it added nothing, so there "/>" is plain
        // text and is copied.
        if (b == '/' && !raw) {
            if (hasNext && next == '>') {
                counter -= step;
                ++p;
                continue;
            }
        } else if (b == '<') {
            if (!raw)
                out_ += "\r\n";
            if (hasNext && next == '/') {
                scanName(p, 2, false);
                if (raw) {
                    if (kind() == NameKind::Raw)
                        raw = false;
                } else {
                    step = excluded_.contains(name_) ? 0 : 2;
                    counter -= step;
                }
                blanks(counter);
            } else {
                blanks(counter);
                scanName(p, 1, true);
                const NameKind k = kind();
                if (k == NameKind::Raw) {
                    raw = true;
                } else {
                    step = (k == NameKind::Neutral || excluded_.contains(name_)) ? 0 : 2;
                    if (!raw)
                        counter += step;
                }
            }
            if (counter < 0)
                counter = 0;
        }

        // Copy the byte by the mode that now holds.
        if (raw) {
            out_.push_back(static_cast<char>(b));
            if (b == '\n' && !(hasNext && next == '<'))
                blanks(counter + 2);
        } else if (b >= 0x20) {
            out_.push_back(static_cast<char>(b));
        }
        obs.traced(outputLength(), p + 1);
        ++traced;
        ++p;
        maybeSend();
    }

    if (sink_ && !out_.empty()) {
        (*sink_)(out_);
        out_.clear();
    }
    return std::move(out_);
}

std::string runPass(std::string_view text, const TagSet &excluded, PassObserver *observer, std::size_t &traced,
                    const OutputSink *sink = nullptr)
{
    Pass pass(text, excluded, sink);
    if (observer) {
        ForwardingObserver obs{observer};
        return pass.run(obs, traced);
    }
    NoObserver obs;
    return pass.run(obs, traced);
}

} // namespace

std::vector<LineRef> StructureResult::viewLines() const
{
    std::vector<LineRef> v;
    v.reserve(lines.size());
    for (const LineRef &l : lines)
        if (l.length != 0)
            v.push_back(l);
    return v;
}

StructureResult structure(std::string_view text, const TagSet &excluded, PassObserver *observer)
{
    StructureResult result;
    result.output = runPass(text, excluded, observer, result.tracedPositions);
    result.lines = splitLines(result.output);
    return result;
}

std::string structureText(std::string_view text, const TagSet &excluded, PassObserver *observer)
{
    std::size_t traced = 0;
    return runPass(text, excluded, observer, traced);
}

std::size_t structureTo(std::string_view text, const TagSet &excluded, const OutputSink &sink, PassObserver *observer)
{
    std::size_t traced = 0;
    runPass(text, excluded, observer, traced, &sink);
    return traced;
}

} // namespace engine
