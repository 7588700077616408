#pragma once
// Writing a file whose bytes are made in pieces (the indented text can be
// far larger than anything held in memory), replacing it atomically.
#include <functional>
#include <string>

#include "indented.h"

namespace engine {

// Saves the bytes that `produce` hands to its sink under `path`, as every
// save does (common::writeFileAtomic: links followed, devices written in
// place, a replaced file whole or old, never a mix).
void writeFileInPieces(const std::string &path, const std::function<void(const OutputSink &)> &produce);

} // namespace engine
