// The map's drawing as text: the glyphs of a small map, and its colours as
// letters, from tables filled in code.
#include "map/map_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "scenery/layout.h"

namespace {

using map::MapView;

struct Placed {
    int kind;
    double north;
    double east;
    bool tagged = false;
};

// The table as a build stores it: the objects come in kind order.
scenery::ObjectTable tableOf(const std::vector<Placed>& objects) {
    scenery::ObjectTable table;
    for (const Placed& p : objects) {
        scenery::ObjectEntry& e = table.objects[static_cast<std::size_t>(++table.objectCount)];
        e.kind = static_cast<std::int16_t>(p.kind);
        e.north = p.north;
        e.east = p.east;
        e.tagged = p.tagged ? 1 : 0;
        ++table.kindCount[static_cast<std::size_t>(p.kind)];
    }
    return table;
}

// A 9 x 5 map centred on north 100, east 200, one grid unit a cell.
MapView smallView() {
    MapView view;
    view.north = 100;
    view.east = 200;
    view.unitsPerCell = 1;
    view.width = 9;
    view.height = 5;
    return view;
}

std::vector<std::string> glyphs(const std::vector<console::Cell>& cells, int width) {
    std::vector<std::string> rows;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i % static_cast<std::size_t>(width) == 0) rows.emplace_back();
        rows.back() += static_cast<char>(cells[i].ch);
    }
    return rows;
}

// The colour a kind's letter has in the SVG plot's legend, written out here.
std::uint32_t legendColour(char glyph) {
    switch (glyph) {
        case 'n':
            return 0x1f77b4;
        case 'p':
            return 0x2ca02c;
        case 'r':
            return 0x17becf;
        case 'o':
            return 0x8c564b;
        case 'l':
            return 0x9467bd;
        case 'w':
            return 0x444444;
        case 'g':
            return 0xff7f0e;
        case 'b':
            return 0xd62728;
        default:
            return console::NO_RGB;
    }
}

// '.' plain (a letter in its kind's colour, '*' and blanks in white), 'T' tagged,
// 'D' dimmed, 'C' the cursor, 'X' the cursor on a tagged object.
std::vector<std::string> colours(const std::vector<console::Cell>& cells, int width) {
    std::vector<std::string> rows;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i % static_cast<std::size_t>(width) == 0) rows.emplace_back();
        const console::Cell& c = cells[i];
        const bool ownColour =
            c.rgb == legendColour(static_cast<char>(c.ch)) &&
            (c.rgb == console::NO_RGB ? c.fg == map::MAP_NORMAL
                                      : c.fg == map::nearestColourOnBlack(c.rgb));
        char letter = '?';
        if (c.bg == map::MAP_CURSOR_BACK)
            letter = c.fg == map::MAP_CURSOR_TAGGED ? 'X' : c.fg == console::BLACK ? 'C' : '?';
        else if (c.bg == map::MAP_TAG_BACK)
            letter = ownColour ? 'T' : '?';
        else if (c.bg == console::BLACK)
            letter =
                c.rgb == console::NO_RGB && c.ch != ' ' && c.ch != '*' && c.fg == map::MAP_DIMMED
                    ? 'D'
                : ownColour ? '.'
                            : '?';
        rows.back() += letter;
    }
    return rows;
}

// North up and east right, one glyph per kind, half a cell rounded up, '*' for a
// shared cell, nothing for a mountain or an object off the map.
TEST(MapDrawing, PlacesEachObjectInItsCell) {
    const scenery::ObjectTable table = tableOf({
        {scenery::NAV_AID, 102, 200},
        {scenery::POLYGON, 100, 196},
        {scenery::RIVER, 101.5, 197},   // a cell and a half north: rounds up to two
        {scenery::ROAD, 100, 200.4},    // less than half a cell east: stays
        {scenery::LINE, 99, 202.5},     // half a cell east: one more column
        {scenery::RUNWAY, 100, 201.5},  // two runways in one cell
        {scenery::RUNWAY, 100.3, 202.4},
        {scenery::MOUNTAIN, 0, 0},
        {scenery::GATE, 100, 198},
        {scenery::BUILDING, 98, 204},
        {scenery::BUILDING, 300, 200},     // far north of the map
        {scenery::BUILDING, 97.4, 195.4},  // half a cell beyond the bottom left corner
    });
    const std::vector<console::Cell> cells = drawMap(table, smallView(), {102, 196}, {});
    EXPECT_EQ(glyphs(cells, 9), (std::vector<std::string>{
                                    " r  n    ",  //
                                    "         ",  //
                                    "p g o *  ",  //
                                    "       l ",  //
                                    "        b",
                                }));
    EXPECT_EQ(colours(cells, 9), (std::vector<std::string>{
                                     "C........",  //
                                     ".........",  //
                                     ".........",  //
                                     ".........",  //
                                     ".........",
                                 }));
}

