// Time of one GetVersionInfo call (the file is opened and read anew each
// time), for our own executable and for a Windows program file.
//   versioninfo_bench [FILE...]
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "common/version/versioninfo.h"

int main(int argc, char **argv)
{
    std::vector<std::string> files(argv + 1, argv + argc);
    if (files.empty())
        files = {"/proc/self/exe", VERSIONINFO_FIXTURES "/app_ja.exe", VERSIONINFO_FIXTURES "/no_version.exe"};
    for (const auto &file : files) {
        constexpr int kCalls = 2000;
        std::size_t filled = 0;
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kCalls; ++i)
            for (const auto &text : versioninfo::getVersionInfo(file))
                filled += !text.empty();
        const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
        std::printf("%-60s %8.1f us per call (%zu outputs filled)\n", file.c_str(), took.count() / kCalls,
                    filled / kCalls);
    }
}
