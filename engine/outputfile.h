#pragma once
// Writing a file whose bytes are made in pieces (the indented text can be
// far larger than anything held in memory), replacing it atomically.
#include <functional>
#include <string>

#include "indented.h"

namespace engine {

// Replaces `path` by the bytes that `produce` hands to its sink: they go
// into a temporary file in the same folder, which is flushed to disk and
// renamed over the target once all is written. Whatever fails (a full disk,
// an exception of `produce`), the old file stays whole and no temporary file
// is left. Throws common::FileError with "ファイル <path> を作成できません"
// or, for a write that fails part way (a full disk), "ストリームへの書き込みエラー".
void writeFileInPieces(const std::string &path, const std::function<void(const OutputSink &)> &produce);

} // namespace engine
