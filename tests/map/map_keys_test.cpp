// The map worked by keys on the scripted console: the cursor and the zoom, the
// tagging, the corrections, undo and redo, the quit question, and the write,
// which must leave the files exactly as scenshift move leaves them.
#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "cli/commands_support.h"
#include "cli/subcommand_runs.h"
#include "console/keys.h"
#include "console/screen.h"
#include "map/map_run.h"
#include "map/map_view.h"
#include "report/object_line.h"
#include "support/unprivileged.h"

namespace {

using cli_testing::folderState;
using cli_testing::inFolder;
using cli_testing::runCommand;
using session_testing::makeReadOnly;
using session_testing::Outcome;
using session_testing::runUntilStopped;
using testing_support::readBytes;
using testing_support::readText;

const std::string BACK_TAB = ::console::extendedKey(15);

// Two polygons sharing a cell at one unit a cell, a mountain (no place) and a
// building: table indices 1, 2, 3 and 4. The fitted view is one unit a cell,
// centred on north 17005, east 18030.
std::vector<std::uint8_t> writeScenery() {
    sc1::Builder b;
    b.add(2).at(17000, 18000).range(1);
    b.add(2).at(17000.25, 18000.25).range(2);
    b.add(7).range(700);
    b.building(4, 17010, 18060);
    const std::vector<std::uint8_t> bytes = b.build();
    if (!sc1::writeFile("ABC.SC1", bytes)) throw std::runtime_error("cannot write ABC.SC1");
    return bytes;
}

std::string trimmedEnd(std::string text) {
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

std::string statusOf(const std::string& north, const std::string& east, const std::string& units,
                     int tagged, const std::string& corrections = "north 0.0000  east 0.0000",
                     const std::string& step = "1.0000") {
    return "N " + north + "  E " + east + "  " + units + "/cell  tagged " + std::to_string(tagged) +
           "  " + corrections + "  step " + step;
}

std::vector<int> taggedIndices(const scenery::ObjectTable& table) {
    std::vector<int> indices;
    for (int i = 1; i <= table.objectCount; ++i)
        if (table.objects[static_cast<std::size_t>(i)].tagged) indices.push_back(i);
    return indices;
}

class MapTest : public session_testing::SessionTest {
  protected:
    // The status line, which starts on row 24 and is broken at a field gap.
    std::string status() const { return trimmedEnd(row(24)) + "  " + trimmedEnd(row(25)); }
    // A run stopped where its script ran out ends there, as its process would: its
    // files are closed, so the next run can take the scenery file.
    Outcome runMap(session::Session& session, const cli::Arguments& arguments) {
        Outcome outcome = runUntilStopped([&] { cli::runMap(session, ui, arguments); });
        session::closeFiles(session);
        return outcome;
    }
    Outcome runMap(session::Session& session) { return runMap(session, mapArguments()); }
    static cli::Arguments mapArguments() {
        cli::Arguments a;
        a.command = cli::subcommandNamed("map");
        a.name = "abc";
        return a;
    }
    void type(const std::vector<std::string>& keys) {
        for (const std::string& key : keys) console.type(key);
    }
};

// The start, the legend and the panel of the cursor's cell.
TEST_F(MapTest, StartsOnTheFirstObjectWithAPlace) {
    writeScenery();
    ASSERT_TRUE(runMap(state).exhausted);
    EXPECT_EQ(status(), statusOf("17000.0001", "18000.0001", "1.0000", 0));
    EXPECT_EQ(trimmedEnd(row(18)), "n nav.aid 0  p polygon 2  r river 0  o road 0  l line 0");
    EXPECT_EQ(trimmedEnd(row(19)), "w runway 0  m mountain 1  g gate 0  b building 1  * several");
    const scenery::ObjectTable& table = state.scenery.table;
    EXPECT_EQ(trimmedEnd(row(20)), trimmedEnd(report::objectLine(table, 1, 1)));
    EXPECT_EQ(trimmedEnd(row(21)), trimmedEnd(report::objectLine(table, 2, 2)));
    EXPECT_EQ(trimmedEnd(row(22)), "");
    // The two polygons' cell: 5 cells below the map's middle row 9, 30 left of column 40.
    EXPECT_EQ(screen.cellAt(14, 10).ch, '*');
    EXPECT_EQ(screen.cellAt(14, 10).bg, ::console::WHITE);
    EXPECT_EQ(screen.cellAt(4, 70).ch, 'b');
    // Nothing is written by looking.
    EXPECT_EQ(folderState().size(), 1u);
}

TEST_F(MapTest, CursorZoomAndStep) {
    struct Case {
        const char* what;
        std::vector<std::string> keys;
        std::string expected;
    };
    const Case cases[] = {
        {"up", {::console::KEY_UP}, statusOf("17001.0001", "18000.0001", "1.0000", 0)},
        {"down", {::console::KEY_DOWN}, statusOf("16999.0001", "18000.0001", "1.0000", 0)},
        {"right twice",
         {::console::KEY_RIGHT, ::console::KEY_RIGHT},
         statusOf("17000.0001", "18002.0001", "1.0000", 0)},
        {"left", {::console::KEY_LEFT}, statusOf("17000.0001", "17999.0001", "1.0000", 0)},
        {"next object", {::console::KEY_TAB}, statusOf("17000.2501", "18000.2501", "1.0000", 0)},
        {"the mountain skipped",
         {::console::KEY_TAB, ::console::KEY_TAB},
         statusOf("17010.0001", "18060.0001", "1.0000", 0)},
        {"wrapping forward",
         {::console::KEY_TAB, ::console::KEY_TAB, ::console::KEY_TAB},
         statusOf("17000.0001", "18000.0001", "1.0000", 0)},
        {"wrapping back", {BACK_TAB}, statusOf("17010.0001", "18060.0001", "1.0000", 0)},
        {"back",
         {::console::KEY_TAB, ::console::KEY_TAB, BACK_TAB},
         statusOf("17000.2501", "18000.2501", "1.0000", 0)},
        {"zoom in", {"+"}, statusOf("17000.0001", "18000.0001", "0.5000", 0)},
        {"zoom out", {"-"}, statusOf("17000.0001", "18000.0001", "2.0000", 0)},
        {"a step at the zoom",
         {"-", ::console::KEY_UP},
         statusOf("17002.0001", "18000.0001", "2.0000", 0)},
        {"fit again", {"+", "+", "+", "0"}, statusOf("17000.0001", "18000.0001", "1.0000", 0)},
        {"zoomed in to the end", std::vector<std::string>(8, "+"),
         statusOf("17000.0001", "18000.0001", "0.0625", 0)},
        {"zoomed out to the end", std::vector<std::string>(20, "-"),
         statusOf("17000.0001", "18000.0001", "2048.0000", 0)},
        {"nudge step halved",
         {"[", "["},
         statusOf("17000.0001", "18000.0001", "1.0000", 0, "north 0.0000  east 0.0000", "0.2500")},
        {"nudge step doubled",
         {"]"},
         statusOf("17000.0001", "18000.0001", "1.0000", 0, "north 0.0000  east 0.0000", "2.0000")},
    };
    writeScenery();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        session::Session session;
        type(c.keys);
        ASSERT_TRUE(runMap(session).exhausted);
        EXPECT_EQ(status(), c.expected);
    }
}

// Walking off the map's edge moves the map: the cursor stays on it.
TEST_F(MapTest, TheMapFollowsTheCursor) {
    writeScenery();
    type(std::vector<std::string>(12, ::console::KEY_DOWN));
    ASSERT_TRUE(runMap(state).exhausted);
    EXPECT_EQ(status(), statusOf("16988.0001", "18000.0001", "1.0000", 0));
    EXPECT_EQ(screen.cellAt(17, 10).bg, ::console::WHITE);  // the map's bottom row
    EXPECT_EQ(screen.cellAt(17, 10).ch, ' ');
    EXPECT_EQ(screen.cellAt(5, 10).ch, '*');  // the polygons, nine rows higher
}

TEST_F(MapTest, Tagging) {
    struct Case {
        const char* what;
        std::vector<std::string> keys;
        std::vector<int> tagged;
    };
    const std::string up = ::console::KEY_UP, tab = ::console::KEY_TAB,
                      right = ::console::KEY_RIGHT;
    const Case cases[] = {
        {"the cursor's cell", {" "}, {1, 2}},
        {"the cell again: untagged", {" ", " "}, {}},
        {"a cell partly tagged: all tagged", {"k", "2", "u", " "}, {1, 2}},
        {"an empty cell", {up, " "}, {}},
        {"another cell", {tab, tab, " "}, {4}},
        {"a kind", {"k", "9"}, {4}},
        {"the mountains, by kind", {"k", "7"}, {3}},
        {"not a kind", {"k", "x"}, {}},
        {"all untagged", {" ", tab, tab, " ", "c"}, {}},
        {"rectangle", {"r", tab, tab, "r"}, {1, 2, 4}},
        {"rectangle of one object", {"r", right, "r"}, {1}},
        {"rectangle cancelled", {"r", ::console::KEY_ESC, tab, tab, "r"}, {}},
        {"undo", {" ", tab, tab, " ", "u"}, {1, 2}},
        {"undo twice", {" ", tab, tab, " ", "u", "u"}, {}},
        {"undo with nothing to undo", {"u", " "}, {1, 2}},
        {"redo", {" ", tab, tab, " ", "u", "u", "\x12"}, {1, 2}},
        {"a change after undo ends redo", {" ", "u", tab, tab, " ", "\x12"}, {4}},
        {"a key that changes nothing keeps redo", {" ", "u", "c", "\x12"}, {1, 2}},
    };
    writeScenery();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        session::Session session;
        type(c.keys);
        ASSERT_TRUE(runMap(session).exhausted);
        EXPECT_EQ(taggedIndices(session.scenery.table), c.tagged);
        EXPECT_NE(status().find("  tagged " + std::to_string(c.tagged.size()) + "  "),
                  std::string::npos)
            << status();
    }
}

