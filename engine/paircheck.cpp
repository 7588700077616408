/*
 * Finds each line's first tag, then marks lines in two passes over a table holding one slot per
 * blank count. Going forward, a slot holds the latest opening name at that count, and a closing
 * tag that differs from it is marked. Going backward, a slot holds the latest closing name, and an
 * opening tag that differs is marked. Excluded names are never marked.
 */
#include "paircheck.h"

#include <algorithm>
#include <array>

#include "common/copytext.h"
#include "lines.h"

namespace engine {

FirstTag FirstTagFinder(std::string_view line)
{
    FirstTag r;
    bool inside = false;
    std::size_t headStart = 0;
    // Blanks are spaces anywhere before the first "<", not only leading ones. Tabs are not
    // counted. For example, "a b <x>" gives 1 blank and head "<x".
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '<') {
            inside = true;
            headStart = i;
            continue;
        }
        if (inside) {
            if (c == ' ' || c == '>') {
                r.head = line.substr(headStart, i - headStart);
                return r;
            }
        } else if (c == ' ') {
            ++r.blanks;
        }
    }
    // A tag still open at the line's end takes the rest of the line as its head.
    if (inside)
        r.head = line.substr(headStart);
    return r;
}

namespace {

constexpr std::int32_t kSlotMax = 100;

// An opening head that ends with "/" (as in <br/>) closes its own element:
// it needs no partner.
bool closesItself(std::string_view head)
{
    // Callers check that the head has at least two bytes first, so head[1] is in range.
    const char second = head[1];
    return second != '/' && second != '!' && second != '?' && head.back() == '/';
}

bool isExcluded(const std::vector<std::string> &excluded, std::string_view name)
{
    return std::find(excluded.begin(), excluded.end(), name) != excluded.end();
}

} // namespace

std::vector<std::uint8_t> checkPairs(const std::vector<std::string_view> &lines, const std::vector<std::string> &excluded)
{
    std::vector<FirstTag> tags(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
        tags[i] = FirstTagFinder(lines[i]);
    return checkPairTags(tags, excluded);
}

std::vector<std::uint8_t> checkPairTags(const std::vector<FirstTag> &tags, const std::vector<std::string> &excluded)
{
    const std::size_t n = tags.size();
    std::vector<std::uint8_t> marks(n, kNoMark);
    // A line passes only with a head of two or more bytes, a blank count below the table size, and
    // a tag that does not close itself.
    auto examined = [&](const FirstTag &t) {
        return t.head.size() >= 2 && t.blanks < kIndentSlots && !closesItself(t.head);
    };

    // Slots start empty, so a closing tag at a count where nothing opened before it is marked
    // unless its name is excluded.
    std::array<std::string, kIndentSlots> slots;

    // Forward: closing tags whose opening partner is missing.
    for (std::size_t i = 0; i < n; ++i) {
        const FirstTag &t = tags[i];
        if (!examined(t))
            continue;
        // Each closing tag is compared only against the most recent opening at exactly the same
        // blank count.
        if (t.head[1] == '/') {
            const std::string name = upperAscii(t.head.substr(2));
            if (slots[t.blanks] != name && !isExcluded(excluded, name))
                marks[i] |= kNoOpening;
        } else {
            slots[t.blanks] = upperAscii(common::copyTextView(t.head, 2, kSlotMax));
        }
    }

    // Backward: opening tags whose closing partner is missing. The slots
    // keep what the forward pass left.
    for (std::size_t i = n; i-- > 0;) {
        const FirstTag &t = tags[i];
        if (!examined(t))
            continue;
        const char second = t.head[1];
        // Closing heads and "<?" or "<!" heads refill the slot here. Only other openings are
        // checked.
        if (second == '/' || second == '?' || second == '!') {
            slots[t.blanks] = upperAscii(common::copyTextView(t.head, 2, kSlotMax));
        } else {
            // For example, "<Div" expects "/DIV" from a later closing at the same count.
            const std::string expected = "/" + upperAscii(t.head.substr(1));
            if (slots[t.blanks] != expected && !isExcluded(excluded, common::copyTextView(expected, 2, kSlotMax)))
                marks[i] |= kNoClosing;
        }
    }
    return marks;
}

} // namespace engine
