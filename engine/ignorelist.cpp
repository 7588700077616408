/*
 * Keeps the excluded-tag list as a vector sorted by before, so insert can binary-search and
 * deduplicate need only compare neighbours. parse sorts a file's lines, serialize joins them with
 * CR LF, and load and save put these around the whole-file read and the atomic write;
 * readIgnoreFileLines returns the lines unsorted.
 */
#include "ignorelist.h"

#include <algorithm>

#include "common/fileio.h"
#include "lines.h"

namespace engine {

bool IgnoreList::before(std::string_view a, std::string_view b)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto ca = static_cast<unsigned char>(upperAscii(a[i]));
        const auto cb = static_cast<unsigned char>(upperAscii(b[i]));
        if (ca != cb)
            return ca < cb;
    }
    // Once upper-cased bytes agree, the shorter string comes first ("A" before "AB"). Equal
    // lengths fall to raw byte order, so "AB" (0x41) precedes "ab" (0x61).
    if (a.size() != b.size())
        return a.size() < b.size();
    return a < b;
}

void IgnoreList::insert(std::string entry)
{
    // upper_bound places the entry after any equal ones; the vector stays sorted only if it
    // already was.
    const auto at = std::upper_bound(entries_.begin(), entries_.end(), entry,
                                     [](const std::string &x, const std::string &y) { return before(x, y); });
    entries_.insert(at, std::move(entry));
}

void IgnoreList::deduplicate()
{
    // Walking down from the end means an erase shifts only entries already visited; identical
    // strings sit together only because the list is sorted.
    for (std::size_t i = entries_.size(); i-- > 1;)
        if (entries_[i] == entries_[i - 1])
            entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
}

void IgnoreList::removeAt(std::size_t index)
{
    if (index < entries_.size())
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
}

IgnoreList IgnoreList::parse(std::string_view fileBytes)
{
    IgnoreList list;
    auto lines = splitLineCopies(fileBytes);
    std::stable_sort(lines.begin(), lines.end(), [](const std::string &x, const std::string &y) { return before(x, y); });
    list.entries_ = std::move(lines);
    return list;
}

std::string IgnoreList::serialize() const
{
    return joinCrLf(entries_);
}

IgnoreList IgnoreList::load(const std::string &path)
{
    return parse(common::readWholeFile(path));
}

void IgnoreList::save(const std::string &path) const
{
    common::writeFileAtomic(path, serialize());
}

std::vector<std::string> readIgnoreFileLines(const std::string &path)
{
    return splitLineCopies(common::readWholeFile(path));
}

} // namespace engine
