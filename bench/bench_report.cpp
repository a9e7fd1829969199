// The report of all objects of a full scenery (1024 objects) into the report file.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/text_file.h"
#include "report/object_report.h"
#include "sc1_builder.h"
#include "scenery/object_table.h"
#include "scenery/scenery.h"
#include "support/fixtures.h"

namespace {

void BM_PrintObjectReport(benchmark::State& state) {
    testing_support::TempDir dir;
    // Buildings and nav aids first: they carry the long descriptions.
    const int counts[10] = {0, 200, 100, 60, 80, 80, 60, 40, 40, 364};
    const auto sc = std::make_unique<scenery::Scenery>();
    testing_support::openScenery(*sc, "BENCH.SC1", sc1::generate(counts, 7).build());
    scenery::buildObjectTable(*sc);
    if (sc->table.objectCount != scenery::MAX_ITEMS) {
        state.SkipWithError("the generated scenery does not hold 1024 objects");
        return;
    }
    platform::TextFile reportFile;
    std::string error;
    for (auto _ : state) {
        state.PauseTiming();
        // A fresh, empty report file each time, as a session start leaves it.
        if (!reportFile.open(dir.file("BENCH.REP"), error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        state.ResumeTiming();
        report::printObjectReport(reportFile, sc->table);
    }
    reportFile.close();
    sc->file.close();
    state.SetItemsProcessed(state.iterations() * scenery::MAX_ITEMS);
}
BENCHMARK(BM_PrintObjectReport)->Unit(benchmark::kMillisecond);

}  // namespace
