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
 * is accepted; otherwise nonzero, and the options in force stay as they were. */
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

/* An upper bound of the output size (NUL included) for an input length,
 * valid for every option. */
NKF32_API size_t NkfOutputBound(size_t inputLength);

/* Writes the library's version text (at most 100 bytes and a NUL) into a
 * buffer of 101 bytes. */
NKF32_API void GetNkfVersion(char *buffer);

#ifdef __cplusplus
}
#endif

#endif
