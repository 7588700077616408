// Saving the structured source: one saved line per view line, each written
// with CR LF, each a piece of its view line.
#include <string>
#include <vector>

#include "check.h"
#include "engine/lines.h"
#include "engine/saving.h"
#include "engine/structuring.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, std::size_t size)
{
    const std::string_view in = fuzz::bytes(data, size);
    // Both a pass's real view lines and arbitrary lines.
    const engine::StructureResult r = engine::structure(in, engine::TagSet());
    std::vector<std::string_view> passLines;
    for (const auto &l : r.viewLines())
        passLines.push_back(l.in(r.output));
    std::vector<std::string_view> rawLines;
    for (const auto &l : engine::splitLines(in))
        if (l.length != 0)
            rawLines.push_back(l.in(in));
    for (const auto *lines : {&passLines, &rawLines}) {
        const std::vector<std::string> saved = engine::structuredSourceLines(*lines);
        FUZZ_CHECK(saved.size() == lines->size());
        std::size_t total = 0;
        for (std::size_t i = 0; i < saved.size(); ++i) {
            // A saved line is its view line, at most without blanks in front
            // and control bytes or blanks behind.
            FUZZ_CHECK((*lines)[i].find(saved[i]) != std::string_view::npos);
            total += saved[i].size() + 2;
        }
        FUZZ_CHECK(engine::structuredSource(*lines).size() == total);
    }
    return 0;
}
