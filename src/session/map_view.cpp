/*
 * Turns scenery coordinates into character cells and back, and draws the object table as a grid of
 * glyphs with its legend and status text. cellOf is the mapping from a point to a cell that both
 * objectsInCell and drawMap go through, so picking and drawing round alike. fitView and panTo
 * return a new view, which the caller has to pass to the later calls. drawMap first gathers marks
 * per cell from the table and the trial move, then turns them into characters and colours.
 */
#include "session/map_view.h"

#include <algorithm>
#include <cmath>

#include "report/formatted_number.h"
#include "scenery/layout.h"
#include "tagging/move_dialog.h"

namespace session {

namespace {

constexpr const char* GLYPHS = " nprolwmgb";

// Whole cells from the view's centre to the value, rounded half up.
int cellsFrom(double centre, double value, double unitsPerCell) {
    // Floor keeps the cells equally wide on both sides of the centre, where a bare cast would cut
    // towards zero. With centre 100 and 2 units per cell, 101 gives floor(1.0) = 1 and 99 gives
    // floor(0.0) = 0: a point on an edge belongs to the higher cell.
    return static_cast<int>(std::floor((value - centre) / unitsPerCell + 0.5));
}

std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    // Text of blanks only has to leave here, since substr throws when it starts at npos.
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// What one cell holds: the marks of the objects drawn there.
struct CellMarks {
    int shown = 0;  // objects at their place (or their new place)
    int dimmed = 0;
    bool tagged = false;
    char glyph = ' ';
    char dimGlyph = ' ';
};

}  // namespace

char kindGlyph(int kind) {
    // Slot 0 of GLYPHS is a blank so that a kind is its own index.
    return kind >= 1 && kind <= scenery::KIND_COUNT ? GLYPHS[kind] : '?';
}

std::optional<MapCell> cellOf(const MapView& view, double north, double east) {
    // Rows count downwards while north grows upwards, hence the minus. With 17 rows, centre north
    // 100 and 2 units per cell, north 105 lies 3 cells up and lands in row 8 - 3 = 5.
    const int row = view.height / 2 - cellsFrom(view.north, north, view.unitsPerCell);
    const int column = view.width / 2 + cellsFrom(view.east, east, view.unitsPerCell);
    if (row < 0 || row >= view.height || column < 0 || column >= view.width) return std::nullopt;
    return MapCell{row, column};
}

tagging::Corner cellCentre(const MapView& view, const MapCell& cell) {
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
        // The first object with a place sets all four bounds, so the zeros they start with never
        // count as coordinates.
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
    if (!any) {
        view.north = view.east = scenery::GRID_ORIGIN;
        return view;
    }
    view.north = (northLow + northHigh) / 2;
    view.east = (eastLow + eastHigh) / 2;
    // Two cells of margin: half a cell of rounding at either edge.
    view.unitsPerCell = MIN_UNITS_PER_CELL;
    // Both spans must fit. A north span of 100 on 17 rows has 15 cells to use: 4 units per cell
    // would need 25, 8 need 12.5, so the height asks for 8 and the width may ask for more.
    while (view.unitsPerCell < MAX_UNITS_PER_CELL &&
           ((northHigh - northLow) / view.unitsPerCell > height - 2 ||
            (eastHigh - eastLow) / view.unitsPerCell > width - 2))
        view.unitsPerCell *= 2;
    return view;
}

// Shifts just far enough to bring the point into the nearest edge row or column; a point already
// on the map leaves the view unchanged. With 17 rows and a point 10 cells up, north rises by 2
// cells and the point lands in row 0.
MapView panTo(const MapView& view, double north, double east) {
    MapView moved = view;
    const int up = cellsFrom(view.north, north, view.unitsPerCell);
    const int right = cellsFrom(view.east, east, view.unitsPerCell);
    const int halfHigh = view.height / 2, halfWide = view.width / 2;
    // Rows above the middle: halfHigh; below: height - 1 - halfHigh (likewise columns).
    if (up > halfHigh) moved.north += (up - halfHigh) * view.unitsPerCell;
    if (-up > view.height - 1 - halfHigh)
        moved.north += (up + view.height - 1 - halfHigh) * view.unitsPerCell;
    if (-right > halfWide) moved.east += (right + halfWide) * view.unitsPerCell;
    if (right > view.width - 1 - halfWide)
        moved.east += (right - (view.width - 1 - halfWide)) * view.unitsPerCell;
    return moved;
}

std::vector<int> objectsInCell(const scenery::ObjectTable& table, const MapView& view,
                               const MapCell& cell) {
    std::vector<int> found;
    for (int i = 1; i <= table.objectCount; ++i) {
        const scenery::ObjectEntry& o = table.entry(i);
        if (!scenery::hasPosition(o.kind)) continue;
        // A point off the map gives an empty optional, which never equals a cell. The place
        // compared is the table's, not that of a trial move.
        if (cellOf(view, o.north, o.east) == cell) found.push_back(i);
    }
    return found;
}

std::vector<console::Cell> drawMap(const scenery::ObjectTable& table, const MapView& view,
                                   const tagging::Corner& cursor,
                                   const std::vector<TrialObject>& preview) {
    std::vector<CellMarks> marks(static_cast<std::size_t>(view.width * view.height));
    auto at = [&](double north, double east) -> CellMarks* {
        const std::optional<MapCell> cell = cellOf(view, north, east);
        if (!cell) return nullptr;
        return &marks[cellIndex(view, cell->row, cell->column)];
    };
    // Finds an object's trial entry by its table index, so slot 0 stays unused. The pointers lead
    // into preview.
    std::vector<const TrialObject*> moved(static_cast<std::size_t>(table.objectCount + 1), nullptr);
    for (const TrialObject& t : preview)
        if (t.movable && t.found && t.index >= 1 && t.index <= table.objectCount)
            moved[static_cast<std::size_t>(t.index)] = &t;
    for (int i = 1; i <= table.objectCount; ++i) {
        const scenery::ObjectEntry& o = table.entry(i);
        if (!scenery::hasPosition(o.kind)) continue;
        const char glyph = kindGlyph(o.kind);
        const TrialObject* trial = moved[static_cast<std::size_t>(i)];
        if (trial) {
            // The old place is dimmed even when the new one lies off the map and the object is
            // skipped below.
            if (CellMarks* old = at(o.north, o.east)) {
                ++old->dimmed;
                old->dimGlyph = glyph;
            }
        }
        CellMarks* m = trial ? at(trial->newNorth, trial->newEast) : at(o.north, o.east);
        if (!m) continue;
        ++m->shown;
        m->glyph = glyph;
        if (o.tagged) m->tagged = true;
    }
    const std::optional<MapCell> cursorCell = cellOf(view, cursor.north, cursor.east);
    std::vector<console::Cell> cells(marks.size());
    for (int r = 0; r < view.height; ++r)
        for (int c = 0; c < view.width; ++c) {
            const std::size_t k = cellIndex(view, r, c);
            const CellMarks& m = marks[k];
            console::Cell& cell = cells[k];
            // Objects shown win over old places dimmed in the same cell, and one tagged object
            // colours a shared cell.
            if (m.shown > 0) {
                cell.ch = static_cast<std::uint8_t>(m.shown > 1 ? '*' : m.glyph);
                cell.fg = m.tagged ? MAP_TAGGED : MAP_NORMAL;
            } else if (m.dimmed > 0) {
                cell.ch = static_cast<std::uint8_t>(m.dimmed > 1 ? '*' : m.dimGlyph);
                cell.fg = MAP_DIMMED;
            }
            if (cursorCell && *cursorCell == MapCell{r, c}) {
                cell.bg = MAP_CURSOR_BACK;
                // Replaces the colour chosen above, so a dimmed glyph under the cursor turns
                // black.
                cell.fg = m.shown > 0 && m.tagged ? MAP_CURSOR_TAGGED : console::BLACK;
            }
        }
    return cells;
}

std::string mapNumber(double value) {
    return trimmed(report::formatNumbers("#####.####", {value}));
}

std::string mapStatusText(const MapStatus& s) {
    // Two blanks part the fields and single ones stand inside them, which keeps the gaps between
    // fields recognisable.
    std::string text = "N " + mapNumber(s.cursor.north) + "  E " + mapNumber(s.cursor.east) + "  " +
                       mapNumber(s.unitsPerCell) + "/cell  tagged " + std::to_string(s.tagged) +
                       "  north " + trimmed(tagging::correctionText(s.northCorrection)) +
                       "  east " + trimmed(tagging::correctionText(s.eastCorrection)) + "  step " +
                       mapNumber(s.step);
    if (s.notWritten) text += "  not written";
    return text;
}

std::vector<std::string> mapLegend(const scenery::ObjectTable& table) {
    std::vector<std::string> lines(2);
    for (int k = 1; k <= scenery::KIND_COUNT; ++k) {
        std::string& line = lines[k <= 5 ? 0 : 1];
        if (!line.empty()) line += "  ";
        line += std::string(1, kindGlyph(k)) + " " +
                std::string(scenery::kindName[static_cast<std::size_t>(k)]) + " " +
                std::to_string(table.countOf(k));
    }
    lines[1] += "  * several";
    return lines;
}

}  // namespace session
