#pragma once
// Our programs fill a few large buffers (the page, the indented text, its
// lines) once each. Where every page fault is costly (virtual machines),
// transparent huge pages cut the faults several hundredfold. The kernel gives
// them to memory that asks for them; this asks for the whole 2 MiB pages
// inside a buffer that has been allocated but not yet written.
#include <cstddef>

namespace common {

void adviseHugePages(void *data, std::size_t bytes);

// For a whole program whose many allocations are not ours to advise (the
// widgets' text documents): glibc's allocator asks for huge pages only
// through a tunable read at process start, so the program calls this first
// thing in main; it restarts itself once with the tunable set, and goes on
// as it is where that cannot be done.
void restartWithHugePages(char **argv);

// For a std::string or std::vector right after reserve().
template <class Container>
void adviseHugePagesFor(Container &c)
{
    adviseHugePages(c.data(), c.capacity() * sizeof(*c.data()));
}

} // namespace common