TEST_F(MapTest, Corrections) {
    writeScenery();
    struct Case {
        const char* what;
        std::vector<std::string> lines;  // after "m", two lines each
        std::string shown;
    };
    const Case cases[] = {
        {"typed", {"12.5", "-3"}, "north 12.5000  east -3.0000"},
        {"read as the dialog reads them", {"&H10", "1E2"}, "north 16.0000  east 100.0000"},
        {"an empty line keeps the value", {"12.5", "-3", "", "7"}, "north 12.5000  east 7.0000"},
        {"blanks after the number count nowhere",
         {"12.5 ", "1.25  "},
         "north 12.5000  east 1.2500"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        session::Session session;
        for (std::size_t i = 0; i < c.lines.size(); i += 2)
            console.type("m").typeLine(c.lines[i]).typeLine(c.lines[i + 1]);
        ASSERT_TRUE(runMap(session).exhausted);
        EXPECT_EQ(status(), statusOf("17000.0001", "18000.0001", "1.0000", 0, c.shown));
    }
    // The prompt on the bottom row.
    {
        session::Session session;
        console.type("m").typeText("4");
        ASSERT_TRUE(runMap(session).exhausted);
        EXPECT_EQ(trimmedEnd(row(25)), "North correction? 4");
    }
    // A text that is not one number is refused on the status line, and the value
    // kept; a refused north asks for no east.
    struct Refused {
        std::vector<std::string> lines;  // after a first m that typed 12.5 and -3
        std::string problem;
    };
    const Refused refused[] = {
        {{"3.5E1"}, "'3.5E1': an exponent goes with a whole number only (35E1, not 3.5E2)"},
        {{"abc"}, "'abc' is not one number in grid units (such as 12.5, -3, 1E2, &H10)"},
        {{"", "7x"}, "'7x' is not one number in grid units (such as 12.5, -3, 1E2, &H10)"},
        {{"40000"}, "'40000' is beyond what a correction holds (-32768 to 32767.9999)"},
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.problem);
        session::Session session;
        console.type("m").typeLine("12.5").typeLine("-3").type("m");
        for (const std::string& line : r.lines) console.typeLine(line);
        ASSERT_TRUE(runMap(session).exhausted);
        EXPECT_EQ(trimmedEnd(row(25)), r.problem);
        EXPECT_EQ(session.move.northCorrection, 819200);
        EXPECT_EQ(session.move.eastCorrection, -196608);
    }
    // Both corrections of one m are one change for undo.
    session::Session session;
    console.type("m").typeLine("12.5").typeLine("-3").type("u");
    ASSERT_TRUE(runMap(session).exhausted);
    EXPECT_EQ(session.move.northCorrection, 0);
    EXPECT_EQ(session.move.eastCorrection, 0);
}

