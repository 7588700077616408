#pragma once
// Our programs touch a few large buffers (the page, the indented text, its
// lines) once each. Where every page fault is costly (virtual machines),
// transparent huge pages cut the faults several hundredfold; glibc's
// allocator asks for them only through a tunable read at process start, so a
// program calls this first thing in main: it restarts itself once with the
// tunable set, and goes on as it is where that cannot be done.
namespace common {

void restartWithHugePages(char **argv);

} // namespace common
