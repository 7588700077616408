// The structuring pass: the streamed and the whole-text pass give the same
// bytes and the same trace; the trace counts every traced position, its
// output lengths grow and end within the output.
#include <string>
#include <vector>

#include "check.h"
#include "engine/structuring.h"

namespace {

struct Recorder : engine::PassObserver {
    std::vector<std::pair<std::size_t, std::size_t>> calls;
    void traced(std::size_t outputLength, std::size_t position) override { calls.emplace_back(outputLength, position); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, std::size_t size)
{
    std::string_view in = fuzz::bytes(data, size);
    // The first byte chooses the excluded tags.
    static const std::vector<std::string> lists[] = {{}, {"BR", "IMG"}, {"P", "SCRIPT", ""}, {"A", "PRE", "B/"}};
    const engine::TagSet excluded(lists[in.empty() ? 0 : static_cast<unsigned char>(in[0]) % 4]);
    if (!in.empty())
        in.remove_prefix(1);

    Recorder whole, streamed;
    const engine::StructureResult r = engine::structure(in, excluded, &whole);
    std::string pieces;
    engine::structureTo(in, excluded, [&](std::string_view piece) { pieces.append(piece); }, &streamed);
    FUZZ_CHECK(pieces == r.output);
    FUZZ_CHECK(engine::structureText(in, excluded) == r.output);
    FUZZ_CHECK(whole.calls == streamed.calls);
    FUZZ_CHECK(whole.calls.size() == r.tracedPositions);
    std::size_t last = 0, lastPosition = 0;
    for (const auto &[length, position] : whole.calls) {
        FUZZ_CHECK(length >= last && length <= r.output.size());
        FUZZ_CHECK(position > lastPosition && position <= in.size());
        last = length;
        lastPosition = position;
    }
    // The lines cover the output and hold no line break.
    for (const auto &l : r.lines) {
        FUZZ_CHECK(l.offset + l.length <= r.output.size());
        FUZZ_CHECK(l.in(r.output).find('\n') == std::string_view::npos);
    }
    return 0;
}
