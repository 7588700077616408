// The text check and loading: the outcome is the text check's verdict on
// the first bytes, and a loaded text is the line-break rule written plainly.
#include <string>

#include "check.h"
#include "common/sjiscodec.h"
#include "engine/document.h"
#include "engine/textfile.h"
#include "tests/reference/linebreaks.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, std::size_t size)
{
    const std::string_view in = fuzz::bytes(data, size);
    const engine::LoadedDocument d = engine::loadDocumentBytes(in);
    const engine::TextVerdict v = engine::checkTextBytes(in);
    switch (v) {
    case engine::TextVerdict::Text:
        FUZZ_CHECK(d.outcome == engine::LoadOutcome::Loaded);
        FUZZ_CHECK(d.text == reference::normalizeByTheRule(in));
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
