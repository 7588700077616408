#pragma once
// Loading a document, the one road from a file to the text the pass reads:
// the file is opened and read once; the text check looks at its first
// bytes; the bytes, cut at the first NUL, are converted when asked; then
// every line break is made CR LF by the Shift-JIS lead-byte rule.
// The outcomes are values; the windows and the command-line tool turn them
// into their own messages.
//
//     engine::LoadRequest request;
//     request.maxBytes = kMemoLimit;
//     const engine::LoadedDocument doc = engine::loadDocument(path, request);
//     if (doc.outcome == engine::LoadOutcome::Loaded)
//         engine::structure(doc.text, excluded, observer);
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "common/fileio.h"

namespace engine {

enum class LoadOutcome {
    Loaded,           // text holds the document
    NotText,          // the text check refused it (a byte 0x00-0x08, or 129 bytes without a decision)
    EndOfFile,        // the input ended before the text check decided (an empty file too)
    CannotOpen,       // the file could not be opened (or is a folder); errorNumber tells why
    ReadError,        // a read failed; message holds the system's text
    TooLarge,         // more than maxBytes; message holds the text
    ConversionFailed, // the converter failed on the bytes
};

// A conversion of the read bytes into Shift-JIS, provided by the caller
// (the engine knows no converter).
struct Conversion {
    // Sets the converter up; runs before the bytes are read. false: the
    // converter refused, and the loaded text is empty.
    std::function<bool()> prepare;
    // Optional: true when converting would give the bytes back as they
    // are; the load then copies nothing.
    std::function<bool(std::string_view in)> keeps;
    // Converts the bytes (no NUL among them) into `out`; false on failure.
    std::function<bool(std::string_view in, std::string &out)> convert;
};

struct LoadRequest {
    // The most bytes the caller can hold, read and loaded alike.
    std::size_t maxBytes = common::ReadLimits::kDefaultMaxBytes;
    // Converted when set.
    const Conversion *conversion = nullptr;
};

struct LoadedDocument {
    LoadOutcome outcome = LoadOutcome::CannotOpen;
    int errorNumber = 0;  // CannotOpen
    std::string message;  // ReadError, TooLarge: the text to show
    std::string text;     // Loaded: CR LF line breaks, no NUL
};

LoadedDocument loadDocument(const std::string &path, const LoadRequest &request = {});

// The same from bytes in memory (the fuzzers and the tests).
LoadedDocument loadDocumentBytes(std::string_view bytes, const LoadRequest &request = {});

} // namespace engine
