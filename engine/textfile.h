#pragma once
// The text check on a document's first bytes, and the text as a text
// control holds it (line breaks made CR LF, cut at the first NUL).
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class TextVerdict {
    Text,        // "<", CR or LF met within the first 129 bytes
    NotText,     // a byte 0x00-0x08 first, or 129 bytes without a decision
    EndOfFile,   // the bytes ended before a decision (an empty file too)
};

// The text check over a file's first bytes (no more than 129 are looked
// at). Loading a whole document: engine/document.h.
TextVerdict checkTextBytes(std::string_view firstBytes);

// The messages of the text check, as the user sees them (UTF-8).
std::string heldByOtherText(std::string_view fileName);  // 誰かがそのファイル…を握っていませんか
inline constexpr const char *kHeldByOtherCaption = "I/Oエラー";
std::string notTextText(std::string_view fileName);       // …はテキストファイルではないのでは？
inline constexpr const char *kNotTextCaption = "読めません";
inline constexpr const char *kReadPastEndText = "ファイルの末尾以降を読み込みました";

// Makes every line break CR LF (a lone LF or CR too) and cuts the text at
// its first NUL. A Shift-JIS lead byte (0x81-0x9F, 0xE0-0xFC) takes the byte
// after it along, so a second byte is never taken for a break.
std::string normalizeLineBreaks(std::string_view bytes);
// The same, telling `consumed` after every megabyte or so how many input bytes are
// done with (never looked at again but for a few bytes before a break), so
// that a caller can release them while the text is being made.
std::string normalizeLineBreaks(std::string_view bytes, const std::function<void(std::size_t)> &consumed);

// Reads the whole file (up to its first NUL) and normalizes it, without the
// text check; throws common::FileError with "ファイル <path> は開けません"
// when it cannot be opened.
std::string loadTextFile(const std::string &path);

} // namespace engine
