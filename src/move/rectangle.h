#pragma once
// Tagging by rectangle: two corners in grid units, in any order.
#include "scenery/object_table.h"

namespace move {

struct Corner {
    double north = 0;
    double east = 0;
};

// The rectangle of two corners given in any order: the north values ordered
// into northLow/northHigh, the east values likewise, independently.
struct Rectangle {
    double northLow = 0;
    double northHigh = 0;
    double eastLow = 0;
    double eastHigh = 0;
};
Rectangle orderedRectangle(const Corner& a, const Corner& b);
// Tags every object whose north and east lie within the rectangle, both bounds
// included, compared in double precision; no tag is cleared.
void tagInRectangle(scenery::ObjectTable& table, const Rectangle& rectangle);

}  // namespace move
