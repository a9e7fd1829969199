// The build of the object table of a full scenery (1024 objects): time per build
// and read calls per object. A build reads the file through a snapshot taken at
// its start, so the read calls are what a build costs the system.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "sc1_builder.h"
#include "scenery/object_table.h"
#include "scenery/scenery.h"
#include "support/fixtures.h"

namespace {

void BM_BuildObjectTable(benchmark::State& state) {
    testing_support::TempDir dir;
    // Every kind, with nav aids (marker beacons among them), runways and buildings.
    const int counts[10] = {0, 200, 100, 60, 80, 80, 60, 40, 40, 364};
    const auto sc = std::make_unique<scenery::Scenery>();
    testing_support::openScenery(*sc, "BENCH.SC1", sc1::generate(counts, 11).build());
    std::uint64_t reads = 0;
    for (auto _ : state) {
        const std::uint64_t before = sc->file.readCalls();
        scenery::buildObjectTable(*sc);
        reads += sc->file.readCalls() - before;
    }
    if (sc->table.objectCount != scenery::MAX_ITEMS)
        state.SkipWithError("the generated scenery does not hold 1024 objects");
    sc->file.close();
    const double builds = static_cast<double>(state.iterations());
    state.counters["reads_per_object"] =
        benchmark::Counter(static_cast<double>(reads) / (builds * scenery::MAX_ITEMS));
    state.SetItemsProcessed(state.iterations() * scenery::MAX_ITEMS);
}
BENCHMARK(BM_BuildObjectTable)->Unit(benchmark::kMillisecond);

}  // namespace
