#pragma once
// Runs a command line through the shell, for the tests that start the
// programs: its exit status and what it wrote to standard output.
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace testsupport {

struct Outcome {
    int status = -1; // -1: could not be started, or ended by a signal
    std::string out;
};

inline Outcome runCommand(const std::string &commandLine)
{
    Outcome r;
    FILE *p = ::popen(commandLine.c_str(), "r");
    if (!p)
        return r;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
        r.out.append(buf, n);
    const int st = ::pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

} // namespace testsupport
