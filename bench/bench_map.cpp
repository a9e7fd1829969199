// The map's answer to one key on a full scenery (1024 objects): the key handled,
// the map drawn again from the table and the screen model updated, as the map
// does after every key. The keys come from the scripted console, which draws
// nothing itself, so the figure is the program's own work for a key.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "console/keys.h"
#include "map/map_run.h"
#include "sc1_builder.h"
#include "scenery/object_table.h"
#include "session/session.h"
#include "support/fixtures.h"
#include "support/scripted.h"

namespace {

// Keys per run of the map: the run's start (its first drawing) is spread over them.
constexpr int KEYS = 200;

// Runs the map on a 1024-object scenery with the keys, a pair of keys that
// undo each other repeated, so that every key does the same work. With
// tagged, every object is tagged and a correction set: the move tried out is
// drawn as well. The window (and so the map's screen) is rows x columns.
void runMapKeys(benchmark::State& state, const std::string& key, const std::string& back,
                bool tagged, int rows = console::SCREEN_ROWS,
                int columns = console::SCREEN_COLUMNS) {
    testing_support::TempDir dir;
    const int counts[10] = {0, 200, 100, 60, 80, 80, 60, 40, 40, 364};
    const auto session = std::make_unique<session::Session>();
    testing_support::openScenery(session->scenery, dir.file("BENCH.SC1"),
                                 sc1::generate(counts, 7).build());
    scenery::buildObjectTable(session->scenery);
    if (session->scenery.table.objectCount != scenery::MAX_ITEMS) {
        state.SkipWithError("the generated scenery does not hold 1024 objects");
        return;
    }
    if (tagged) {
        for (int i = 1; i <= session->scenery.table.objectCount; ++i)
            session->scenery.table.entry(i).tagged = 1;
        session->move.northCorrection = 12 * 65536;
        session->move.eastCorrection = -3 * 65536;
    }
    for (auto _ : state) {
        testing_support::ScriptedBackend console;
        console.window = {rows, columns};
        console::Screen screen(rows, columns);
        const console::Console ui{screen, console};
        for (int i = 0; i < KEYS / 2; ++i) console.type(key).type(back);
        try {
            map::mapLoop(*session, ui);
        } catch (const testing_support::ScriptExhausted&) {
        }
    }
    session->scenery.file.close();
    // Seconds per key: the median of this counter is the figure.
    state.counters["key_seconds"] = benchmark::Counter(
        KEYS, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_MapCursorKey(benchmark::State& state) {
    runMapKeys(state, console::KEY_RIGHT, console::KEY_LEFT, false);
}
void BM_MapZoom(benchmark::State& state) {
    runMapKeys(state, "+", "-", false);
}
void BM_MapCursorKeyWithAMoveTriedOut(benchmark::State& state) {
    runMapKeys(state, console::KEY_RIGHT, console::KEY_LEFT, true);
}
void BM_MapZoomWithAMoveTriedOut(benchmark::State& state) {
    runMapKeys(state, "+", "-", true);
}
// The whole window of a large terminal.
void BM_MapCursorKeyAt300x100(benchmark::State& state) {
    runMapKeys(state, console::KEY_RIGHT, console::KEY_LEFT, false, 100, 300);
}
BENCHMARK(BM_MapCursorKey)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapCursorKeyAt300x100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapZoom)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapCursorKeyWithAMoveTriedOut)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapZoomWithAMoveTriedOut)->Unit(benchmark::kMillisecond);

}  // namespace