// Shift with an arrow adds the nudge step to a correction, one undo step a key;
// the cursor stays where it is.
TEST_F(MapTest, Nudges) {
    struct Case {
        const char* what;
        std::vector<std::string> keys;
        std::int32_t north;  // 16.16
        std::int32_t east;
    };
    const std::string up = ::console::KEY_SHIFT_UP, down = ::console::KEY_SHIFT_DOWN,
                      right = ::console::KEY_SHIFT_RIGHT, left = ::console::KEY_SHIFT_LEFT;
    const Case cases[] = {
        {"north", {up}, 65536, 0},
        {"south", {down, down}, -2 * 65536, 0},
        {"east", {right}, 0, 65536},
        {"west", {left, left, left}, 0, -3 * 65536},
        {"there and back", {up, right, down, left}, 0, 0},
        {"by a halved step", {"[", "[", up, right}, 16384, 16384},
        {"by the largest step",
         {"]", "]", "]", "]", "]", "]", "]", "]", "]", "]", "]", "]", up},
         2048 * 65536,
         0},
        {"one undo a key", {up, up, right, "u"}, 2 * 65536, 0},
        {"undone and redone", {up, "u", "u", "\x12"}, 65536, 0},
        {"on the typed corrections", {"m", "12.5", "-3", up, left}, 13 * 65536 + 32768, -4 * 65536},
    };
    writeScenery();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        session::Session session;
        for (const std::string& key : c.keys) {
            if (key.size() > 1 && key[0] != '\0')
                console.typeLine(key);
            else
                console.type(key);
        }
        ASSERT_TRUE(runMap(session).exhausted);
        EXPECT_EQ(session.move.northCorrection, c.north);
        EXPECT_EQ(session.move.eastCorrection, c.east);
        EXPECT_EQ(status().substr(0, 24), "N 17000.0001  E 18000.00");
    }
    // The correction stops at the largest it holds.
    {
        session::Session session;
        type(std::vector<std::string>(12, "]"));
        type(std::vector<std::string>(40, up));
        ASSERT_TRUE(runMap(session).exhausted);
        EXPECT_EQ(session.move.northCorrection, std::numeric_limits<std::int32_t>::max());
    }
    // The move tried out follows: the tagged polygons two rows higher, their old
    // place dimmed.
    type({" ", ::console::KEY_RIGHT, up, up});
    ASSERT_TRUE(runMap(state).exhausted);
    EXPECT_EQ(status(),
              statusOf("17000.0001", "18001.0001", "1.0000", 2, "north 2.0000  east 0.0000") +
                  "  not written");
    EXPECT_EQ(screen.cellAt(14, 10).fg, map::MAP_DIMMED);
    EXPECT_EQ(screen.cellAt(12, 10).ch, '*');
    EXPECT_EQ(screen.cellAt(12, 10).bg, map::MAP_TAG_BACK);
}

