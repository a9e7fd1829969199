// The move dialog of menu choice 2: a form of six fields in rows 5 and 6 for the
// two corrections and the three ways of tagging, worked with Tab, the arrows and
// Enter. It writes nothing to any file; it changes only the corrections and the
// tags of the object table.
#include "menu/move_dialog.h"

#include <string>

#include "console/clock.h"
#include "console/keyboard.h"
#include "console/keys.h"
#include "console/screen.h"
#include "menu/list_keys.h"
#include "menu/list_window.h"
#include "menu/tag_browser.h"
#include "report/formatted_number.h"
#include "scenery/field_access.h"

namespace menu {

namespace {

constexpr int FIELD_COUNT = 6;
constexpr int HELP_ROW = 3;
constexpr int WORK_FIRST_ROW = 7;
constexpr int WORK_LAST_ROW = 24;
constexpr int TAGGED_WINDOW_ROWS = 10;  // rows 14 to 23 after a rectangle is tagged
constexpr int FIRST_CORNER_ROW = 8;
constexpr int SECOND_CORNER_ROW = 9;
constexpr int PAUSE_MILLISECONDS = 2000;

constexpr const char* CORRECTION_FORMAT = "######.####";
// A corner's north and east.
const std::string CORNER_FORMAT =
    std::string(report::COORDINATE_FORMAT) + " " + std::string(report::COORDINATE_FORMAT);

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

void setNormalColours(console::Screen& screen) {
    screen.setColours(console::WHITE, console::BLACK);
}
void setHighlightColours(console::Screen& screen) {
    screen.setColours(console::BLACK, console::WHITE);
}

// Blanks from the cursor up to and including column 79.
void blankToColumn79(console::Screen& screen) {
    screen.tabTo(80);
}

std::string fieldText(const move::MoveState& move, int field) {
    switch (field) {
        case 1:
            return correctionText(move.northCorrection);
        case 2:
            return correctionText(move.eastCorrection);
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
void drawForm(console::Screen& screen, const move::MoveState& move) {
    setNormalColours(screen);
    screen.locate(5, 1);
    screen.print("North Correction ");
    screen.locate(6, 1);
    screen.print("East  Correction ");
    for (int field = 1; field <= FIELD_COUNT; ++field) drawDialogField(screen, move, field, false);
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

// Field 1 or 2: a line typed over the 11 blanked characters of the field, in the
// highlight colours. An empty line keeps the correction.
void enterCorrection(console::Console console, move::MoveState& move, int field) {
    console::Screen& screen = console.screen;
    std::int32_t& correction = field == 1 ? move.northCorrection : move.eastCorrection;
    const FieldPlace place = FIELD_PLACE[field];
    setHighlightColours(screen);
    screen.locate(place.row, place.column);
    screen.print(std::string(11, ' '));
    screen.locate(place.row, place.column);
    const std::string line = console::readLine(console);
    if (!line.empty()) correction = scenery::parseCoordinate(line);
    setNormalColours(screen);
    // A line longer than the field has been echoed over the fields beside it (and,
    // far enough, into the rows below); the form is drawn again so that rows 5 and
    // 6 show the labels and fields only. Rows 7 on are cleared by the next pass.
    screen.clearRows(5, 6);
    drawForm(screen, move);
}

// Activates the selected field; returns true for "[Quit]".
bool activate(console::Console console, scenery::ObjectTable& table, move::MoveState& move,
              int field) {
    console::Screen& screen = console.screen;
    setNormalColours(screen);
    screen.locate(HELP_ROW, 1);
    if (field >= 3) screen.print("[Esc] returns to menu");
    blankToColumn79(screen);
    switch (field) {
        case 1:
        case 2:
            enterCorrection(console, move, field);
            break;
        case 3:
            browseTags(console, table, move.currentObject);
            break;
        case 4:
            tagRectangle(console, table, move);
            break;
        case 5:
            removeAllTags(console, table);
            break;
        default:
            return true;
    }
    return false;
}

}  // namespace

std::string correctionText(std::int32_t correction) {
    return report::formatNumbers(CORRECTION_FORMAT,
                                 {correction / static_cast<double>(scenery::FIXED_ONE)});
}

void drawDialogField(console::Screen& screen, const move::MoveState& move, int field,
                     bool highlighted) {
    if (field < 1 || field > FIELD_COUNT) return;
    const FieldPlace place = FIELD_PLACE[field];
    if (highlighted)
        setHighlightColours(screen);
    else
        setNormalColours(screen);
    screen.locate(place.row, place.column);
    screen.printLine(fieldText(move, field));
    screen.locate(place.row, place.column);
    setNormalColours(screen);
}

void runMoveDialog(console::Console console, scenery::ObjectTable& table, move::MoveState& move) {
    console::Screen& screen = console.screen;
    move.currentObject = 1;
    drawForm(screen, move);
    int selectedField = 1;
    for (;;) {
        setNormalColours(screen);
        screen.locate(HELP_ROW, 1);
        screen.print(HELP_LINE);
        screen.clearRows(WORK_FIRST_ROW, WORK_LAST_ROW);
        drawDialogField(screen, move, selectedField, true);
        // A key that was typed before this pass began is dropped: only a key
        // pressed while the field is shown selected counts.
        (void)console::pollKey(console, 0);
        const std::string key = console::plainArrow(console::waitKey(console));
        drawDialogField(screen, move, selectedField, false);
        if (key == console::KEY_ENTER) {
            if (activate(console, table, move, selectedField)) return;
        } else {
            selectedField = movedField(selectedField, key);
        }
    }
}

void tagRectangle(console::Console console, scenery::ObjectTable& table, move::MoveState& move) {
    console::Screen& screen = console.screen;
    move.pick = move.currentObject;

    // Each corner is asked for on a row of its own, the prompt blanked once it is picked.
    const auto askCorner = [&](int row, const char* prompt) {
        setHighlightColours(screen);
        screen.locate(row, 1);
        screen.printLine(prompt);
        setNormalColours(screen);
        const move::Corner corner = pickCorner(console, table, move, row);
        screen.locate(row, 1);
        blankToColumn79(screen);
        return corner;
    };
    const move::Corner a = askCorner(FIRST_CORNER_ROW, "Specify first corner");
    const move::Corner b = askCorner(SECOND_CORNER_ROW, "Specify second corner");

    move.currentObject = move.pick;

    const move::Rectangle rectangle = move::orderedRectangle(a, b);
    screen.locate(FIRST_CORNER_ROW, 1);
    screen.printLine(report::formatNumbers(CORNER_FORMAT, {rectangle.northLow, rectangle.eastLow}));
    screen.locate(SECOND_CORNER_ROW, 1);
    screen.printLine(
        report::formatNumbers(CORNER_FORMAT, {rectangle.northHigh, rectangle.eastHigh}));

    move::tagInRectangle(table, rectangle);
    drawListWindow(screen, table, move.currentObject, LIST_SEPARATOR_ROW, TAGGED_WINDOW_ROWS);
}

move::Corner pickCorner(console::Console console, const scenery::ObjectTable& table,
                        move::MoveState& move, int row) {
    console::Screen& screen = console.screen;
    int& pick = move.pick;
    for (;;) {
        drawSeparatorLine(screen, table, pick);
        drawListWindow(screen, table, pick, LIST_SEPARATOR_ROW, LIST_WINDOW_ROWS);
        // With an empty table the pick stands on no object and shows zeros.
        static const scenery::ObjectEntry noObject{};
        const scenery::ObjectEntry& object =
            pick <= table.objectCount ? table.entry(pick) : noObject;
        screen.locate(row, 1);
        screen.print(report::formatNumbers(CORNER_FORMAT, {object.north, object.east}));

        const std::string key = console::plainArrow(console::waitKey(console));
        // Esc accepts the corner just as Enter does.
        if (key == console::KEY_ESC || key == console::KEY_ENTER)
            return {object.north, object.east};
        pick = withinTable(table, listKeyTarget(table, pick, key));
    }
}

void removeAllTags(console::Console console, scenery::ObjectTable& table) {
    console::Screen& screen = console.screen;
    table.clearTags();
    screen.locate(HELP_ROW, 1);
    screen.print("D O N E !");
    blankToColumn79(screen);
    console::bell(console);
    pauseTwoSeconds(console);
}

void pauseTwoSeconds(console::Console console) {
    // Waits on the clock; keys typed meanwhile stay in the keyboard buffer.
    console::pause(console, PAUSE_MILLISECONDS);
}

}  // namespace menu
