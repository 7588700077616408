#pragma once
// The structuring pass: re-flows a Shift-JIS text so that every tag begins a
// line, indented by two blanks for every element still open. The content of
// SCRIPT and PRE elements is copied unchanged (raw mode), only shifted right.
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "lines.h"

namespace engine {

// Upper-case tag names that neither open nor close a level. Entries are
// compared byte for byte with the upper-cased tag name; an entry in lower
// case therefore never matches.
class TagSet {
public:
    TagSet() = default;
    template <class Range>
    explicit TagSet(const Range &entries)
    {
        for (const auto &e : entries)
            names_.emplace(std::string_view(e));
    }
    bool contains(std::string_view name) const { return !names_.empty() && names_.find(name) != names_.end(); }
    bool empty() const { return names_.empty(); }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_set<std::string, Hash, std::equal_to<>> names_;
};

// Told about every traced position of a pass, in order: the 1-based
// position and the output length after the position was handled. It may
// throw to end the pass (a trace file that cannot be written); the
// exception then leaves the pass.
class PassObserver {
public:
    virtual ~PassObserver() = default;
    virtual void traced(std::size_t outputLength, std::size_t position) = 0;
};

struct StructureResult {
    std::string output;          // the indented text, lines separated by CR LF
    std::vector<LineRef> lines;  // the output split at its line breaks
    std::size_t tracedPositions = 0;

    std::string_view line(std::size_t i) const { return lines[i].in(output); }
    // The indented-lines view: the lines without the empty ones.
    std::vector<LineRef> viewLines() const;
};

// Runs the pass over `text` (positions 1..N). With no observer the pass
// does no per-byte bookkeeping at all.
StructureResult structure(std::string_view text, const TagSet &excluded, PassObserver *observer = nullptr);

// Just the indented text.
std::string structureText(std::string_view text, const TagSet &excluded, PassObserver *observer = nullptr);

} // namespace engine
