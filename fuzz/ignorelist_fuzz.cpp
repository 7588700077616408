// The excluded-tag list: a list written and read back is the same list;
// de-duplication keeps one of each entry and is stable.
#include <set>
#include <string>

#include "check.h"
#include "engine/ignorelist.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, std::size_t size)
{
    const engine::IgnoreList read = engine::IgnoreList::parse(fuzz::bytes(data, size));
    const std::string written = read.serialize();
    const engine::IgnoreList again = engine::IgnoreList::parse(written);
    FUZZ_CHECK(again.entries() == read.entries());
    FUZZ_CHECK(again.serialize() == written);

    engine::IgnoreList unique = read;
    unique.deduplicate();
    const std::set<std::string> distinct(read.entries().begin(), read.entries().end());
    FUZZ_CHECK(unique.size() == distinct.size());
    engine::IgnoreList twice = unique;
    twice.deduplicate();
    FUZZ_CHECK(twice.entries() == unique.entries());
    return 0;
}
