#include "move/rectangle.h"

namespace move {

Rectangle orderedRectangle(const Corner& a, const Corner& b) {
    Rectangle r;
    r.northLow = a.north > b.north ? b.north : a.north;
    r.northHigh = a.north > b.north ? a.north : b.north;
    r.eastLow = a.east > b.east ? b.east : a.east;
    r.eastHigh = a.east > b.east ? a.east : b.east;
    return r;
}

void tagInRectangle(scenery::ObjectTable& table, const Rectangle& r) {
    // Both bounds belong to the rectangle; tags outside it are left as they are.
    for (int i = 1; i <= table.objectCount; ++i) {
        scenery::ObjectEntry& object = table.entry(i);
        if (r.northLow <= object.north && object.north <= r.northHigh && r.eastLow <= object.east &&
            object.east <= r.eastHigh)
            object.tagged = true;
    }
}

}  // namespace move
