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
    const std::string output = r.output();
    FUZZ_CHECK(pieces == output);
    FUZZ_CHECK(r.outputLength() == output.size());
    FUZZ_CHECK(engine::structureText(in, excluded) == output);
    FUZZ_CHECK(whole.calls == streamed.calls);
    FUZZ_CHECK(whole.calls.size() == r.tracedPositions);
    std::size_t last = 0, lastPosition = 0;
    for (const auto &[length, position] : whole.calls) {
        FUZZ_CHECK(length >= last && length <= output.size());
        FUZZ_CHECK(position > lastPosition && position <= in.size());
        last = length;
        lastPosition = position;
    }
    // The lines hold no line break, and written out one after the other
    // with their breaks they are the output.
    std::uint64_t total = 0;
    for (std::size_t i = 0; i < r.lineCount(); ++i) {
        const std::string line = r.lineText(i);
        FUZZ_CHECK(line.find('\n') == std::string::npos && line.find('\r') == std::string::npos);
        FUZZ_CHECK(output.compare(total, line.size(), line) == 0);
        total += line.size();
        switch (r.line(i).brk()) {
        case engine::LineBreak::CrLf: total += 2; break;
        case engine::LineBreak::Lf:
        case engine::LineBreak::Cr: total += 1; break;
        case engine::LineBreak::None: break;
        }
    }
    FUZZ_CHECK(total == output.size());
    return 0;
}