// Tagged objects in their colour (a shared cell with one of them tagged too), and
// with a move tried out each shifted object at its new place, its old one dimmed;
// a kind never moved, and an object whose new place is not known, stay.
TEST(MapDrawing, TaggedObjectsAndTheMoveTriedOut) {
    const scenery::ObjectTable table = tableOf({
        {scenery::POLYGON, 100, 200, true},  // moved one cell north
        {scenery::POLYGON, 100, 201},
        {scenery::POLYGON, 98, 199, true},  // shares its cell with an untagged road
        {scenery::ROAD, 98, 199},
        {scenery::ROAD, 100, 203, true},     // its new place is not known
        {scenery::GATE, 100, 197, true},     // never moved
        {scenery::BUILDING, 98, 196, true},  // moved onto the untagged polygon's cell
    });
    std::vector<move::TrialObject> preview(5);
    preview[0] = {1, scenery::POLYGON, 1, "", 100, 200, true, true, 101, 200};
    preview[1] = {3, scenery::POLYGON, 3, "", 98, 199, true, true, 98, 199};
    preview[2] = {5, scenery::ROAD, 2, "", 100, 203, true, false, 0, 0};
    preview[3] = {6, scenery::GATE, 1, "", 100, 197, false, false, 0, 0};
    preview[4] = {7, scenery::BUILDING, 1, "", 98, 196, true, true, 100, 201};
    const std::vector<console::Cell> plain = drawMap(table, smallView(), {98, 199}, {});
    EXPECT_EQ(glyphs(plain, 9), (std::vector<std::string>{
                                    "         ",  //
                                    "         ",  //
                                    " g  pp o ",  //
                                    "         ",  //
                                    "b  *     ",
                                }));
    EXPECT_EQ(colours(plain, 9), (std::vector<std::string>{
                                     ".........",  //
                                     ".........",  //
                                     ".T..T..T.",  //
                                     ".........",  //
                                     "T..X.....",
                                 }));
    const std::vector<console::Cell> moved = drawMap(table, smallView(), {100, 201}, preview);
    EXPECT_EQ(glyphs(moved, 9), (std::vector<std::string>{
                                    "         ",  //
                                    "    p    ",  //
                                    " g  p* o ",  //
                                    "         ",  //
                                    "b  *     ",
                                }));
    EXPECT_EQ(colours(moved, 9), (std::vector<std::string>{
                                     ".........",  //
                                     "....T....",  //
                                     ".T..DX.T.",  //
                                     ".........",  //
                                     "D..T.....",
                                 }));
}

// The fitted view: the smallest power of two a cell that holds every object with
// a place inside the map, centred on them; every object then lies on the map.
TEST(MapDrawing, FitShowsEveryObject) {
    struct Case {
        const char* what;
        double northSpan;
        double eastSpan;
        double unitsPerCell;
    };
    const Case cases[] = {
        {"wide", 10, 100, 2},
        {"tall", 100, 10, 8},
        {"exactly the width less two cells", 0, 77, 1},
        {"one unit more", 0, 78, 2},
        {"one place", 0, 0, map::MIN_UNITS_PER_CELL},
        {"close together", 0.5, 0.5, 0.0625},
        {"the whole grid", 32000, 32000, 2048},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const scenery::ObjectTable table = tableOf({
            {scenery::POLYGON, 500, 700},
            {scenery::MOUNTAIN, 0, 0},
            {scenery::BUILDING, 500 + c.northSpan, 700 + c.eastSpan},
        });
        const MapView view = map::fitView(table, 79, 17);
        EXPECT_EQ(view.unitsPerCell, c.unitsPerCell);
        EXPECT_EQ(view.north, 500 + c.northSpan / 2);
        EXPECT_EQ(view.east, 700 + c.eastSpan / 2);
        for (int i : {1, 3})
            EXPECT_TRUE(cellOf(view, table.objects[static_cast<std::size_t>(i)].north,
                               table.objects[static_cast<std::size_t>(i)].east))
                << i;
    }
    const MapView empty = map::fitView(tableOf({{scenery::MOUNTAIN, 0, 0}}), 79, 17);
    EXPECT_EQ(empty.unitsPerCell, 1);
    EXPECT_EQ(empty.north, scenery::GRID_ORIGIN);
}

