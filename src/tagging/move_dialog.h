#pragma once
// The move dialog of menu choice 2: the two corrections and the tagging.
namespace tagging {

// The object the tag browser and the corner picks start from (a table index).
// Set to 1 on every entry into the dialog; the browser moves it, and a rectangle
// tagging leaves it at the object where the second corner was accepted.
inline int currentObject = 1;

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
void tagInRectangle(const Rectangle& rectangle);

void runMoveDialog();
void drawDialogField(int field, bool highlighted);
void tagRectangle();
Corner pickCorner(int row);
void removeAllTags();
void pauseTwoSeconds();

}  // namespace tagging