// --north and --east set the corrections at the start; tagged objects with a
// correction are a move tried out: drawn at their new place, and not written.
TEST_F(MapTest, TheMoveTriedOut) {
    writeScenery();
    cli::Arguments a = mapArguments();
    a.north = 2 * 65536;
    a.east = 0;
    type({" ", ::console::KEY_RIGHT});
    ASSERT_TRUE(runMap(state, a).exhausted);
    EXPECT_EQ(status(),
              statusOf("17000.0001", "18001.0001", "1.0000", 2, "north 2.0000  east 0.0000") +
                  "  not written");
    EXPECT_EQ(screen.cellAt(14, 10).ch, '*');
    EXPECT_EQ(screen.cellAt(14, 10).fg, map::MAP_DIMMED);
    EXPECT_EQ(screen.cellAt(12, 10).ch, '*');
    EXPECT_EQ(screen.cellAt(12, 10).bg, map::MAP_TAG_BACK);
    EXPECT_EQ(folderState().size(), 1u);
}

std::string press(int row, int column, int button = 0) {
    return ::console::mouseKey({button, row, column, true});
}
std::string release(int row, int column, int button = 0) {
    return ::console::mouseKey({button, row, column, false});
}

// The mouse on the map: a click puts the cursor on a cell, a drag tags a
// rectangle, the wheel zooms about the point under it. Screen cells: the polygons
// at row 14, column 10, the building at row 4, column 70.
TEST_F(MapTest, Mouse) {
    struct Case {
        const char* what;
        std::vector<std::string> keys;
        std::string status;
        std::vector<int> tagged;
    };
    const std::string building = statusOf("17010.0001", "18060.0001", "1.0000", 0);
    const std::string start = statusOf("17000.0001", "18000.0001", "1.0000", 0);
    const Case cases[] = {
        {"a click", {press(4, 70), release(4, 70)}, building, {}},
        {"a click on an empty cell",
         {press(9, 40), release(9, 40)},
         statusOf("17005.0001", "18030.0001", "1.0000", 0),
         {}},
        {"a click with a move in the cell",
         {press(4, 70), press(4, 70, 32), release(4, 70)},
         building,
         {}},
        {"a click with Shift", {press(4, 70, 4), release(4, 70, 4)}, building, {}},
        {"a click below the map", {press(20, 10), release(20, 10)}, start, {}},
        {"a click in the blank last column", {press(9, 80), release(9, 80)}, start, {}},
        {"the second button", {press(4, 70, 2), release(4, 70, 2)}, start, {}},
        {"a release alone", {release(4, 70)}, start, {}},
        {"a press alone", {press(4, 70)}, start, {}},
        {"a drag",
         {press(14, 10), press(9, 40, 32), release(4, 70)},
         statusOf("17000.0001", "18000.0001", "1.0000", 3),
         {1, 2, 4}},
        {"a drag backwards",
         {press(4, 70), release(14, 10)},
         statusOf("17000.0001", "18000.0001", "1.0000", 3),
         {1, 2, 4}},
        {"a drag over the polygons only",
         {press(13, 9), release(15, 11)},
         statusOf("17000.0001", "18000.0001", "1.0000", 2),
         {1, 2}},
        {"a drag off the map", {press(14, 10), release(20, 70)}, start, {}},
        {"a drag undone in one step", {press(14, 10), release(4, 70), " ", "u", "u"}, start, {}},
        {"a drag adds to the tags",
         {press(4, 70), release(4, 69), " "},
         statusOf("17000.0001", "18000.0001", "1.0000", 3),
         {1, 2, 4}},
        {"the wheel away: in",
         {press(4, 70, 64)},
         statusOf("17010.0001", "18060.0001", "0.5000", 0),
         {}},
        {"the wheel towards: out",
         {press(14, 10, 65)},
         statusOf("17000.0001", "18000.0001", "2.0000", 0),
         {}},
        {"the wheel off the map", {press(20, 10, 64)}, start, {}},
        {"a kind asked for: the mouse passed over",
         {"k", press(4, 70), release(4, 70), "9"},
         statusOf("17000.0001", "18000.0001", "1.0000", 1),
         {4}},
    };
    writeScenery();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        session::Session session;
        type(c.keys);
        ASSERT_TRUE(runMap(session).exhausted);
        EXPECT_EQ(status(), c.status);
        EXPECT_EQ(taggedIndices(session.scenery.table), c.tagged);
    }
    // Zoomed in by the wheel, the building stays in its cell and the cursor, on
    // the polygons now off the map, comes to it; zoomed out, the polygons stay.
    type({press(4, 70, 64)});
    ASSERT_TRUE(runMap(state).exhausted);
    EXPECT_EQ(screen.cellAt(4, 70).ch, 'b');
    EXPECT_EQ(screen.cellAt(4, 70).bg, ::console::WHITE);
    session::Session out;
    type({press(14, 10, 65)});
    ASSERT_TRUE(runMap(out).exhausted);
    EXPECT_EQ(screen.cellAt(14, 10).ch, '*');
    EXPECT_EQ(screen.cellAt(9, 40).ch, 'b');  // 10 north, 60 east: 5 rows, 30 columns
}

