#pragma once
// The excluded-tag list: upper-case tag names kept sorted without regard to
// letter case, stored one per line (CR LF) in ignore.trm.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class IgnoreList {
public:
    IgnoreList() = default;

    // Inserts at the sorted position (duplicates are admitted).
    void insert(std::string entry);
    // Removes an entry that equals the one before it, from the end down.
    void deduplicate();
    void removeAt(std::size_t index);
    void clear() { entries_.clear(); }

    const std::vector<std::string> &entries() const { return entries_; }
    std::size_t size() const { return entries_.size(); }
    const std::string &operator[](std::size_t i) const { return entries_[i]; }

    // The file format: every line of the file (split at CR LF, CR, LF;
    // stopping at the first NUL) becomes an entry, an empty one too.
    static IgnoreList parse(std::string_view fileBytes);
    std::string serialize() const;

    // Reads the file; throws common::FileError("ファイル <path> は開けません").
    static IgnoreList load(const std::string &path);
    // Writes the file atomically; throws common::FileError("ファイル <path> を作成できません").
    void save(const std::string &path) const;

    // Ordering of the list: letter case ignored, then byte order, so that
    // equal entries always stand next to each other.
    static bool before(std::string_view a, std::string_view b);

private:
    std::vector<std::string> entries_;
};

// The entries of an ignore.trm file in file order, as they stand (the
// line-analysis tool reads the list so).
std::vector<std::string> readIgnoreFileLines(const std::string &path);

} // namespace engine
