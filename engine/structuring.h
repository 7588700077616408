#pragma once
// The structuring pass: re-flows a Shift-JIS text so that every tag begins a
// line, indented by two blanks for every element still open. The content of
// SCRIPT and PRE elements is copied unchanged (raw mode), only shifted right.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <array>
#include <vector>

#include "indented.h"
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
        for (const auto &e : entries) {
            const std::string_view name(e);
            if (name.empty())
                hasEmpty_ = true;
            else if (name.size() < lengths_.size())
                lengths_[name.size()] = true;
            else
                longest_ = true;
            names_.emplace_back(name);
        }
    }
    bool contains(std::string_view name) const
    {
        // Most names are ruled out by their length alone.
        if (name.empty())
            return hasEmpty_;
        if (name.size() < lengths_.size() ? !lengths_[name.size()] : !longest_)
            return false;
        for (const std::string &n : names_)
            if (n.size() == name.size() && n.front() == name.front() && n == name)
                return true;
        return false;
    }
    bool empty() const { return names_.empty(); }

private:
    std::vector<std::string> names_;
    std::array<bool, 258> lengths_{};
    bool longest_ = false;
    bool hasEmpty_ = false;
};

// Told about every traced position of a pass, in order: the 1-based
// position and the output length after the position was handled. It may
// throw to end the pass (a trace file that cannot be written); the
// exception then leaves the pass.
class PassObserver {
public:
    virtual ~PassObserver() = default;
    virtual void traced(std::size_t outputLength, std::size_t position) = 0;
    // A run of `count` positions copied one byte each: the output length
    // after the first is `firstOutputLength`, and both numbers go up by one
    // from position to position. One call instead of `count`.
    virtual void tracedRun(std::size_t firstOutputLength, std::size_t firstPosition, std::size_t count)
    {
        for (std::size_t k = 0; k < count; ++k)
            traced(firstOutputLength + k, firstPosition + k);
    }
};

// The indented text as lines of (indentation, content); see IndentedText.
struct StructureResult : IndentedText {
    std::size_t tracedPositions = 0;
};

// Runs the pass over `text` (positions 1..N). With no observer the pass
// does no per-byte bookkeeping at all.
StructureResult structure(std::string_view text, const TagSet &excluded, PassObserver *observer = nullptr);

// Just the indented text's bytes (tests and small texts).
std::string structureText(std::string_view text, const TagSet &excluded, PassObserver *observer = nullptr);

// The indented text's bytes handed to `sink` in pieces of about a megabyte
// as the pass goes: neither the text nor its lines are ever held whole, so
// the memory stays that of the page however deep it nests. Returns the
// number of traced positions.
std::size_t structureTo(std::string_view text, const TagSet &excluded, const OutputSink &sink,
                        PassObserver *observer = nullptr);

} // namespace engine
