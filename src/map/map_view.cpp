/*
 * Turns the object table into coloured character cells for a view given by a centre, a zoom and a
 * size. Points go through one rounding rule into rows and columns, and hit testing, panning and
 * drawing share it, so they agree on which cell an object is in. A map is drawn in two passes:
 * marks are counted for each cell, then each cell is coloured from its marks. The edge values come
 * after that, because they fill only cells still blank. Nothing is kept between calls; the caller
 * holds the view, the cursor and the cells.
 */
#include "map/map_view.h"

#include <algorithm>
#include <cmath>

#include "menu/move_dialog.h"
#include "report/formatted_number.h"
#include "report/plot.h"
#include "scenery/layout.h"

namespace map {

using report::trimmed;

namespace {

// Indexed by the kind itself: the blank fills index 0, so kind 1 is 'n' and kind 9 is 'b'.
constexpr const char* GLYPHS = " nprolwmgb";

// Whole cells from the view's centre to the value, rounded half up.
int cellsFrom(double centre, double value, double unitsPerCell) {
    // floor(x + 0.5) rounds the same way on both sides of the centre: 0.5 gives 1 and -0.5 gives
    // 0. A point on the border of two cells therefore belongs to exactly one, the upper or the
    // right one.
    return static_cast<int>(std::floor((value - centre) / unitsPerCell + 0.5));
}

// What one cell holds: the marks of the objects drawn there.
struct CellMarks {
    int shown = 0;  // objects at their place (or their new place)
    int dimmed = 0;
    bool tagged = false;
    // Used for the letter only when shown is 1; with more objects the cell becomes '*' and the
    // kind no longer matters.
    int kind = 0;  // of the last object shown
    char dimGlyph = ' ';
};

// The sixteen colours as the PC's text screen shows them, by their BIOS numbers.
constexpr std::uint32_t PC_COLOURS[16] = {
    0x000000, 0x0000aa, 0x00aa00, 0x00aaaa, 0xaa0000, 0xaa00aa, 0xaa5500, 0xaaaaaa,
    0x555555, 0x5555ff, 0x55ff55, 0x55ffff, 0xff5555, 0xff55ff, 0xffff55, 0xffffff,
};

int channel(std::uint32_t rgb, int shift) {
    return static_cast<int>((rgb >> shift) & 0xff);
}

}  // namespace

std::uint32_t kindRgb(int kind) {
    // The '#' is skipped and the six digits are read as one base 16 number, which gives 0xRRGGBB
    // directly.
    const char* colour = report::kindColour(kind);  // "#rrggbb"
    return static_cast<std::uint32_t>(std::strtoul(colour + 1, nullptr, 16));
}

// Takes the least sum of squared differences over red, green and blue. Black, number 0, is left
// out because a letter in it would vanish on the black background: 0x000000 itself gives 8, at 3 *
// 85 * 85 = 21675, ahead of 1 at 170 * 170 = 28900. On a tie the lower number stays.
int nearestColourOnBlack(std::uint32_t rgb) {
    int best = 1;
    long bestDistance = -1;
    for (int c = 1; c < 16; ++c) {
        long distance = 0;
        for (int shift : {16, 8, 0}) {
            const long d = channel(rgb, shift) - channel(PC_COLOURS[c], shift);
            distance += d * d;
        }
        if (bestDistance < 0 || distance < bestDistance) best = c, bestDistance = distance;
    }
    return best;
}

console::Cell kindCell(int kind, bool tagged) {
    console::Cell cell;
    cell.ch = static_cast<std::uint8_t>(kindGlyph(kind));
    cell.rgb = kindRgb(kind);
    cell.fg = static_cast<std::uint8_t>(nearestColourOnBlack(cell.rgb));
    cell.bg = tagged ? MAP_TAG_BACK : console::BLACK;
    return cell;
}

char kindGlyph(int kind) {
    // The range test also guards the index into GLYPHS, so an unknown kind draws '?' rather than
    // reading past the string.
    return kind >= 1 && kind <= scenery::KIND_COUNT ? GLYPHS[kind] : '?';
}

// Rows count down from the top while norths grow upwards, hence the minus for rows and the plus
// for columns. With 17 rows the middle is row 8; at 2 units a cell, a point 3 units north of the
// centre is 2 cells up, in row 6.
std::optional<MapCell> cellOf(const MapView& view, double north, double east) {
    const int row = view.height / 2 - cellsFrom(view.north, north, view.unitsPerCell);
    const int column = view.width / 2 + cellsFrom(view.east, east, view.unitsPerCell);
    if (row < 0 || row >= view.height || column < 0 || column >= view.width) return std::nullopt;
    return MapCell{row, column};
}

// Same arithmetic as cellOf, but a point off the map is pulled to the edge. The view must be at
// least one cell each way, since std::clamp needs its lower bound not above its upper one.
MapCell nearestCell(const MapView& view, double north, double east) {
    const int row = view.height / 2 - cellsFrom(view.north, north, view.unitsPerCell);
    const int column = view.width / 2 + cellsFrom(view.east, east, view.unitsPerCell);
    return {std::clamp(row, 0, view.height - 1), std::clamp(column, 0, view.width - 1)};
}

// The inverse of cellOf: the point returned falls back into the same cell.
move::Corner cellCentre(const MapView& view, const MapCell& cell) {
    // The centre cell is the middle one, rounded down, of each side.
    const int rowsAbove = view.height / 2 - cell.row;
    const int columnsRight = cell.column - view.width / 2;
    return {view.north + rowsAbove * view.unitsPerCell,
            view.east + columnsRight * view.unitsPerCell};
}

MapView fitView(const scenery::ObjectTable& table, int width, int height) {
    MapView view;
    view.width = width;
    view.height = height;
    bool any = false;
    double northLow = 0, northHigh = 0, eastLow = 0, eastHigh = 0;
    for (int i = 1; i <= table.objectCount; ++i) {
        const scenery::ObjectEntry& o = table.entry(i);
        if (!scenery::hasPosition(o.kind)) continue;
        // The first object with a place sets all four bounds. Starting from the zeros instead
        // would stretch the view to the grid's corner.
        if (!any) {
            northLow = northHigh = o.north;
            eastLow = eastHigh = o.east;
            any = true;
        }
        northLow = std::min(northLow, o.north);
        northHigh = std::max(northHigh, o.north);
        eastLow = std::min(eastLow, o.east);
        eastHigh = std::max(eastHigh, o.east);
    }
    // With nothing to fit, the view is centred on the grid's origin and keeps the default zoom of
    // 1 unit a cell.
    if (!any) {
        view.north = view.east = scenery::GRID_ORIGIN;
        return view;
    }
    view.north = (northLow + northHigh) / 2;
    view.east = (eastLow + eastHigh) / 2;
    // Two cells of margin: half a cell of rounding at either edge.
    view.unitsPerCell = MIN_UNITS_PER_CELL;
    // Doubling from the finest zoom stops at the first one that fits. For easts 500 units apart on
    // 79 columns, 4 units a cell needs 125 cells and 8 needs 62.5, within the 77 allowed, so 8 is
    // taken. Objects all at one point stay at the finest zoom, and at the coarsest the loop ends
    // whether or not they fit.
    while (view.unitsPerCell < MAX_UNITS_PER_CELL &&
           ((northHigh - northLow) / view.unitsPerCell > height - 2 ||
            (eastHigh - eastLow) / view.unitsPerCell > width - 2))
        view.unitsPerCell *= 2;
    return view;
}

// Shifts only by the cells the point lies beyond an edge, so it ends up in the edge row or column,
// and a point already on the map leaves the view as it was. Whole cells keep the other objects in
// the same cells relative to each other.
MapView panTo(const MapView& view, double north, double east) {
    MapView moved = view;
    const int up = cellsFrom(view.north, north, view.unitsPerCell);
    const int right = cellsFrom(view.east, east, view.unitsPerCell);
    const int halfHigh = view.height / 2, halfWide = view.width / 2;
    // Rows above the middle: halfHigh; below: height - 1 - halfHigh (likewise columns).
    if (up > halfHigh) moved.north += (up - halfHigh) * view.unitsPerCell;
    // An even size has one cell less below the middle than above: with 16 rows, 8 above and 7
    // below. For a point 9 rows down, up is -9 and the shift is -9 + 7 = -2 rows, southwards.
    if (-up > view.height - 1 - halfHigh)
        moved.north += (up + view.height - 1 - halfHigh) * view.unitsPerCell;
    if (-right > halfWide) moved.east += (right + halfWide) * view.unitsPerCell;
    if (right > view.width - 1 - halfWide)
        moved.east += (right - (view.width - 1 - halfWide)) * view.unitsPerCell;
    return moved;
}

// Goes by the places in the table, not by a move tried out, so an object shown at its new place is
// still found at its old one. A point off the map gives an empty optional, which equals no cell.
std::vector<int> objectsInCell(const scenery::ObjectTable& table, const MapView& view,
                               const MapCell& cell) {
    std::vector<int> found;
    for (int i = 1; i <= table.objectCount; ++i) {
        const scenery::ObjectEntry& o = table.entry(i);
        if (!scenery::hasPosition(o.kind)) continue;
        if (cellOf(view, o.north, o.east) == cell) found.push_back(i);
    }
    return found;
}

namespace {

// The marks of every cell of the view: each object with a place at its place, or
// at its new place with its old one dimmed when the move tried out shifts it.
std::vector<CellMarks> cellMarks(const scenery::ObjectTable& table, const MapView& view,
                                 const std::vector<move::TrialObject>& preview) {
    std::vector<CellMarks> marks(static_cast<std::size_t>(view.width * view.height));
    // The pointer goes into marks, which must not be resized while it is in use. Null means the
    // point is off the map.
    auto at = [&](double north, double east) -> CellMarks* {
        const std::optional<MapCell> cell = cellOf(view, north, east);
        if (!cell) return nullptr;
        return &marks[cellIndex(view, cell->row, cell->column)];
    };
    // Looks up the trial by table index. Indices start at 1, so slot 0 stays unused. The pointers
    // go into preview, and objects that can't move or weren't found keep null and are drawn where
    // they are.
    std::vector<const move::TrialObject*> moved(static_cast<std::size_t>(table.objectCount + 1),
                                                nullptr);
    for (const move::TrialObject& t : preview)
        if (t.movable && t.found && t.index >= 1 && t.index <= table.objectCount)
            moved[static_cast<std::size_t>(t.index)] = &t;
    for (int i = 1; i <= table.objectCount; ++i) {
        const scenery::ObjectEntry& o = table.entry(i);
        if (!scenery::hasPosition(o.kind)) continue;
        const move::TrialObject* trial = moved[static_cast<std::size_t>(i)];
        CellMarks* old = trial ? at(o.north, o.east) : nullptr;
        if (old) {
            ++old->dimmed;
            old->dimGlyph = kindGlyph(o.kind);
        }
        // Old and new place are looked up separately, since either can be off the map: an object
        // moved out of view leaves just its dimmed mark.
        CellMarks* m = trial ? at(trial->newNorth, trial->newEast) : at(o.north, o.east);
        if (!m) continue;
        ++m->shown;
        m->kind = o.kind;
        if (o.tagged) m->tagged = true;
    }
    return marks;
}

// A cell as its marks draw it, on the cursor's colours where the cursor is.
console::Cell markedCell(const CellMarks& m, bool cursorHere) {
    console::Cell cell;
    // Objects shown win over dimmed places, so a shift too small to leave the cell shows the
    // letter and no dimmed mark.
    if (m.shown == 1) {
        cell = kindCell(m.kind, m.tagged);
    } else if (m.shown > 1) {
        cell.ch = '*';
        cell.bg = m.tagged ? MAP_TAG_BACK : console::BLACK;
    } else if (m.dimmed > 0) {
        cell.ch = static_cast<std::uint8_t>(m.dimmed > 1 ? '*' : m.dimGlyph);
        cell.fg = MAP_DIMMED;
    }
    // Comes last so that it overrides the colours chosen above, on empty cells too. The glyph
    // stays, but the kind's own rgb is dropped so that the letter takes the cursor's fg.
    if (cursorHere) {
        cell.bg = MAP_CURSOR_BACK;
        cell.fg = m.shown > 0 && m.tagged ? MAP_CURSOR_TAGGED : console::BLACK;
        cell.rgb = console::NO_RGB;
    }
    return cell;
}

}  // namespace

std::vector<console::Cell> drawMap(const scenery::ObjectTable& table, const MapView& view,
                                   const move::Corner& cursor,
                                   const std::vector<move::TrialObject>& preview) {
    const std::vector<CellMarks> marks = cellMarks(table, view, preview);
    // Empty when the cursor is outside the view; no cell is then drawn as the cursor's.
    const std::optional<MapCell> cursorCell = cellOf(view, cursor.north, cursor.east);
    std::vector<console::Cell> cells(marks.size());
    for (int r = 0; r < view.height; ++r)
        for (int c = 0; c < view.width; ++c) {
            const std::size_t k = cellIndex(view, r, c);
            cells[k] = markedCell(marks[k], cursorCell && *cursorCell == MapCell{r, c});
        }
    return cells;
}

std::string mapNumber(double value) {
    return report::trimmed(report::coordinateText(value));
}

std::string mapStatusText(const MapStatus& s) {
    // Fields are parted by two blanks and have single blanks inside, so a gap between fields can
    // be told from one within a field.
    std::string text = "N " + mapNumber(s.cursor.north) + "  E " + mapNumber(s.cursor.east) + "  " +
                       mapNumber(s.unitsPerCell) + "/cell  tagged " + std::to_string(s.tagged) +
                       "  north " + report::trimmed(menu::correctionText(s.northCorrection)) +
                       "  east " + report::trimmed(menu::correctionText(s.eastCorrection)) +
                       "  step " + mapNumber(s.step);
    if (s.notWritten) text += "  not written";
    return text;
}

std::vector<LegendLine> mapLegend(const scenery::ObjectTable& table, int width) {
    // The entries of kinds 1 to 5 on the first line, the rest on the second.
    struct Entry {
        std::string text;
        int kind;
    };
    std::vector<Entry> entries[2];
    std::size_t lengths[2] = {0, 0};
    for (int k = 1; k <= scenery::KIND_COUNT; ++k) {
        const int half = k <= 5 ? 0 : 1;
        entries[half].push_back({std::string(1, kindGlyph(k)) + " " +
                                     std::string(scenery::kindName[static_cast<std::size_t>(k)]) +
                                     " " + std::to_string(table.countOf(k)),
                                 k});
    }
    // Kind 0 marks an entry without a colour of its own; its column is not added to glyphs.
    entries[1].push_back({"* several", 0});
    for (int half = 0; half < 2; ++half)
        for (const Entry& e : entries[half])
            lengths[half] += (lengths[half] > 0 ? 2 : 0) + e.text.size();
    // A width of zero or less would become a huge unsigned number and turn off all line breaking,
    // so the room is at least 1.
    const auto room = static_cast<std::size_t>(std::max(width, 1));
    // The 2 is the gap between the halves: lengths of 60 and 17 make 79 and still share one line
    // of 79 columns.
    if (lengths[0] + 2 + lengths[1] <= room) {
        entries[0].insert(entries[0].end(), entries[1].begin(), entries[1].end());
        entries[1].clear();
    }
    std::vector<LegendLine> lines;
    for (const std::vector<Entry>& half : entries) {
        if (half.empty()) continue;
        lines.emplace_back();
        for (const Entry& e : half) {
            LegendLine* line = &lines.back();
            // An entry goes to a new line only if the current one already has text, so one longer
            // than the room stands alone instead of causing empty lines. The pointer is taken
            // again after emplace_back, which may move the lines in memory.
            if (!line->text.empty() && line->text.size() + 2 + e.text.size() > room) {
                lines.emplace_back();
                line = &lines.back();
            }
            if (!line->text.empty()) line->text += "  ";
            // The column is the text's length before the entry is added, which is where its glyph
            // will stand.
            if (e.kind > 0) line->glyphs.emplace_back(static_cast<int>(line->text.size()), e.kind);
            line->text += e.text;
        }
    }
    return lines;
}

// Both arguments must be above zero for the logarithm. At 8 units and 4 cells the least is 32: the
// power is 10, 10 and 20 are too small, and 50 is returned. A least of 64 passes 50 as well and
// gives 100.
double gridValueStep(double unitsPerCell, int cells) {
    const double least = unitsPerCell * cells;
    const double power = std::pow(10.0, std::floor(std::log10(least)));
    for (double times : {1.0, 2.0, 5.0})
        if (power * times >= least) return power * times;
    return power * 10;
}

namespace {

// A grid value as its label: as many decimals as the step between values needs.
std::string gridValueText(double value, double step) {
    int decimals = 0;
    // Adds decimals until the scaled step is whole: 50 needs none, 0.5 needs one. The small
    // tolerance is there because steps such as 0.2 are not exact in binary.
    while (decimals < 4 && std::fabs(step * std::pow(10.0, decimals) -
                                     std::round(step * std::pow(10.0, decimals))) > 1e-9)
        ++decimals;
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// Writes text into row `row` from column `column` of the map's cells when every
// cell it takes (and the one after it, to keep values apart) is an empty map cell.
bool putGridValue(std::vector<console::Cell>& cells, const MapView& view, int row, int column,
                  const std::string& text) {
    const int end = column + static_cast<int>(text.size());
    if (row < 0 || row >= view.height || column < 0 || end > view.width) return false;
    // The whole run is checked before anything is written, so a value is put in full or not at
    // all. At the right edge there is no following cell to check.
    for (int c = column; c < std::min(end + 1, view.width); ++c)
        if (cells[cellIndex(view, row, c)] != console::Cell{}) return false;
    for (int c = column; c < end; ++c) {
        console::Cell& cell = cells[cellIndex(view, row, c)];
        cell.ch = static_cast<std::uint8_t>(text[static_cast<std::size_t>(c - column)]);
        cell.fg = MAP_GRID;
    }
    return true;
}

constexpr int ROWS_BETWEEN_VALUES = 4;

}  // namespace

void drawGridValues(std::vector<console::Cell>& cells, const MapView& view) {
    // The bottom row is kept for the easts, so the norths need at least one row more.
    if (view.width < 1 || view.height < 2) return;
    const double u = view.unitsPerCell;
    const move::Corner topLeft = cellCentre(view, {0, 0});
    const move::Corner bottomRight = cellCentre(view, {view.height - 1, view.width - 1});
    // The norths, on every row but the bottom one, which holds the easts.
    const double northStep = gridValueStep(u, ROWS_BETWEEN_VALUES);
    // Runs over the multiples of the step between the outer edges of the edge cells, half a cell
    // beyond their centres. Multiplying a whole k each time avoids the error that repeated adding
    // would build up.
    for (double k = std::ceil((bottomRight.north - u / 2) / northStep);
         k * northStep <= topLeft.north + u / 2; ++k) {
        const double north = k * northStep;
        // The view can reach past the grid, and values out there are no positions.
        if (north < 0 || north >= scenery::GRID_SIZE) continue;
        const std::optional<MapCell> cell = cellOf(view, north, topLeft.east);
        // A value exactly on the map's upper edge rounds to the row above it and has no cell.
        if (cell && cell->row < view.height - 1)
            putGridValue(cells, view, cell->row, 0, gridValueText(north, northStep));
    }
    // The easts, at least their own width and two blanks apart.
    double eastStep = gridValueStep(u, 8);
    // The step decides the decimals and so the label's width, which in turn sets the step, so the
    // two are worked out in turn. At 8 units a cell with a right edge near 33000, 8 cells give a
    // step of 100; "33000" takes 5 columns, and 7 cells give 100 again.
    for (int pass = 0; pass < 2; ++pass) {
        const auto width = gridValueText(bottomRight.east, eastStep).size();
        eastStep = gridValueStep(u, static_cast<int>(width) + 2);
    }
    for (double k = std::ceil((topLeft.east - u / 2) / eastStep);
         k * eastStep <= bottomRight.east + u / 2; ++k) {
        const double east = k * eastStep;
        if (east < 0 || east >= scenery::GRID_SIZE) continue;
        const std::optional<MapCell> cell = cellOf(view, bottomRight.north, east);
        // The label starts in its value's column and runs right; one that would pass the right
        // edge is left out by putGridValue.
        if (cell)
            putGridValue(cells, view, view.height - 1, cell->column, gridValueText(east, eastStep));
    }
}

PositionReading readGridPosition(std::string_view text) {
    scenery::NumberReading number = scenery::scanNumber(text);
    if (!number.value) return number;
    // Written as a negated range test so that a NaN, which fails every comparison, is refused too.
    if (!(*number.value >= 0 && *number.value < scenery::GRID_SIZE))
        return {std::nullopt, scenery::quotedText(text) +
                                  " is not one grid position (a number from 0 to 65535.9999)"};
    *number.value += 0.0;  // -0 is the grid's 0
    return number;
}

std::vector<std::string> mapHelp() {
    // One string for each screen line. The key names are padded to 16 columns so that the
    // descriptions line up.
    return {
        "The map's keys (any key goes back to the map)",
        "",
        "Arrows          move the cursor a cell",
        "Tab, Shift-Tab  the next, the previous object",
        "+  -            zoom in, out       0   fit every object",
        "g               go to a north and an east",
        "/               go to an object, as K:N (9:2)",
        "Space           tag or untag the cursor's cell",
        "r ... r         tag a rectangle (Esc cancels)",
        "k 1..9          tag a kind         c   untag all",
        "m               type the north and east corrections",
        "Shift-arrows    nudge a correction by the step",
        "[  ]            halve, double the step",
        "u  Ctrl-R       undo, redo tags and corrections",
        "w               write the move     q   quit",
    };
}

}  // namespace map