// A point off the map moves the view by whole cells until it lies on the edge.
TEST(MapDrawing, PanningBringsAPointOntoTheMap) {
    const MapView view = smallView();
    struct Case {
        double north, east;
        double viewNorth, viewEast;
        map::MapCell cell;
    };
    const Case cases[] = {
        {100, 200, 100, 200, {2, 4}},  // on the map: nothing moves
        {103, 200, 101, 200, {0, 4}}, {90, 200, 92, 200, {4, 4}},
        {100, 210, 100, 206, {2, 8}}, {100, 190, 100, 194, {2, 0}},
    };
    for (const Case& c : cases) {
        const MapView moved = map::panTo(view, c.north, c.east);
        EXPECT_EQ(moved.north, c.viewNorth);
        EXPECT_EQ(moved.east, c.viewEast);
        EXPECT_EQ(cellOf(moved, c.north, c.east), c.cell);
    }
}

TEST(MapDrawing, StatusLine) {
    map::MapStatus status{{17445, 17904}, 0.0625, 2, 12 * 65536 + 32768, -3 * 65536, 1, false};
    EXPECT_EQ(map::mapStatusText(status),
              "N 17445.0000  E 17904.0000  0.0625/cell  tagged 2  north 12.5000  east -3.0000  "
              "step 1.0000");
    status = {{0.00004, 17904.12345}, 2048, 0, 0, 1, 0.5, true};
    EXPECT_EQ(map::mapStatusText(status),
              "N 0.0000  E 17904.1235  2048.0000/cell  tagged 0  north 0.0000  east 0.0000  "
              "step 0.5000  not written");
}

// Grid values a few cells apart at round numbers for the zoom.
TEST(MapDrawing, GridValueSteps) {
    struct Case {
        double unitsPerCell;
        int cells;
        double step;
    };
    const Case cases[] = {
        {1, 4, 5},    {8, 4, 50},       {0.0625, 4, 0.5}, {0.5, 4, 2},
        {0.25, 4, 1}, {2048, 4, 10000}, {1, 5, 5},        {1, 11, 20},
    };
    for (const Case& c : cases)
        EXPECT_EQ(map::gridValueStep(c.unitsPerCell, c.cells), c.step)
            << c.unitsPerCell << " " << c.cells;
}

// The norths down the left edge, the easts along the bottom edge, in the grid's
// colour; none over an object's letter, the cursor, or another value.
TEST(MapDrawing, GridValuesAlongTheEdges) {
    MapView view = smallView();
    view.width = 40;
    view.height = 9;
    const auto labels = [&](const scenery::ObjectTable& table, const move::Corner& cursor) {
        std::vector<console::Cell> cells = drawMap(table, view, cursor, {});
        drawGridValues(cells, view);
        for (const console::Cell& c : cells) {
            if (c.ch >= '0' && c.ch <= '9') {
                EXPECT_EQ(c.fg, map::MAP_GRID);
            }
        }
        return glyphs(cells, view.width);
    };
    const move::Corner away{104, 219};  // the top right cell
    EXPECT_EQ(labels(tableOf({}), away), (std::vector<std::string>{
                                             "                                        ",
                                             "                                        ",
                                             "                                        ",
                                             "                                        ",
                                             "100                                     ",
                                             "                                        ",
                                             "                                        ",
                                             "                                        ",
                                             "180  185  190  195  200  205  210  215  ",
                                         }));
    EXPECT_EQ(labels(tableOf({{scenery::ROAD, 100, 182}, {scenery::GATE, 96, 202}}), {96, 191}),
              (std::vector<std::string>{
                  "                                        ",
                  "                                        ",
                  "                                        ",
                  "                                        ",
                  "  o                                     ",
                  "                                        ",
                  "                                        ",
                  "                                        ",
                  "180  185       195    g  205  210  215  ",
              }));
    // Zoomed in, the values have the decimals their step needs.
    view.unitsPerCell = 0.125;
    EXPECT_EQ(labels(tableOf({}), away)[4], "100.0                                   ");
    EXPECT_EQ(labels(tableOf({}), away)[8], "    198     199     200     201     202 ");
}

