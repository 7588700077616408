#pragma once
// The tag-pair check of an indented text: closing tags without an opening
// partner on the same indentation ("親は？") and opening tags without a
// closing partner ("子は？").
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Number of slots of the indentation table: blank counts 0 to 888.
constexpr std::size_t kIndentSlots = 889;

struct FirstTag {
    std::size_t blanks = 0; // blanks before the line's first "<"
    std::string_view head;  // "<" and the tag's characters up to the first blank or ">"
};

// Scans one line for its first tag. The head is a view into `line`, except
// that a later "<" inside the tag starts it afresh.
FirstTag FirstTagFinder(std::string_view line);

enum PairMark : std::uint8_t {
    kNoMark = 0,
    kNoClosing = 1, // 子は？ (first mark column)
    kNoOpening = 2, // 親は？ (second mark column)
};

inline constexpr std::string_view kNoClosingText = "子は？"; // UTF-8, for display
inline constexpr std::string_view kNoOpeningText = "親は？";

// Runs the forward and the backward pass over the lines and gives each
// line's marks (a combination of PairMark bits). `excluded` is tried in list
// order; entries are compared byte for byte. Lines whose blank count has no
// slot (889 or more), and lines whose tag closes itself (an opening head
// ending with "/", as <br/ of <br/>), are passed over like lines without a
// tag.
std::vector<std::uint8_t> checkPairs(const std::vector<std::string_view> &lines, const std::vector<std::string> &excluded);

// The same from each line's first tag (FirstTagFinder's result), for
// callers that hold the lines in another form.
std::vector<std::uint8_t> checkPairTags(const std::vector<FirstTag> &tags, const std::vector<std::string> &excluded);

} // namespace engine
