#pragma once
// A property that fails stops the fuzzer with a message and a crash report,
// so that libFuzzer keeps the input that broke it.
#include <cstdio>
#include <cstdlib>
#include <string_view>

#define FUZZ_CHECK(condition)                                                                  \
    do {                                                                                       \
        if (!(condition)) {                                                                    \
            std::fprintf(stderr, "property failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__); \
            std::abort();                                                                      \
        }                                                                                      \
    } while (0)

namespace fuzz {
inline std::string_view bytes(const unsigned char *data, std::size_t size)
{
    return {reinterpret_cast<const char *>(data), size};
}
} // namespace fuzz
