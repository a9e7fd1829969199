// The move dialog of menu choice 2: a form of six fields in rows 5 and 6 for the
// two corrections and the three ways of tagging, worked with Tab, the arrows and
// Enter. It writes nothing to any file; it changes only the corrections and the
// tags of the object table.
#include "tagging/move_dialog.h"

#include <string>

#include "console/clock.h"
#include "console/keyboard.h"
#include "console/keys.h"
#include "console/screen.h"
#include "report/formatted_number.h"
#include "report/list_window.h"
#include "report/report_file.h"
#include "scenery/field_access.h"
#include "scenery/object_table.h"
#include "tagging/corrections.h"
#include "tagging/tag_browser.h"

namespace tagging {

namespace {

constexpr int FIELD_COUNT = 6;
constexpr int HELP_ROW = 3;
constexpr int WORK_FIRST_ROW = 7;
constexpr int WORK_LAST_ROW = 24;
constexpr int SEPARATOR_ROW = 13;
constexpr int WINDOW_ROWS = 11;         // rows 14 to 24 while a corner is picked
constexpr int TAGGED_WINDOW_ROWS = 10;  // rows 14 to 23 after a rectangle is tagged
constexpr int FIRST_CORNER_ROW = 8;
constexpr int SECOND_CORNER_ROW = 9;
constexpr int PAUSE_MILLISECONDS = 2000;

constexpr const char* CORRECTION_FORMAT = "######.####";
constexpr const char* CORNER_FORMAT = "#####.#### #####.####";

// Row 3 while a field is selected: the PC arrows up, down, right and left.
const std::string HELP_LINE = std::string("Use [TAB] or ") + "\x18\x19\x1a\x1b" +
                              " to select field," + " [Enter] to activate";

struct FieldPlace {
    int row;
    int column;
};
// Fields 1..6; entry 0 is not used.
constexpr FieldPlace FIELD_PLACE[FIELD_COUNT + 1] = {{0, 0},  {5, 18}, {6, 18}, {5, 35},
                                                     {6, 35}, {5, 55}, {6, 55}};

// The object a corner pick stands on; both picks of one rectangle share it, so
// the second corner starts where the first was accepted.
int pick = 1;

void setNormalColours() {
    console::setColours(console::WHITE, console::BLACK);
}
void setHighlightColours() {
    console::setColours(console::BLACK, console::WHITE);
}

// Blanks from the cursor up to and including column 79.
void blankToColumn79() {
    report::tabTo(80);
}

std::string correctionText(std::int32_t correction) {
    return report::formatNumbers(CORRECTION_FORMAT, {correction / 65536.0});
}

std::string fieldText(int field) {
    switch (field) {
        case 1:
            return correctionText(northCorrection);
        case 2:
            return correctionText(eastCorrection);
        case 3:
            return "[Tag Objects]";
        case 4:
            return "[Tag Rectangle]";
        case 5:
            return "[Remove all Tags]";
        default:
            return "[Quit]";
    }
}

// Rows 5 and 6: the two labels and the six fields in normal colours.
void drawForm() {
    console::locate(5, 1);
    console::print("North Correction ");
    console::locate(6, 1);
    console::print("East  Correction ");
    for (int field = 1; field <= FIELD_COUNT; ++field) drawDialogField(field, false);
}

// The field selection after a key: Tab and the arrows move through the two rows
// of three fields, wrapping at both ends.
int movedField(int field, const std::string& key) {
    if (key == console::KEY_TAB || key == console::KEY_DOWN)
        return field == FIELD_COUNT ? 1 : field + 1;
    if (key == console::KEY_UP) return field == 1 ? FIELD_COUNT : field - 1;
    if (key == console::KEY_RIGHT) return field + 2 > FIELD_COUNT ? 1 : field + 2;
    if (key == console::KEY_LEFT) return field - 2 < 1 ? FIELD_COUNT : field - 2;
    return field;
}

// The digit keys "1" to "9" as a kind, 0 for any other key.
int digitKind(const std::string& key) {
    if (key.size() == 1 && key[0] >= '1' && key[0] <= '9') return key[0] - '0';
    return 0;
}

// Field 1 or 2: a line typed over the 11 blanked characters of the field, in the
// highlight colours. An empty line keeps the correction.
void enterCorrection(int field) {
    std::int32_t& correction = field == 1 ? northCorrection : eastCorrection;
    const FieldPlace place = FIELD_PLACE[field];
    setHighlightColours();
    console::locate(place.row, place.column);
    console::print(std::string(11, ' '));
    console::locate(place.row, place.column);
    const std::string line = console::readLine();
    if (!line.empty()) correction = scenery::parseCoordinate(line);
    setNormalColours();
    // A line longer than the field has been echoed over the fields beside it (and,
    // far enough, into the rows below); the form is drawn again so that rows 5 and
    // 6 show the labels and fields only. Rows 7 on are cleared by the next pass.
    console::clearRows(5, 6);
    drawForm();
}

// Activates the selected field; returns true for "[Quit]".
bool activate(int field) {
    console::locate(HELP_ROW, 1);
    if (field >= 3) console::print("[Esc] returns to menu");
    blankToColumn79();
    switch (field) {
        case 1:
        case 2:
            enterCorrection(field);
            break;
        case 3:
            browseTags(currentObject);
            break;
        case 4:
            tagRectangle();
            break;
        case 5:
            removeAllTags();
            break;
        default:
            return true;
    }
    return false;
}

}  // namespace

void drawDialogField(int field, bool highlighted) {
    if (field < 1 || field > FIELD_COUNT) return;
    const FieldPlace place = FIELD_PLACE[field];
    if (highlighted) setHighlightColours();
    console::locate(place.row, place.column);
    console::printLine(fieldText(field));
    console::locate(place.row, place.column);
    if (highlighted) setNormalColours();
}

void runMoveDialog() {
    currentObject = 1;
    drawForm();
    int selectedField = 1;
    for (;;) {
        console::locate(HELP_ROW, 1);
        console::print(HELP_LINE);
        console::clearRows(WORK_FIRST_ROW, WORK_LAST_ROW);
        drawDialogField(selectedField, true);
        // A key that was typed before this pass began is dropped: only a key
        // pressed while the field is shown selected counts.
        (void)console::pollKey(0);
        const std::string key = console::waitKey();
        drawDialogField(selectedField, false);
        if (key == console::KEY_ENTER) {
            if (activate(selectedField)) return;
        } else {
            selectedField = movedField(selectedField, key);
        }
    }
}

void tagRectangle() {
    pick = currentObject;

    setHighlightColours();
    console::locate(FIRST_CORNER_ROW, 1);
    console::printLine("Specify first corner");
    setNormalColours();
    const Corner a = pickCorner(FIRST_CORNER_ROW);
    console::locate(FIRST_CORNER_ROW, 1);
    blankToColumn79();

    setHighlightColours();
    console::locate(SECOND_CORNER_ROW, 1);
    console::printLine("Specify second corner");
    setNormalColours();
    const Corner b = pickCorner(SECOND_CORNER_ROW);
    console::locate(SECOND_CORNER_ROW, 1);
    blankToColumn79();

    currentObject = pick;

    const Rectangle rectangle = orderedRectangle(a, b);
    console::locate(FIRST_CORNER_ROW, 1);
    console::printLine(
        report::formatNumbers(CORNER_FORMAT, {rectangle.northLow, rectangle.eastLow}));
    console::locate(SECOND_CORNER_ROW, 1);
    console::printLine(
        report::formatNumbers(CORNER_FORMAT, {rectangle.northHigh, rectangle.eastHigh}));

    tagInRectangle(rectangle);
    report::drawListWindow(currentObject, SEPARATOR_ROW, TAGGED_WINDOW_ROWS);
}

Rectangle orderedRectangle(const Corner& a, const Corner& b) {
    Rectangle r;
    r.northLow = a.north > b.north ? b.north : a.north;
    r.northHigh = a.north > b.north ? a.north : b.north;
    r.eastLow = a.east > b.east ? b.east : a.east;
    r.eastHigh = a.east > b.east ? a.east : b.east;
    return r;
}

void tagInRectangle(const Rectangle& r) {
    // Both bounds belong to the rectangle; tags outside it are left as they are.
    scenery::ObjectTable& table = scenery::objectTable;
    for (int i = 1; i <= table.objectCount; ++i) {
        scenery::ObjectEntry& object = table.objects[i];
        if (r.northLow <= object.north && object.north <= r.northHigh && r.eastLow <= object.east &&
            object.east <= r.eastHigh)
            object.tagged = 1;
    }
}

Corner pickCorner(int row) {
    const scenery::ObjectTable& table = scenery::objectTable;
    for (;;) {
        drawSeparatorLine(pick);
        report::drawListWindow(pick, SEPARATOR_ROW, WINDOW_ROWS);
        // With an empty table the pick stands on no object and shows zeros.
        static const scenery::ObjectEntry noObject{};
        const scenery::ObjectEntry& object =
            pick <= table.objectCount ? table.objects[pick] : noObject;
        console::locate(row, 1);
        console::print(report::formatNumbers(CORNER_FORMAT, {object.north, object.east}));

        const std::string key = console::waitKey();
        // Esc accepts the corner just as Enter does.
        if (key == console::KEY_ESC || key == console::KEY_ENTER)
            return {object.north, object.east};
        if (key == console::KEY_PGUP) {
            pick -= WINDOW_ROWS;
        } else if (key == console::KEY_PGDN) {
            pick += WINDOW_ROWS;
        } else if (key == console::KEY_UP) {
            pick -= 1;
        } else if (key == console::KEY_DOWN) {
            pick += 1;
        } else if (int kind = digitKind(key)) {
            pick = scenery::firstIndex(kind);
        }
        if (pick > table.objectCount) pick = table.objectCount;
        if (pick < 1) pick = 1;
    }
}

void removeAllTags() {
    scenery::ObjectTable& table = scenery::objectTable;
    for (int i = 1; i <= table.objectCount; ++i) table.objects[i].tagged = 0;
    console::locate(HELP_ROW, 1);
    console::print("D O N E !");
    blankToColumn79();
    console::bell();
    pauseTwoSeconds();
}

void pauseTwoSeconds() {
    // Waits on the clock; keys typed meanwhile stay in the keyboard buffer.
    console::pause(PAUSE_MILLISECONDS);
}

}  // namespace tagging
