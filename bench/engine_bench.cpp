// Prints the speed of the structuring pass, with and without the trace,
// on a page given on the command line (see make_page.sh).
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "common/fileio.h"
#include "engine/ignorelist.h"
#include "engine/indenttree.h"
#include "engine/structuring.h"
#include "engine/textfile.h"
#include "engine/tracewriter.h"

namespace {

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
    if (argc < 2) {
        std::fprintf(stderr, "usage: engine_bench PAGE [IGNORE.TRM] [TRACE_DIR]\n");
        return 2;
    }
    const std::string text = engine::loadTextFile(argv[1]);
    engine::TagSet excluded;
    if (argc > 2)
        excluded = engine::TagSet(engine::IgnoreList::load(argv[2]).entries());
    const std::string traceDir = argc > 3 ? argv[3] : std::filesystem::temp_directory_path().string();
    const double mb = static_cast<double>(text.size()) / 1e6;

    std::size_t outSize = 0;
    const double plain = bestSeconds(5, [&] { outSize = engine::structure(text, excluded).outputLength(); });
    std::printf("input %.1f MB, output %.1f MB\n", mb, static_cast<double>(outSize) / 1e6);
    std::printf("pass without trace:  %8.1f ms  %8.1f MB/s\n", plain * 1e3, mb / plain);

    const std::string log = traceDir + "/engine_bench_runlog.log";
    const double traced = bestSeconds(3, [&] {
        std::filesystem::remove(log);
        engine::TraceWriter w(log);
        engine::structure(text, excluded, &w);
        w.finish();
    });
    std::printf("pass with trace:     %8.1f ms  %8.1f MB/s  (trace %.1f MB)\n", traced * 1e3, mb / traced,
                static_cast<double>(std::filesystem::file_size(log)) / 1e6);
    std::filesystem::remove(log);

    auto shared = std::make_shared<const engine::StructureResult>(engine::structure(text, excluded));
    std::size_t nodes = 0;
    const double tree = bestSeconds(3, [&] { nodes = engine::IndentTree::build(shared).size(); });
    std::printf("tree build:          %8.1f ms  (%zu nodes)\n", tree * 1e3, nodes);
    return 0;
}
