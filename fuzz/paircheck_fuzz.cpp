// The tag-pair check: one mark set per line, only the two marks, none on a
// line without "<".
#include <string>
#include <vector>

#include "check.h"
#include "engine/lines.h"
#include "engine/paircheck.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, std::size_t size)
{
    const std::string_view in = fuzz::bytes(data, size);
    std::vector<std::string_view> lines;
    for (const auto &l : engine::splitLines(in))
        lines.push_back(l.in(in));
    // The first line names the excluded tags, blank-separated.
    std::vector<std::string> excluded;
    if (!lines.empty()) {
        std::string_view first = lines.front();
        while (!first.empty()) {
            const auto blank = first.find(' ');
            excluded.emplace_back(first.substr(0, blank));
            first = blank == std::string_view::npos ? std::string_view() : first.substr(blank + 1);
        }
    }
    const std::vector<std::uint8_t> marks = engine::checkPairs(lines, excluded);
    FUZZ_CHECK(marks.size() == lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        FUZZ_CHECK((marks[i] & ~(engine::kNoClosing | engine::kNoOpening)) == 0);
        if (lines[i].find('<') == std::string_view::npos)
            FUZZ_CHECK(marks[i] == 0);
    }
    // The check is a function of the lines: a second run agrees.
    FUZZ_CHECK(engine::checkPairs(lines, excluded) == marks);
    return 0;
}
