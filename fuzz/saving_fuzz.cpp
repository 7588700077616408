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
    // Both a pass's real lines and arbitrary lines.
    const engine::StructureResult r = engine::structure(in, engine::TagSet());
    const engine::IndentedText raw = engine::IndentedText::fromText(in);
    for (const engine::IndentedText *text : {static_cast<const engine::IndentedText *>(&r), &raw}) {
        const std::vector<std::string> saved = engine::structuredSourceLines(*text);
        FUZZ_CHECK(saved.size() == text->viewCount());
        std::size_t total = 0;
        for (std::size_t row = 0; row < saved.size(); ++row) {
            // A saved line is its view line, at most without blanks in front
            // and control bytes or blanks behind.
            FUZZ_CHECK(text->lineText(text->viewLine(row)).find(saved[row]) != std::string::npos);
            total += saved[row].size() + 2;
        }
        std::string streamed;
        engine::writeStructuredSource(*text, [&](std::string_view piece) { streamed.append(piece); });
        FUZZ_CHECK(streamed.size() == total);
        FUZZ_CHECK(engine::structuredSource(*text) == streamed);
    }
    return 0;
}
