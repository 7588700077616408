// A program for the RunAndWait tests. It sleeps for RUNWAIT_HELPER_SLEEP_MS
// milliseconds when that is set, then writes its arguments to the file named
// by RUNWAIT_HELPER_OUT (each followed by a NUL byte) and exits 0. A helper
// killed before its time writes nothing.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

int main(int argc, char **argv)
{
    if (const char *ms = std::getenv("RUNWAIT_HELPER_SLEEP_MS"))
        std::this_thread::sleep_for(std::chrono::milliseconds(std::atol(ms)));
    if (const char *out = std::getenv("RUNWAIT_HELPER_OUT")) {
        std::string data;
        for (int i = 1; i < argc; ++i) {
            data += argv[i];
            data += '\0';
        }
        const std::string tmp = std::string(out) + ".part";
        FILE *f = std::fopen(tmp.c_str(), "wb");
        if (!f)
            return 2;
        std::fwrite(data.data(), 1, data.size(), f);
        if (std::fclose(f) != 0 || std::rename(tmp.c_str(), out) != 0)
            return 2;
    }
    return 0;
}
