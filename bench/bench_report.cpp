// The report of all objects of a full scenery (1024 objects) into the report file.
#include <benchmark/benchmark.h>

#include <string>

#include "report/object_line.h"
#include "report/report_file.h"
#include "sc1_builder.h"
#include "scenery/field_access.h"
#include "scenery/object_table.h"
#include "support/fixtures.h"

namespace {

void BM_PrintObjectReport(benchmark::State& state) {
    testing_support::TempDir dir;
    // Buildings and nav aids first: they carry the long descriptions.
    const int counts[10] = {0, 200, 100, 60, 80, 80, 60, 40, 40, 364};
    testing_support::openScenery("BENCH.SC1", sc1::generate(counts, 7).build());
    scenery::buildObjectTable();
    if (scenery::objectTable.objectCount != scenery::MAX_ITEMS) {
        state.SkipWithError("the generated scenery does not hold 1024 objects");
        return;
    }
    std::string error;
    for (auto _ : state) {
        state.PauseTiming();
        // A fresh, empty report file each time, as a session start leaves it.
        if (!report::ReportFile.open(dir.file("BENCH.REP"), error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        state.ResumeTiming();
        report::printObjectReport();
    }
    report::ReportFile.close();
    scenery::sceneryFile.close();
    state.SetItemsProcessed(state.iterations() * scenery::MAX_ITEMS);
}
BENCHMARK(BM_PrintObjectReport)->Unit(benchmark::kMillisecond);

}  // namespace
