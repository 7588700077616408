#pragma once
// Loading a document: the text check on its first bytes, and reading a file
// as a text control holds it (line breaks made CR LF, cut at the first NUL).
#include <string>
#include <string_view>

namespace engine {

enum class TextVerdict {
    Text,        // "<", CR or LF met within the first 129 bytes
    NotText,     // a byte 0x00-0x08 first, or 129 bytes without a decision
    EndOfFile,   // the file ended before a decision (an empty file too)
    CannotOpen,  // the file could not be opened for the check
    ReadError,   // a read failed; errorNumber tells why
};

struct TextCheck {
    TextVerdict verdict = TextVerdict::NotText;
    int errorNumber = 0;
};

// Looks at no more than the first 129 bytes of the file.
TextCheck checkTextFile(const std::string &path);
// The same decision over bytes already in memory.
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

// Reads the whole file and normalizes it; throws common::FileError with
// "ファイル <path> は開けません" when it cannot be opened.
std::string loadTextFile(const std::string &path);

} // namespace engine