// The mouse reports are asked for when the map starts and stopped on its way
// out, whether by q or by an end of the program.
TEST_F(MapTest, MouseReportingOnlyWhileTheMapRuns) {
    writeScenery();
    {
        session::Session session;
        type({"q"});
        EXPECT_FALSE(runMap(session).exhausted);
        EXPECT_EQ(console.mouseSwitches, (std::vector<bool>{true, false}));
    }
    session::Session session;
    console.mouseSwitches.clear();
    ASSERT_TRUE(runMap(session).exhausted);
    EXPECT_EQ(console.mouseSwitches, (std::vector<bool>{true, false}));
    EXPECT_FALSE(console.mouseReporting);
}

// After a write the same tags and corrections are a new move, tried out from
// the objects' new places.
TEST_F(MapTest, TheMoveTriedOutAfterAWrite) {
    writeScenery();
    cli::Arguments a = mapArguments();
    a.north = 2 * 65536;
    type({" ", "w", ::console::KEY_UP, ::console::KEY_UP, " ", ::console::KEY_RIGHT});
    ASSERT_TRUE(runMap(state, a).exhausted);
    EXPECT_EQ(taggedIndices(state.scenery.table), (std::vector<int>{1, 2}));
    EXPECT_EQ(screen.cellAt(12, 10).fg, map::MAP_DIMMED);
    EXPECT_EQ(screen.cellAt(10, 10).ch, '*');
    EXPECT_EQ(screen.cellAt(10, 10).bg, map::MAP_TAG_BACK);
}

// Where the parts of the screen go: the map from the top, the legend, the panel
// (an eighth of the rows, four at least) and the status band on the last rows, one
// row from 100 columns on.
TEST(MapLayout, FillsTheWindow) {
    struct Case {
        int rows, columns, legendRows;
        int mapHeight, mapWidth, legendRow, panelTop, panelRows, statusRow, statusRows;
    };
    const Case cases[] = {
        {25, 80, 2, 17, 79, 18, 20, 4, 24, 2},   {32, 120, 1, 26, 119, 27, 28, 4, 32, 1},
        {60, 200, 1, 51, 199, 52, 53, 7, 60, 1}, {20, 60, 4, 10, 59, 11, 15, 4, 19, 2},
        {40, 99, 2, 31, 98, 32, 34, 5, 39, 2},   {40, 100, 2, 32, 99, 33, 35, 5, 40, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.columns) + " x " + std::to_string(c.rows));
        const map::MapLayout l = map::mapLayout(c.rows, c.columns, c.legendRows);
        EXPECT_EQ(l.mapTop, 1);
        EXPECT_EQ(l.mapHeight, c.mapHeight);
        EXPECT_EQ(l.mapWidth, c.mapWidth);
        EXPECT_EQ(l.legendRow, c.legendRow);
        EXPECT_EQ(l.panelTop, c.panelTop);
        EXPECT_EQ(l.panelRows, c.panelRows);
        EXPECT_EQ(l.statusRow, c.statusRow);
        EXPECT_EQ(l.statusRows, c.statusRows);
        EXPECT_EQ(l.promptRow, c.rows);
        EXPECT_EQ(l.panelTop + l.panelRows, l.statusRow);
    }
}

// The map's screen follows the window: a change of its size (KEY_RESIZE) draws
// the map at the new size at once, with its centre and zoom; the least window is
// 60 x 20 while the map runs, and the screen's own size again after it.
TEST_F(MapTest, FollowsTheWindow) {
    writeScenery();
    ::console::WindowSize least{0, 0};
    console.onKey = [&](const std::string& key) {
        least = console.followed;
        if (key == ::console::KEY_RESIZE) console.window = {40, 150};
    };
    type({"+", ::console::KEY_RESIZE});
    ASSERT_TRUE(runMap(state).exhausted);
    EXPECT_EQ(least, (::console::WindowSize{20, 60}));
    ASSERT_EQ(screen.rows(), 40);
    ASSERT_EQ(screen.columns(), 150);
    EXPECT_EQ(trimmedEnd(row(40)), statusOf("17000.0001", "18000.0001", "0.5000", 0));
    // The map's middle cell (33 rows, 149 columns) holds the cursor.
    EXPECT_EQ(screen.cellAt(17, 75).bg, ::console::WHITE);
    EXPECT_EQ(screen.cellAt(17, 75).ch, 'p');  // the first polygon, in a cell of its own
    EXPECT_EQ(console.followed, (::console::WindowSize{0, 0}));
    // A window smaller than the least: the screen stays as it is.
    session::Session small;
    console.onKey = [&](const std::string& key) {
        if (key == ::console::KEY_RESIZE) console.window = {10, 30};
    };
    type({::console::KEY_RESIZE});
    ASSERT_TRUE(runMap(small).exhausted);
    EXPECT_EQ(screen.rows(), 40);
    EXPECT_EQ(screen.columns(), 150);
}

