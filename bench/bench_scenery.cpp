// The build of the object table of a full scenery (1024 objects): time per build
// and read calls per object. Every field goes straight to the file, so the read
// calls are what a build costs.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "sc1_builder.h"
#include "scenery/field_access.h"
#include "scenery/object_table.h"
#include "support/fixtures.h"

namespace {

void BM_BuildObjectTable(benchmark::State& state) {
    testing_support::TempDir dir;
    // Every kind, with nav aids (marker beacons among them), runways and buildings.
    const int counts[10] = {0, 200, 100, 60, 80, 80, 60, 40, 40, 364};
    testing_support::openScenery("BENCH.SC1", sc1::generate(counts, 11).build());
    std::uint64_t reads = 0;
    for (auto _ : state) {
        const std::uint64_t before = scenery::sceneryFile.readCalls();
        scenery::buildObjectTable();
        reads += scenery::sceneryFile.readCalls() - before;
    }
    if (scenery::objectTable.objectCount != scenery::MAX_ITEMS)
        state.SkipWithError("the generated scenery does not hold 1024 objects");
    scenery::sceneryFile.close();
    const double builds = static_cast<double>(state.iterations());
    state.counters["reads_per_object"] =
        benchmark::Counter(static_cast<double>(reads) / (builds * scenery::MAX_ITEMS));
    state.SetItemsProcessed(state.iterations() * scenery::MAX_ITEMS);
}
BENCHMARK(BM_BuildObjectTable)->Unit(benchmark::kMillisecond);

}  // namespace
