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

void runMoveDialog();
void drawDialogField(int field, bool highlighted);
void tagRectangle();
Corner pickCorner(int row);
void removeAllTags();
void pauseTwoSeconds();

}  // namespace tagging
