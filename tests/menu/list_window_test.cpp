// The object list window on the screen model: which object lands on which row,
// placeholders, tag marks, the highlight bar and where the cursor is left.
#include "menu/list_window.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "console/screen.h"
#include "report/table_fixture.h"

namespace {

using report_testing::addObject;
using report_testing::BIAS;

constexpr int NAV_AIDS = 12;
constexpr int POLYGONS = 3;

// Twelve NDBs followed by three polygons: table indices 1..12 and 13..15.
void fillTable(scenery::ObjectTable& table) {
    // North and range differ for every nav aid, so a row showing the wrong object cannot match by
    // chance.
    for (int i = 1; i <= NAV_AIDS; ++i)
        addObject(table,
                  {.kind = 1, .north = 20000.0 + i, .east = 30000.5, .range = 10 * i, .code = 5});
    for (int j = 1; j <= POLYGONS; ++j)
        addObject(table, {.kind = 2, .north = 16384.0 + j + BIAS, .east = 16384 + BIAS});
}

// rowText returns the full width of the screen, so expected texts need their trailing blanks
// before they are compared.
std::string padded(std::string text) {
    text.resize(console::SCREEN_COLUMNS, ' ');
    return text;
}

// The expected row of table index i of fillTable, without its tag mark.
std::string objectText(int index) {
    char text[100];
    if (index <= NAV_AIDS) {
        std::snprintf(text, sizeof text, "  1 %3d %5d.0000 30000.5000  %4d      NDB", index,
                      20000 + index, 10 * index);
    } else {
        // Numbers restart within each kind: index 13 becomes polygon 1 with north 16385.0001,
        // where the last digit comes from BIAS.
        const int n = index - NAV_AIDS;
        // The blank at the end belongs to the line; DrawListRowPrintsTheObjectLineAtTheCursor
        // counts it when it works out the cursor column.
        std::snprintf(text, sizeof text, "  2 %3d %5d.0001 16384.0001     0 ", n, 16384 + n);
    }
    return text;
}

// This already includes the blank in the tag column, unlike objectText, so only object rows get a
// blank put in front.
const std::string PLACEHOLDER = " - - -   - -       -";

// Rows 13 and 25 (just outside the window) and row 24 carry text that a window
// of 10 rows must leave alone.
void markRowsAround(console::Screen& screen) {
    for (int row : {13, 24, 25}) {
        screen.locate(row, 1);
        screen.print("outside " + std::to_string(row));
    }
}

struct WindowCase {
    const char* name;
    bool emptyTable;
    int current;
    int rowCount;
    std::vector<int> rows;  // table index shown on rows 14, 15, ...; 0 for a placeholder
};

TEST(ListWindow, ObjectsAndPlaceholdersByRow) {
    // The current object is expected on the sixth row, row 19, so entry r of a list is index
    // current - 5 + r. Current 8 gives 3 to 13 over 11 rows; current 1 begins at -4 and has five
    // placeholders above it; current 15 has them below. With 10 rows only the bottom row is
    // dropped.
    const std::vector<WindowCase> cases = {
        {"first object", false, 1, 11, {0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6}},
        {"second object", false, 2, 11, {0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7}},
        {"middle of the table", false, 8, 11, {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
        {"last object", false, 15, 11, {10, 11, 12, 13, 14, 15, 0, 0, 0, 0, 0}},
        {"ten rows: five above, four below", false, 8, 10, {3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {"ten rows at the end", false, 15, 10, {10, 11, 12, 13, 14, 15, 0, 0, 0, 0}},
        {"empty table", true, 1, 11, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const WindowCase& c : cases) {
        console::Screen screen;
        scenery::ObjectTable table;
        if (!c.emptyTable) fillTable(table);
        markRowsAround(screen);
        // The 13 is the row above the window: the first object row is 14 and the last is 13 +
        // rowCount.
        menu::drawListWindow(screen, table, c.current, 13, c.rowCount);
        for (std::size_t r = 0; r < c.rows.size(); ++r) {
            const int row = 14 + static_cast<int>(r);
            const int index = c.rows[r];
            const std::string expected =
                padded(index == 0 ? PLACEHOLDER : std::string(" ").append(objectText(index)));
            EXPECT_EQ(screen.rowText(row), expected) << c.name << ", row " << row;
        }
        EXPECT_EQ(screen.rowText(13), padded("outside 13")) << c.name;
        EXPECT_EQ(screen.rowText(25), padded("outside 25")) << c.name;
        // A window of 11 rows covers row 24 itself, so its old text can only survive when there
        // are 10.
        if (c.rowCount == 10) {
            EXPECT_EQ(screen.rowText(24), padded("outside 24")) << c.name;
        }
        // The cursor ends in the last column of the last row drawn, which is row 24 for 11 rows
        // and row 23 for 10.
        EXPECT_EQ(screen.cursorRow(), 13 + c.rowCount) << c.name;
        EXPECT_EQ(screen.cursorColumn(), 80) << c.name;
    }
}

// Whatever colours were in force before (the window sets its own).
TEST(ListWindow, MiddleRowIsHighlightedFromColumn1To79) {
    struct Colours {
        int fg, bg;
    };
    // The second pair is the reverse of the normal colours, the same as the highlight bar, so a
    // window that merely swapped the current colours would fail here.
    for (const Colours before : {Colours{console::WHITE, console::BLACK},
                                 Colours{console::BLACK, console::WHITE}, Colours{14, 1}})
        for (bool empty : {false, true}) {
            for (int rowCount : {10, 11}) {
                // Packs both colours into one number for the failure message: 14 on 1 shows as
                // 113.
                SCOPED_TRACE(before.fg * 8 + before.bg);
                console::Screen screen;
                screen.setColours(before.fg, before.bg);
                scenery::ObjectTable table;
                if (!empty) fillTable(table);
                // The empty table is drawn with current 1, so the bar must also appear when the
                // middle row holds a placeholder.
                menu::drawListWindow(screen, table, empty ? 1 : 4, 13, rowCount);
                for (int row = 14; row <= 13 + rowCount; ++row) {
                    // Row 19 is the middle for both row counts, because five rows stand above it
                    // either way.
                    const bool middle = row == 19;
                    for (int col = 1; col <= 79; ++col) {
                        const console::Cell& cell = screen.cellAt(row, col);
                        // ASSERT leaves the whole test at the first wrong cell, instead of
                        // reporting up to 79 failures for each row.
                        ASSERT_EQ(cell.fg, middle ? console::BLACK : console::WHITE)
                            << "row " << row << " column " << col << (empty ? " (empty)" : "");
                        ASSERT_EQ(cell.bg, middle ? console::WHITE : console::BLACK)
                            << "row " << row << " column " << col << (empty ? " (empty)" : "");
                    }
                    // The bar stops short of the last column, so column 80 stays black on the
                    // middle row too.
                    EXPECT_EQ(screen.cellAt(row, 80).bg, console::BLACK) << "row " << row;
                }
                EXPECT_EQ(screen.foregroundColour(), console::WHITE);
                EXPECT_EQ(screen.backgroundColour(), console::BLACK);
            }
        }
}

TEST(ListWindow, TagMarksAndNumberingAcrossKinds) {
    console::Screen screen;
    scenery::ObjectTable table;
    fillTable(table);
    // Table indices count from 1, so these are nav aid 12 and polygon 2. With current 13 they fall
    // on rows 18 and 20.
    table.objects[12].tagged = 1;
    table.objects[14].tagged = 1;
    menu::drawListWindow(screen, table, 13, 13, 11);
    // The last nav aid, number 12, and the first polygon, number 1, on adjacent rows.
    EXPECT_EQ(screen.rowText(18), padded("*  1  12 20012.0000 30000.5000   120      NDB"));
    EXPECT_EQ(screen.rowText(19), padded("   2   1 16385.0001 16384.0001     0 "));
    EXPECT_EQ(screen.rowText(20), padded("*  2   2 16386.0001 16384.0001     0 "));
    EXPECT_EQ(screen.rowText(21), padded("   2   3 16387.0001 16384.0001     0 "));
    EXPECT_EQ(screen.rowText(22), padded(PLACEHOLDER));

    // Toggled by the caller: the next call shows it.
    table.objects[12].tagged = 0;
    // The tag moves from index 12 to 13, so one redraw has to both erase a mark and set one.
    table.objects[13].tagged = 1;
    menu::drawListWindow(screen, table, 13, 13, 11);
    // Four characters are enough: the tag mark and the three columns of the kind.
    EXPECT_EQ(screen.rowText(18).substr(0, 4), "   1");
    EXPECT_EQ(screen.rowText(19).substr(0, 4), "*  2");
}

TEST(ListWindow, OldTextOnTheRowsIsCleared) {
    console::Screen screen;
    scenery::ObjectTable table;
    fillTable(table);
    // The rows drawn later are shorter than 79 characters, so any X left behind their text breaks
    // the padded comparison.
    for (int row = 14; row <= 24; ++row) {
        screen.locate(row, 1);
        screen.print(std::string(79, 'X'));
    }
    menu::drawListWindow(screen, table, 15, 13, 11);
    for (int row = 14; row <= 24; ++row) {
        // The same placement solved for the index: row 14 shows object 10, row 19 object 15, and
        // rows 20 to 24 run past the table.
        const int index = 15 + row - 19;
        const std::string expected =
            padded(index > 15 ? PLACEHOLDER : std::string(" ").append(objectText(index)));
        EXPECT_EQ(screen.rowText(row), expected) << "row " << row;
    }
}

TEST(ListWindow, DrawListRowPrintsTheObjectLineAtTheCursor) {
    console::Screen screen;
    scenery::ObjectTable table;
    fillTable(table);
    // Starting at column 3 shows that the line begins at the cursor and not at the left edge. No
    // tag column is expected either, so the two blanks in front of the text are just the untouched
    // columns 1 and 2.
    screen.locate(5, 3);
    menu::drawListRow(screen, table, 13);
    const std::string text = objectText(13);
    EXPECT_EQ(screen.rowText(5), padded("  " + text));
    EXPECT_EQ(screen.cursorRow(), 5);
    EXPECT_EQ(screen.cursorColumn(), 3 + static_cast<int>(text.size()));
}

}  // namespace
