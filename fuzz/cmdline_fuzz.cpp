// The command-line splitter: arguments never hold a quote or a separator
// outside quotes, and arguments quoted and joined again split the same.
#include <string>
#include <vector>

#include "check.h"
#include "common/cmdline.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, std::size_t size)
{
    const std::vector<std::string> args = common::splitCommandLine(fuzz::bytes(data, size));
    std::string joined;
    for (const std::string &a : args) {
        FUZZ_CHECK(a.find('"') == std::string::npos);
        joined += "\"" + a + "\" ";
    }
    FUZZ_CHECK(common::splitCommandLine(joined) == args);
    return 0;
}