// g: a north and an east typed on the status band, read as the command line reads
// a number; the view centred there, the cursor on it. A text that is not one
// grid position is refused with a message; Esc or an empty answer keeps the view.
TEST_F(MapTest, GoToAPosition) {
    struct Case {
        const char* what;
        std::vector<std::string> keys;  // after g: lines, or Esc
        std::string status;
    };
    const std::string esc = ::console::KEY_ESC;
    const std::string start = statusOf("17000.0001", "18000.0001", "1.0000", 0);
    const std::string there = statusOf("17010.0000", "18060.5000", "1.0000", 0);
    const Case cases[] = {
        {"typed", {"17010", "18060.5"}, there},
        {"blanks around the numbers", {" 17010 ", "18060.50  "}, there},
        {"Esc at the north", {esc}, start},
        {"Esc at the east", {"17010", esc}, start},
        {"an empty north", {""}, start},
        {"an empty east", {"17010", ""}, start},
        {"an exponent and a hexadecimal number",
         {"1701E1", "&H468C"},
         statusOf("17010.0000", "18060.0000", "1.0000", 0)},
        {"not a number",
         {"abc"},
         "  'abc' is not one number in grid units (such as 12.5, -3, 1E2, &H10)"},
        {"beyond the grid",
         {"17010", "65536"},
         "  '65536' is not one grid position (a number from 0 to 65535.9999)"},
        {"two numbers",
         {"17010 5"},
         "  '17010 5' is not one number in grid units (such as 12.5, -3, 1E2, &H10)"},
        {"a sign", {"-5"}, "  '-5' is not one grid position (a number from 0 to 65535.9999)"},
    };
    writeScenery();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        session::Session session;
        console.type("g");
        for (const std::string& key : c.keys) {
            if (key == esc)
                console.type(key);
            else
                console.typeLine(key);
        }
        ASSERT_TRUE(runMap(session).exhausted);
        // A message takes the status band's second row.
        EXPECT_EQ(status(), c.status);
    }
    // The point is in the map's middle cell, with the cursor on it.
    {
        session::Session session;
        console.type("g").typeLine("17100").typeLine("18100");
        ASSERT_TRUE(runMap(session).exhausted);
        EXPECT_EQ(screen.cellAt(9, 40).bg, ::console::WHITE);
        // A refused text leaves the view and the cursor where they were.
        console.type("g").typeLine("x").type(::console::KEY_UP);
        ASSERT_TRUE(runMap(state).exhausted);
        EXPECT_EQ(status(), statusOf("17001.0001", "18000.0001", "1.0000", 0));
    }
    // The prompts on the bottom row.
    session::Session session;
    console.type("g").typeLine("17010").typeText("18");
    ASSERT_TRUE(runMap(session).exhausted);
    EXPECT_EQ(trimmedEnd(row(25)), "East? 18");
}

// /: an object named as --object names it; the view centred on it, the cursor
// on it, and Tab goes on from it.
TEST_F(MapTest, GoToAnObject) {
    struct Case {
        const char* what;
        std::vector<std::string> keys;
        std::string status;
    };
    const std::string esc = ::console::KEY_ESC;
    const std::string start = statusOf("17000.0001", "18000.0001", "1.0000", 0);
    const Case cases[] = {
        {"a building", {"/", "9:1"}, statusOf("17010.0001", "18060.0001", "1.0000", 0)},
        {"the second polygon", {"/", "2:2"}, statusOf("17000.2501", "18000.2501", "1.0000", 0)},
        {"Tab goes on from it", {"/", "9:1", ::console::KEY_TAB}, start},
        {"a mountain", {"/", "7:1"}, "  Object 7:1 is a mountain, which has no place on the map"},
        {"beyond its kind's count",
         {"/", "9:2"},
         "  No object 9:2: kind 9 (building) has 1 object in this file"},
        {"a kind with none",
         {"/", "1:1"},
         "  No object 1:1: kind 1 (nav.aid) has no objects in this file"},
        {"not an object",
         {"/", "9"},
         "  '9' is not an object: give its kind (1 to 9) and number, as 9:2"},
        {"kind 10",
         {"/", "10:1"},
         "  '10:1' is not an object: give its kind (1 to 9) and number, as 9:2"},
        {"Esc", {"/", esc}, start},
        {"Esc after a text", {"/", ::console::KEY_TAB, "9", esc}, start},
        {"empty", {"/", ""}, start},
    };
    writeScenery();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        session::Session session;
        for (std::size_t k = 0; k < c.keys.size(); ++k) {
            const std::string& key = c.keys[k];
            if (k == 0 || key == esc || key == ::console::KEY_TAB)
                console.type(key);
            else if (k + 1 < c.keys.size() && c.keys[k + 1] == esc)
                console.typeText(key);
            else
                console.typeLine(key);
        }
        ASSERT_TRUE(runMap(session).exhausted);
        EXPECT_EQ(status(), c.status);
    }
    session::Session session;
    console.type("/").typeText("9:1");
    ASSERT_TRUE(runMap(session).exhausted);
    EXPECT_EQ(trimmedEnd(row(25)), "Object (K:N)? 9:1");
}