// The legend in two lines, one where the window is wide enough, more where it is
// narrow; the columns of its glyphs.
TEST(MapDrawing, Legend) {
    const scenery::ObjectTable table =
        tableOf({{scenery::NAV_AID, 1, 1}, {scenery::BUILDING, 1, 1}, {scenery::BUILDING, 2, 2}});
    const std::string first = "n nav.aid 1  p polygon 0  r river 0  o road 0  l line 0";
    const std::string second = "w runway 0  m mountain 0  g gate 0  b building 2  * several";
    struct Case {
        int width;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {79, {first, second}},
        {200, {first + "  " + second}},
        {50,
         {"n nav.aid 1  p polygon 0  r river 0  o road 0", "l line 0",
          "w runway 0  m mountain 0  g gate 0  b building 2", "* several"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        const std::vector<map::LegendLine> legend = map::mapLegend(table, c.width);
        std::vector<std::string> texts;
        int glyphCount = 0;
        for (const map::LegendLine& line : legend) {
            texts.push_back(line.text);
            for (const auto& [column, kind] : line.glyphs) {
                ++glyphCount;
                EXPECT_EQ(line.text[static_cast<std::size_t>(column)], map::kindGlyph(kind));
            }
        }
        EXPECT_EQ(texts, c.lines);
        EXPECT_EQ(glyphCount, 9);
    }
}

// A position for g: one number as the command line reads a correction, within
// the grid. A text that is not one number gets the command line's words for it.
TEST(MapDrawing, GridPositions) {
    constexpr const char* NOT_A_NUMBER =
        " is not one number in grid units (such as 12.5, -3, 1E2, &H10)";
    constexpr const char* BEYOND = " is not one grid position (a number from 0 to 65535.9999)";
    struct Case {
        const char* text;
        std::optional<double> value;
        const char* problem;  // after the quoted text
    };
    const Case cases[] = {
        {"17010", 17010, ""},
        {" 17010.25 ", 17010.25, ""},
        {"0", 0, ""},
        {".5", 0.5, ""},
        {"7.", 7, ""},
        {"65535.9999", 65535.9999, ""},
        // The forms the command line takes: a sign, an exponent, &H and &O.
        {"+17010", 17010, ""},
        {"-0", 0, ""},
        {"1701E1", 17010, ""},
        {"1D3", 1000, ""},
        {"170100E-1", 17010, ""},
        {"&H4272", 17010, ""},
        {"&O100", 64, ""},
        {"&FFFF", std::nullopt, NOT_A_NUMBER},
        {"&HFFFF", 65535, ""},
        {"65536", std::nullopt, BEYOND},
        {"65535.99999999999999", std::nullopt, BEYOND},  // rounds to 65536 as written
        {"&H10000", std::nullopt, BEYOND},
        {"1E5", std::nullopt, BEYOND},
        {"1E999", std::nullopt, BEYOND},
        {"-1", std::nullopt, BEYOND},
        {"-0.0001", std::nullopt, BEYOND},
        {"", std::nullopt, NOT_A_NUMBER},
        {".", std::nullopt, NOT_A_NUMBER},
        {"12 5", std::nullopt, NOT_A_NUMBER},
        {"12abc", std::nullopt, NOT_A_NUMBER},
        {"1e3", std::nullopt, NOT_A_NUMBER},
        {"&H", std::nullopt, NOT_A_NUMBER},
        {"nan", std::nullopt, NOT_A_NUMBER},
        {"inf", std::nullopt, NOT_A_NUMBER},
        {"0x10", std::nullopt, NOT_A_NUMBER},
        {"1.5E3", std::nullopt, ": an exponent goes with a whole number only (35E1, not 3.5E2)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.text + "'");
        const map::PositionReading reading = map::readGridPosition(c.text);
        EXPECT_EQ(reading.value, c.value);
        if (reading.value) {
            EXPECT_FALSE(std::signbit(*reading.value));
        }
        EXPECT_EQ(reading.problem, c.value ? "" : std::string("'") + c.text + "'" + c.problem);
    }
}

}  // namespace
