#pragma once
#include <cstddef>
// The map of the scenery: which cell of the map each object falls in, the view
// that fits every object, and the cells drawn from the object table, the tags
// and a move tried out. Pure: nothing here touches the screen or the file.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "console/screen.h"
#include "scenery/object_table.h"
#include "session/trial_move.h"
#include "tagging/rectangle.h"

namespace session {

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

// The colours of the map.
constexpr int MAP_NORMAL = console::WHITE;
constexpr int MAP_TAGGED = 14;  // yellow
constexpr int MAP_DIMMED = 8;   // dark grey: a tagged object's place before the move
constexpr int MAP_CURSOR_BACK = console::WHITE;
constexpr int MAP_CURSOR_TAGGED = 4;  // red on the cursor's white

struct MapCell {
    int row = 0;  // 0 at the top
    int column = 0;
    bool operator==(const MapCell&) const = default;
};

// The letter the map draws for an object of the kind.
char kindGlyph(int kind);

// The cell a point falls in, if it lies on the map.
std::optional<MapCell> cellOf(const MapView& view, double north, double east);
// The centre of a cell.
tagging::Corner cellCentre(const MapView& view, const MapCell& cell);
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
                                   const tagging::Corner& cursor,
                                   const std::vector<TrialObject>& preview);

// A number as the object line prints a coordinate ("#####.####"), blanks cut.
std::string mapNumber(double value);

// The status line: the cursor's point, the zoom, the tags, the corrections and the
// nudge step, and "not written" while a move tried out has not been written.
struct MapStatus {
    tagging::Corner cursor;
    double unitsPerCell = 1;
    int tagged = 0;
    std::int32_t northCorrection = 0;
    std::int32_t eastCorrection = 0;
    double step = 1;
    bool notWritten = false;
};
std::string mapStatusText(const MapStatus& status);

// The legend: each kind's glyph, name and count, in two lines.
std::vector<std::string> mapLegend(const scenery::ObjectTable& table);

}  // namespace session