// ?: the keys over the map until the next key, which does nothing else.
TEST_F(MapTest, HelpOverTheMap) {
    writeScenery();
    auto shown = [this] {
        for (int r = 1; r <= 25; ++r)
            if (row(r).find("The map's keys (any key goes back to the map)") != std::string::npos)
                return true;
        return false;
    };
    console.type("?");
    ASSERT_TRUE(runMap(state).exhausted);
    EXPECT_TRUE(shown()) << screen.dump();
    for (const char* line : {"g               go to a north and an east",
                             "/               go to an object, as K:N (9:2)"}) {
        bool found = false;
        for (int r = 1; r <= 25; ++r) found = found || row(r).find(line) != std::string::npos;
        EXPECT_TRUE(found) << line;
    }
    session::Session session;
    console.type("?").type("+");
    ASSERT_TRUE(runMap(session).exhausted);
    EXPECT_FALSE(shown());
    EXPECT_EQ(status(), statusOf("17000.0001", "18000.0001", "1.0000", 0));
    session::Session again;
    console.type("?").type("+").type("+");
    ASSERT_TRUE(runMap(again).exhausted);
    EXPECT_EQ(status(), statusOf("17000.0001", "18000.0001", "0.5000", 0));
}

// The legend: each kind's letter in its colour.
TEST_F(MapTest, TheLegendInTheKindsColours) {
    writeScenery();
    ASSERT_TRUE(runMap(state).exhausted);
    // A glyph: a lone letter at the start of an entry.
    int glyphs = 0;
    for (int r : {18, 19})
        for (int c = 1; c < 79; ++c) {
            const ::console::Cell& cell = screen.cellAt(r, c);
            const bool glyph = cell.ch >= 'a' && cell.ch <= 'z' &&
                               screen.cellAt(r, c + 1).ch == ' ' &&
                               (c == 1 || screen.cellAt(r, c - 1).ch == ' ');
            glyphs += glyph ? 1 : 0;
            if (glyph)
                EXPECT_NE(cell.rgb, ::console::NO_RGB) << r << "," << c;
            else
                EXPECT_EQ(cell.rgb, ::console::NO_RGB) << r << "," << c;
        }
    EXPECT_EQ(glyphs, 9);
    EXPECT_EQ(screen.cellAt(18, 1).rgb, 0x1f77b4u);  // n, as the plot's nav aids
    const auto building = static_cast<int>(row(19).find("b building")) + 1;
    EXPECT_EQ(screen.cellAt(19, building).rgb, 0xd62728u);
}

TEST_F(MapTest, Quitting) {
    struct Case {
        const char* what;
        std::int32_t north;  // 16.16
        std::vector<std::string> keys;
        bool returns;
        bool asked;  // the question stands on row 25
    };
    const Case cases[] = {
        {"q", 65536, {"q"}, true, false},
        {"Esc", 65536, {::console::KEY_ESC}, true, false},
        {"tagged, no correction", 0, {" ", "q"}, true, false},
        {"a move tried out: asked", 65536, {" ", "]", "q"}, false, true},
        {"answered yes", 65536, {" ", "q", "y"}, true, false},
        {"answered Y to Esc", 65536, {" ", ::console::KEY_ESC, "Y"}, true, false},
        {"answered no", 65536, {" ", "q", "n"}, false, false},
    };
    const std::vector<std::uint8_t> bytes = writeScenery();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        session::Session session;
        cli::Arguments a = mapArguments();
        a.north = c.north;
        type(c.keys);
        const Outcome outcome = runMap(session, a);
        EXPECT_EQ(outcome.exhausted, !c.returns);
        EXPECT_FALSE(outcome.ended);
        if (c.asked) {
            EXPECT_EQ(trimmedEnd(row(25)), map::QUIT_QUESTION);
        } else if (!c.returns) {
            EXPECT_NE(status().find("not written"), std::string::npos) << status();
        }
    }
    EXPECT_EQ(folderState().size(), 1u);
    EXPECT_EQ(readBytes("ABC.SC1"), bytes);
}

// A scenery file rewritten by another program before w: nothing is written, the
// status line says why, and the table is read again from the file as it now is.
TEST_F(MapTest, WriteOnAFileRewrittenMeanwhileWritesNothing) {
    const std::vector<std::uint8_t> bytes = writeScenery();
    std::vector<std::uint8_t> rewritten = bytes;
    rewritten.back() ^= 0x5A;
    console.onKey = [&](const std::string& key) {
        if (key != "w") return;
        ASSERT_TRUE(sc1::writeFile("NEW.SC1", rewritten));
        ASSERT_EQ(std::rename("NEW.SC1", "ABC.SC1"), 0);
    };
    console.type(" ").type("m").typeLine("12.5").typeLine("-3").type("w");
    const Outcome outcome = runUntilStopped([&] { cli::runMap(state, ui, mapArguments()); });
    const bool rebuilt = state.scenery.builtFrom == state.scenery.file.identityOfName();
    session::closeFiles(state);
    ASSERT_TRUE(outcome.exhausted);
    EXPECT_EQ(readBytes("ABC.SC1"), rewritten);
    EXPECT_NE(
        screen.dump().find("ABC.SC1 has changed since its objects were read; nothing was moved"),
        std::string::npos)
        << screen.dump();
    EXPECT_TRUE(rebuilt) << "the table is read again from the file as it now is";
}

