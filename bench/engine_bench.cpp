// Prints the speed of the structuring pass, with and without the trace,
// on a page given on the command line (see make_page.sh).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <filesystem>
#include <string>
#include <vector>

#include "common/fileio.h"
#include "engine/ignorelist.h"
#include "engine/indenttree.h"
#include "engine/structuring.h"
#include "engine/textfile.h"
#include "engine/tracewriter.h"

namespace {

// Runs f the given number of times and returns the shortest steady-clock time in seconds, so runs
// slowed by other load on the machine do not count; with runs 0 the 1e30 start value comes back
// unchanged.
template <class F>
double bestSeconds(int runs, F &&f)
{
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        f();
        const std::chrono::duration<double> d = std::chrono::steady_clock::now() - t0;
        best = std::min(best, d.count());
    }
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    // Exits with status 2 when no page is given; the ignore list and the trace folder are
    // optional.
    if (argc < 2) {
        std::fprintf(stderr, "usage: engine_bench PAGE [IGNORE.TRM] [TRACE_DIR]\n");
        return 2;
    }
    const std::string text = engine::loadTextFile(argv[1]);
    engine::TagSet excluded;
    // Tags from the ignore file become the excluded set handed to every structuring run below;
    // without a second argument the set stays default-constructed.
    if (argc > 2)
        excluded = engine::TagSet(engine::IgnoreList::load(argv[2]).entries());
    const std::string traceDir = argc > 3 ? argv[3] : std::filesystem::temp_directory_path().string();
    // Megabytes here are 1e6 bytes, so every MB/s figure divides decimal megabytes by seconds.
    const double mb = static_cast<double>(text.size()) / 1e6;

    std::size_t outSize = 0;
    // outSize keeps the output length from the last of the five runs, while the time reported is
    // the fastest one.
    const double plain = bestSeconds(5, [&] { outSize = engine::structure(text, excluded).outputLength(); });
    std::printf("input %.1f MB, output %.1f MB\n", mb, static_cast<double>(outSize) / 1e6);
    std::printf("pass without trace:  %8.1f ms  %8.1f MB/s\n", plain * 1e3, mb / plain);

    // The pass with the trace and a plain write of as many bytes to the same
    // folder (in 1 MB pieces), by turns, each
    // file removed before its run and outside the timing: what the trace
    // costs against what its bytes cost by themselves.
    const std::string log = traceDir + "/engine_bench_runlog.log";
    const std::string plainPath = traceDir + "/engine_bench_plain.out";
    // One untimed traced run only to learn how many bytes the trace writes; the inner scope ends
    // the writer before file_size reads the log, and traceBytes then sets the size of the plain
    // write.
    std::filesystem::remove(log);
    {
        engine::TraceWriter w(log);
        engine::structure(text, excluded, &w);
        w.finish();
    }
    const std::size_t traceBytes = std::filesystem::file_size(log);
    // The plain write goes out in 1 MiB pieces of 'x': a 2.5 MiB trace becomes writes of 1 MiB, 1
    // MiB and 0.5 MiB.
    const std::string piece(1 << 20, 'x');
    std::vector<double> traced, written;
    auto timed = [](auto &&f) {
        const auto t0 = std::chrono::steady_clock::now();
        f();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    };
    for (int run = 0; run < 9; ++run) {
        std::filesystem::remove(log);
        traced.push_back(timed([&] {
            engine::TraceWriter w(log);
            engine::structure(text, excluded, &w);
            w.finish();
        }));
        std::filesystem::remove(plainPath);
        written.push_back(timed([&] {
            const int fd = ::open(plainPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
            // A short write ends the loop, so a full disk cannot keep it going.
            for (std::size_t left = traceBytes; left > 0;) {
                const std::size_t n = std::min(left, piece.size());
                if (::write(fd, piece.data(), n) != static_cast<ssize_t>(n))
                    break;
                left -= n;
            }
            ::close(fd);
        }));
    }
    std::filesystem::remove(log);
    std::filesystem::remove(plainPath);
    std::sort(traced.begin(), traced.end());
    std::sort(written.begin(), written.end());
    // After sorting, front is the fastest run and element size/2 the median, the fifth of the
    // nine.
    const double t = traced.front(), w = written.front(), tm = traced[traced.size() / 2], wm = written[written.size() / 2];
    std::printf("pass with trace:     %8.1f ms  %8.1f MB/s  (trace %.1f MB; median %.1f ms)\n", t * 1e3, mb / t,
                static_cast<double>(traceBytes) / 1e6, tm * 1e3);
    // The last ratio is the time the trace adds over the untraced best, in units of the plain
    // write: untraced 100 ms, traced 160 ms and write 40 ms give 1.5.
    std::printf("plain write of the trace's bytes: %8.1f ms (median %.1f ms); pass with trace / plain write = %.2f "
                "(medians %.2f), (with - without trace) / plain write = %.2f\n",
                w * 1e3, wm * 1e3, t / w, tm / wm, (t - plain) / w);

    // The pass runs once here outside the timing, and its result is handed to IndentTree::build as
    // a shared pointer, so only the tree build is timed.
    auto shared = std::make_shared<const engine::StructureResult>(engine::structure(text, excluded));
    std::size_t nodes = 0;
    const double tree = bestSeconds(3, [&] { nodes = engine::IndentTree::build(shared).size(); });
    std::printf("tree build:          %8.1f ms  (%zu nodes)\n", tree * 1e3, nodes);
    return 0;
}
