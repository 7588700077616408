// The text check and loading: the outcome is the text check's verdict on
// the first bytes, and a loaded text is the line-break rule written plainly.
#include <string>

#include "check.h"
#include "common/sjiscodec.h"
#include "engine/document.h"
#include "engine/textfile.h"

namespace {

std::string normalizeByTheRule(std::string_view in)
{
    std::string out;
    for (std::size_t i = 0; i < in.size(); ++i) {
        const auto c = static_cast<unsigned char>(in[i]);
        if (c == 0)
            break;
        if (common::isCp932Lead(c) && i + 1 < in.size() && in[i + 1] != '\0') {
            out += in.substr(i, 2);
            ++i;
        } else if (c == '\r' || c == '\n') {
            out += "\r\n";
            if (c == '\r' && i + 1 < in.size() && in[i + 1] == '\n')
                ++i;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, std::size_t size)
{
    const std::string_view in = fuzz::bytes(data, size);
    const engine::LoadedDocument d = engine::loadDocumentBytes(in);
    const engine::TextVerdict v = engine::checkTextBytes(in);
    switch (v) {
    case engine::TextVerdict::Text:
        FUZZ_CHECK(d.outcome == engine::LoadOutcome::Loaded);
        FUZZ_CHECK(d.text == normalizeByTheRule(in));
        FUZZ_CHECK(d.text.find('\0') == std::string::npos);
        break;
    case engine::TextVerdict::NotText:
        FUZZ_CHECK(d.outcome == engine::LoadOutcome::NotText);
        break;
    case engine::TextVerdict::EndOfFile:
        FUZZ_CHECK(d.outcome == engine::LoadOutcome::EndOfFile);
        FUZZ_CHECK(in.size() < 129);
        break;
    }
    // Only the first 129 bytes decide.
    FUZZ_CHECK(engine::checkTextBytes(in.substr(0, 129)) == v);
    return 0;
}