// w writes what scenshift move writes for the same objects and corrections: the
// backup, the report file and the scenery file, byte for byte; the tags are
// cleared and the corrections kept.
TEST_F(MapTest, WriteIsTheMove) {
    inFolder("map", [&] {
        writeScenery();
        console.type(" ").type(::console::KEY_TAB).type(::console::KEY_TAB).type(" ");
        console.type("m").typeLine("12.5").typeLine("-3");
        ASSERT_TRUE(runMap(state).exhausted);
        EXPECT_EQ(folderState().size(), 1u) << "written before w";
        console.type("w");
        session::Session session;
        console.type(" ").type(::console::KEY_TAB).type(::console::KEY_TAB).type(" ");
        console.type("m").typeLine("12.5").typeLine("-3").type("w");
        ASSERT_TRUE(runMap(session).exhausted);
        EXPECT_EQ(taggedIndices(session.scenery.table), std::vector<int>{});
        EXPECT_EQ(status(),
                  statusOf("17010.0001", "18060.0001", "1.0000", 0, "north 12.5000  east -3.0000"));
        // The table is built again from the file: the polygons have moved.
        EXPECT_NEAR(session.scenery.table.objects[1].north, 17012.5, 0.001);
        EXPECT_NEAR(session.scenery.table.objects[1].east, 17997, 0.001);
    });
    inFolder("move", [&] {
        writeScenery();
        const cli_testing::CommandRun run = runCommand(
            state,
            {"move", "abc", "--north", "12.5", "--east", "-3", "--kind", "2", "--kind", "9"});
        ASSERT_EQ(run.status, 0) << run.err;
    });
    for (const char* name : {"ABC.SC1", "ABC.REP", "ABC.BAK"})
        EXPECT_EQ(readBytes(std::string("map/") + name), readBytes(std::string("move/") + name))
            << name;
}

// A second w in the same run moves again and logs it after the first; the backup
// and the report's start lines come from the first w only.
TEST_F(MapTest, SecondWrite) {
    const std::vector<std::uint8_t> bytes = writeScenery();
    console.type(" ").type("m").typeLine("1").typeLine("0").type("w");
    console.type(::console::KEY_UP).type(" ").type("w").type("q");
    const Outcome outcome = runMap(state);
    EXPECT_FALSE(outcome.exhausted);
    EXPECT_EQ(readBytes("ABC.BAK"), bytes);
    const std::string report = readText("ABC.REP");
    EXPECT_EQ(report.find("Input file:"), 0u);
    EXPECT_EQ(report.find("Input file:", 1), std::string::npos);
    // The cursor went up to where the first w put the polygons: the second moved them again.
    scenery::Scenery check;
    testing_support::openScenery(check, "ABC.SC1");
    scenery::buildObjectTable(check);
    EXPECT_NEAR(check.table.objects[1].north, 17002, 0.001);
    EXPECT_NEAR(check.table.objects[2].north, 17002.25, 0.001);
}

TEST_F(MapTest, ReadOnlyFileRefusesTheWrite) {
    const std::vector<std::uint8_t> bytes = writeScenery();
    makeReadOnly(dir.path(), "ABC.SC1");
    testing_support::Unprivileged user;
    const auto before = folderState();
    console.type(" ").type("m").typeLine("1").typeLine("1").type("w");
    ASSERT_TRUE(runMap(state).exhausted);
    EXPECT_EQ(trimmedEnd(row(24)) + " " + trimmedEnd(row(25)),
              "Cannot write to ABC.SC1: Permission denied (the file could only be opened for "
              "reading); nothing was moved");
    EXPECT_EQ(folderState(), before);
    // The next key brings the status line back; the tags stay.
    session::Session session;
    console.type(" ").type("m").typeLine("1").typeLine("1").type("w").type(::console::KEY_DOWN);
    ASSERT_TRUE(runMap(session).exhausted);
    EXPECT_EQ(status(),
              statusOf("16999.0001", "18000.0001", "1.0000", 2, "north 1.0000  east 1.0000") +
                  "  not written");
}

// The map needs the terminal; its corrections are checked as move's are.
TEST_F(MapTest, CommandLine) {
    writeScenery();
    cli_testing::CommandRun run = runCommand(state, {"map", "abc"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "scenshift: standard input and output must be a terminal\n");
    for (const char* bad : {"--north", "--east"}) {
        run = runCommand(state, {"map", "abc", bad, "12.5E1"});
        EXPECT_EQ(run.status, 2) << bad;
        EXPECT_NE(run.err.find("an exponent goes with a whole number only"), std::string::npos)
            << run.err;
    }
}

}  // namespace
