#pragma once
// The move dialog of menu choice 2: the two corrections and the tagging.
namespace tagging {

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
