/* nkf32: Kanji code conversion (ISO-2022-JP, EUC-JP, Shift-JIS/CP932, UTF-8).
 * Plain C interface of the shared library libnkf32.so (nkf32.dll on Windows). */
#ifndef NKF32_H
#define NKF32_H

#include <stddef.h>

#if defined(_WIN32)
#  if defined(NKF32_BUILDING)
#    define NKF32_API __declspec(dllexport)
#  else
#    define NKF32_API __declspec(dllimport)
#  endif
#else
#  define NKF32_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Sets the options for the following conversions ("-s" Shift-JIS output,
 * "-e" EUC-JP, "-j" ISO-2022-JP, "-w" UTF-8). Returns 0 when every option
 * is accepted; otherwise nonzero, and the options in force stay as they were.
 *
 * The option text is a list of words separated by blanks, each a "-"
 * followed by one or more option letters ("-s", "-s -W", "-sW"). Each call
 * sets the whole list: what it does not name goes back to the default
 * (Shift-JIS output, input code detected for each text). Further options:
 *   "-S" "-E" "-J" "-W"  take the input as Shift-JIS, EUC-JP, ISO-2022-JP or
 *                        UTF-8 instead of detecting its code (for texts too
 *                        short or too odd to be recognised).
 * Conversion rules: line breaks, ASCII and NUL bytes pass unchanged; a
 * UTF-8 byte-order mark is dropped; text already in the output code keeps
 * its bytes (bytes that are no character are replaced). A character the
 * output code cannot hold becomes the geta mark 〓 (U+FFFD in UTF-8).
 * Half-width katakana stay half-width, except in ISO-2022-JP, which has
 * none: there they become full-width, with their voiced marks joined. */
NKF32_API int SetNkfOption(const char *options);

/* Converts the NUL-terminated input under the options in force and writes
 * the NUL-terminated result into output, which must hold
 * NkfOutputBound(strlen(input)) bytes. Prefer NkfConvertSafe. */
NKF32_API void NkfConvert(char *output, const char *input);

/* Size-checked conversion of inputLength bytes. Writes at most outputSize
 * bytes (result and NUL) and stores in *needed (when not NULL) the size the
 * whole result and its NUL need. Returns 0 when the result fits, nonzero
 * when it does not (output then holds an empty string when outputSize > 0). */
NKF32_API int NkfConvertSafe(char *output, size_t outputSize, const char *input, size_t inputLength,
                             size_t *needed);

/* Returns 1 when converting the length bytes under the options in force
 * would give the same bytes back (ASCII text; Shift-JIS text made only of
 * characters, converted to Shift-JIS), so that a caller may keep the input
 * as it is; 0 otherwise. */
NKF32_API int NkfKeepsText(const char *input, size_t length);

/* An upper bound of the output size (NUL included) for an input length,
 * valid for every option. */
NKF32_API size_t NkfOutputBound(size_t inputLength);

/* Detects the code of length bytes of text: returns "ISO-2022-JP",
 * "EUC-JP", "Shift_JIS", "UTF-8" or "ASCII" (static strings). Short or
 * ambiguous texts count as Shift-JIS. */
NKF32_API const char *NkfDetect(const char *input, size_t length);

/* Writes the library's version text (at most 100 bytes and a NUL) into a
 * buffer of 101 bytes. */
NKF32_API void GetNkfVersion(char *buffer);

#ifdef __cplusplus
}
#endif

#endif
