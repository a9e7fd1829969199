#pragma once
// The map of the scenery: which cell of the map each object falls in, the view
// that fits every object, and the cells drawn from the object table, the tags
// and a move tried out. Pure: nothing here touches the screen or the file.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/screen.h"
#include "move/rectangle.h"
#include "move/trial_move.h"
#include "scenery/field_access.h"
#include "scenery/object_table.h"

namespace map {

// North up, east right: the centre of the map's middle cell at north/east, each
// cell unitsPerCell grid units wide and high.
struct MapView {
    double north = 0;
    double east = 0;
    double unitsPerCell = 1;
    int width = 79;   // cells
    int height = 17;  // cells
};

// Where the cell of a row and column (both from 0, inside the view) is kept in a
// grid of the view's cells, row by row.
inline std::size_t cellIndex(const MapView& view, int row, int column) {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(view.width) +
           static_cast<std::size_t>(column);
}

// Zoom bounds, in grid units per cell: powers of two only, so that every cell
// edge and every cursor step is exact in the status line's four decimals.
constexpr double MIN_UNITS_PER_CELL = 1.0 / 16;
constexpr double MAX_UNITS_PER_CELL = 2048;

// The colours of the map. Each object's letter is in its kind's colour
// (kindColour); a tagged one keeps it on the tag's background.
constexpr int MAP_NORMAL = console::WHITE;  // '*', a cell several objects share
constexpr int MAP_TAG_BACK = 1;             // blue
constexpr int MAP_DIMMED = 8;               // dark grey: a tagged object's place before the move
constexpr int MAP_GRID = 8;                 // the grid values along the edges
constexpr int MAP_CURSOR_BACK = console::WHITE;
constexpr int MAP_CURSOR_TAGGED = MAP_TAG_BACK;  // the letter on the cursor's white

// A kind's colour as the SVG plot's legend has it (0xRRGGBB), and the nearest of
// the sixteen colours to it that shows on black: what the letter is drawn in
// where the terminal has no more colours than those.
std::uint32_t kindRgb(int kind);
int nearestColourOnBlack(std::uint32_t rgb);
// An object's letter of the kind: its colour, on black or, tagged, on the tag's
// background.
console::Cell kindCell(int kind, bool tagged);

struct MapCell {
    int row = 0;  // 0 at the top
    int column = 0;
    bool operator==(const MapCell&) const = default;
};

// The letter the map draws for an object of the kind.
char kindGlyph(int kind);

// The cell a point falls in, if it lies on the map.
std::optional<MapCell> cellOf(const MapView& view, double north, double east);
// The cell of the map nearest to a point: its own where it lies on the map.
MapCell nearestCell(const MapView& view, double north, double east);
// The centre of a cell.
move::Corner cellCentre(const MapView& view, const MapCell& cell);
// The view of width x height cells that shows every object with a place at the
// smallest zoom step that holds them all, centred on them.
MapView fitView(const scenery::ObjectTable& table, int width, int height);
// The view moved by whole cells so that the point lies on the map.
MapView panTo(const MapView& view, double north, double east);
// The table indices of the objects with a place in the cell, in table order.
std::vector<int> objectsInCell(const scenery::ObjectTable& table, const MapView& view,
                               const MapCell& cell);

// The map's cells, row by row from the top: one glyph per object, '*' where
// several share a cell, tagged objects in MAP_TAGGED, the cursor's cell on
// white. With a move tried out (preview not empty), each tagged object that the
// move shifts is drawn at its new place and its old place dimmed.
std::vector<console::Cell> drawMap(const scenery::ObjectTable& table, const MapView& view,
                                   const move::Corner& cursor,
                                   const std::vector<move::TrialObject>& preview);

// A number as the object line prints a coordinate ("#####.####"), blanks cut.
std::string mapNumber(double value);

// The status line: the cursor's point, the zoom, the tags, the corrections and the
// nudge step, and "not written" while a move tried out has not been written.
struct MapStatus {
    move::Corner cursor;
    double unitsPerCell = 1;
    int tagged = 0;
    std::int32_t northCorrection = 0;
    std::int32_t eastCorrection = 0;
    double step = 1;
    bool notWritten = false;
};
std::string mapStatusText(const MapStatus& status);

// The legend: each kind's glyph, name and count, in two lines (one where both fit
// in width columns), a line broken further where it is longer than width. Each
// line comes with the columns (from 0) of its kinds' glyphs.
struct LegendLine {
    std::string text;
    std::vector<std::pair<int, int>> glyphs;  // column, kind
};
std::vector<LegendLine> mapLegend(const scenery::ObjectTable& table, int width = 79);

// The grid values along the map's left edge (norths) and bottom edge (easts), at
// round numbers of grid units a few cells apart for the zoom, written into the
// map's cells in MAP_GRID. A value is left out where it would cover an object's
// letter, the cursor or another value.
void drawGridValues(std::vector<console::Cell>& cells, const MapView& view);
// The grid units between two values along an edge: the smallest 1, 2 or 5 times
// a power of ten that is at least `cells` cells at the zoom.
double gridValueStep(double unitsPerCell, int cells);

// A north or an east typed for g: one number as the command line reads one
// (scenery::scanNumber), 0 to 65535.9999 grid units. The problem names the text
// when it is not.
using PositionReading = scenery::NumberReading;
PositionReading readGridPosition(std::string_view text);

// The map's keys, as ? shows them over the map.
std::vector<std::string> mapHelp();

}  // namespace map
