#include "hugepages.h"

#include <cstdlib>
#include <unistd.h>

namespace common {

void restartWithHugePages(char **argv)
{
#if defined(__linux__) && defined(__GLIBC__)
    if (std::getenv("GLIBC_TUNABLES") != nullptr)
        return; // set by the user or by our own restart
    ::setenv("GLIBC_TUNABLES", "glibc.malloc.hugetlb=1", 1);
    ::execv("/proc/self/exe", argv);
    ::unsetenv("GLIBC_TUNABLES"); // could not restart: go on as we are
#else
    (void)argv;
#endif
}

} // namespace common
