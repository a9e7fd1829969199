// The screen model: cursor, printing with wrap, the scrolling output window,
// bands and colours, on screens of any size.
#include "console/screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace console;

namespace {

// Drives the screen model directly, with no keyboard or device: a test places the cursor, prints
// or clears, then compares rows, single cells, the cursor and the output window. Rows and columns
// count from 1 while the text of a row is indexed from 0, so column 18 is index 17. The default
// screen has 25 rows of 80 columns and a window of rows 1 to 24, which leaves row 25 out of the
// scrolling. The last tests use a larger screen, to show that the edges follow its size and that
// two screens share no state.
std::string padded(const std::string& text) {
    return text + std::string(80 - text.size(), ' ');
}

// The test framework builds a new fixture for each test, so each starts with an untouched screen.
class ScreenTest : public ::testing::Test {
  protected:
    Screen screen;
};

TEST_F(ScreenTest, StartsBlankWhiteOnBlackWithTheCursorTopLeft) {
    EXPECT_EQ(screen.cursorRow(), 1);
    EXPECT_EQ(screen.cursorColumn(), 1);
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(screen.rowText(r), padded(""));
    // A cell lists character, foreground, background: 7 on 0 is white on black.
    EXPECT_EQ(screen.cellAt(12, 40), (Cell{' ', 7, 0}));
}

TEST_F(ScreenTest, PrintsAtTheCursorInTheCurrentColours) {
    screen.locate(5, 18);
    screen.setColours(BLACK, WHITE);
    screen.print("12.5");
    // A colour change affects only what is printed afterwards: columns 18 to 21 stay black on
    // white, and x in column 22 is white on black.
    screen.setColours(WHITE, BLACK);
    screen.print("x");
    EXPECT_EQ(screen.rowText(5).substr(17, 5), "12.5x");
    EXPECT_EQ(screen.cellAt(5, 18), (Cell{'1', 0, 7}));
    EXPECT_EQ(screen.cellAt(5, 21), (Cell{'5', 0, 7}));
    EXPECT_EQ(screen.cellAt(5, 22), (Cell{'x', 7, 0}));
    EXPECT_EQ(screen.cursorRow(), 5);
    EXPECT_EQ(screen.cursorColumn(), 23);
}

TEST_F(ScreenTest, LineEndGoesToTheStartOfTheNextRow) {
    screen.locate(3, 10);
    screen.printLine("abc");
    EXPECT_EQ(screen.cursorRow(), 4);
    EXPECT_EQ(screen.cursorColumn(), 1);
}

TEST_F(ScreenTest, TextContinuesOnTheNextRowAfterColumn80) {
    // A, B and C fill columns 78 to 80; D and E go on in columns 1 and 2 of row 3, which leaves
    // the cursor in column 3.
    screen.locate(2, 78);
    screen.print("ABCDE");
    EXPECT_EQ(screen.rowText(2).substr(77), "ABC");
    EXPECT_EQ(screen.rowText(3).substr(0, 3), "DE ");
    EXPECT_EQ(screen.cursorRow(), 3);
    EXPECT_EQ(screen.cursorColumn(), 3);
}

TEST_F(ScreenTest, FillingColumn80MovesTheCursorToTheNextRow) {
    screen.locate(7, 1);
    // The cursor moves on as soon as column 80 is filled, without waiting for another character.
    screen.print(std::string(80, '='));
    EXPECT_EQ(screen.cursorRow(), 8);
    EXPECT_EQ(screen.cursorColumn(), 1);
}

TEST_F(ScreenTest, LineEndOnRow24ScrollsTheOrdinaryWindowButNotRow25) {
    for (int r = 1; r <= 25; ++r) {
        screen.locate(r, 1);
        screen.print("row " + std::to_string(r));
    }
    // " end" overwrites the four characters "row " and leaves the 24 standing, hence " end24". The
    // line end then scrolls rows 1 to 24 up by one, which carries that text to row 23 and drops
    // row 1.
    screen.locate(24, 1);
    screen.printLine(" end");
    EXPECT_EQ(screen.rowText(1), padded("row 2"));
    EXPECT_EQ(screen.rowText(23), padded(" end24"));
    EXPECT_EQ(screen.rowText(24), padded(""));
    EXPECT_EQ(screen.rowText(25), padded("row 25"));
    EXPECT_EQ(screen.cursorRow(), 24);
}

TEST_F(ScreenTest, WrapOnTheLastRowOfTheWindowScrollsIt) {
    screen.locate(1, 1);
    screen.print("top");
    // The y fills column 80 of row 24, and that wrap alone scrolls the window: "xy" moves up to
    // row 23 and z starts the fresh row 24.
    screen.locate(24, 79);
    screen.print("xyz");
    EXPECT_EQ(screen.rowText(1), padded(""));
    EXPECT_EQ(screen.rowText(23).substr(78), "xy");
    EXPECT_EQ(screen.rowText(24), padded("z"));
}

TEST_F(ScreenTest, PrintingOnRow25NeverScrolls) {
    screen.locate(1, 1);
    screen.print("first");
    screen.locate(25, 1);
    // On row 25 a line end only returns to column 1, so "again" is printed over "help" and covers
    // all of it.
    screen.printLine("help");
    screen.print("again");
    EXPECT_EQ(screen.rowText(1), padded("first"));
    EXPECT_EQ(screen.cursorRow(), 25);
    EXPECT_EQ(screen.rowText(25), padded("again"));
}

TEST_F(ScreenTest, ABandScrollsWithinItselfAndLeavesTheOtherRows) {
    for (int r = 1; r <= 25; ++r) {
        screen.locate(r, 1);
        screen.print("row " + std::to_string(r));
    }
    screen.setWindow(8, 24);
    EXPECT_EQ(screen.cursorRow(), 8);
    EXPECT_EQ(screen.cursorColumn(), 1);
    for (int i = 0; i < 20; ++i) screen.printLine("line " + std::to_string(i));
    EXPECT_EQ(screen.rowText(7), padded("row 7"));
    EXPECT_EQ(screen.rowText(8), padded("line 4"));
    EXPECT_EQ(screen.rowText(23), padded("line 19"));
    EXPECT_EQ(screen.rowText(24), padded(""));
    EXPECT_EQ(screen.rowText(25), padded("row 25"));
    screen.resetWindow();
    EXPECT_EQ(screen.windowTop(), 1);
    EXPECT_EQ(screen.windowBottom(), 24);
    EXPECT_EQ(screen.cursorRow(), 1);
}

TEST_F(ScreenTest, ClearingTheOrdinaryWindowClearsTheWholeScreen) {
    screen.locate(25, 1);
    screen.print("key help");
    screen.locate(10, 10);
    screen.print("text");
    // Clearing reaches further than scrolling here: with the ordinary window set, row 25 is
    // blanked too.
    screen.clearWindow();
    EXPECT_EQ(screen.rowText(25), padded(""));
    EXPECT_EQ(screen.rowText(10), padded(""));
    EXPECT_EQ(screen.cursorRow(), 1);
    EXPECT_EQ(screen.cursorColumn(), 1);
}

TEST_F(ScreenTest, ClearingABandWindowClearsOnlyTheBand) {
    screen.locate(3, 1);
    screen.print("kept");
    screen.locate(9, 1);
    screen.print("gone");
    // With a band set, clearing stops at its edges and sends the cursor to the band's first row,
    // not the screen's.
    screen.setWindow(8, 24);
    screen.clearWindow();
    EXPECT_EQ(screen.rowText(3), padded("kept"));
    EXPECT_EQ(screen.rowText(9), padded(""));
    EXPECT_EQ(screen.cursorRow(), 8);
}

TEST_F(ScreenTest, ClearRowsBlanksABandAndKeepsTheCursorAndOtherRows) {
    for (int r = 1; r <= 25; ++r) {
        screen.locate(r, 1);
        screen.print("row " + std::to_string(r));
    }
    screen.locate(5, 18);
    // The rows are given directly, so no window has to be set, and unlike clearWindow this leaves
    // the cursor where it was.
    screen.clearRows(7, 24);
    EXPECT_EQ(screen.rowText(6), padded("row 6"));
    EXPECT_EQ(screen.rowText(7), padded(""));
    EXPECT_EQ(screen.rowText(24), padded(""));
    EXPECT_EQ(screen.rowText(25), padded("row 25"));
    EXPECT_EQ(screen.cursorRow(), 5);
    EXPECT_EQ(screen.cursorColumn(), 18);
}

TEST_F(ScreenTest, LocateIsClampedToTheScreen) {
    screen.locate(0, 0);
    EXPECT_EQ(screen.cursorRow(), 1);
    EXPECT_EQ(screen.cursorColumn(), 1);
    // Clamping is to the screen and not to the window: row 25 can be reached although the window
    // ends at 24.
    screen.locate(99, 99);
    EXPECT_EQ(screen.cursorRow(), 25);
    EXPECT_EQ(screen.cursorColumn(), 80);
}

TEST_F(ScreenTest, PcBytesAreKeptAsTheyAre) {
    // Control codes such as 1B are stored as characters, not acted on. CD must read back as 205,
    // where a signed char would give -51.
    screen.print(std::string("\x18\x19\x1a\x1b\xcd", 5));
    EXPECT_EQ(screen.cellAt(1, 1).ch, 24);
    EXPECT_EQ(screen.cellAt(1, 5).ch, 205);
}

}  // namespace

namespace {

// Every cell of a screen, row by row, for comparing a whole screen with another.
std::vector<Cell> cellsOf(const Screen& screen) {
    // The cells are copied, so the result stays a snapshot however the screen changes later.
    std::vector<Cell> cells;
    for (int r = 1; r <= screen.rows(); ++r)
        cells.insert(cells.end(), screen.rowCells(r), screen.rowCells(r) + screen.columns());
    return cells;
}

TEST(Screens, OfAnySizeWrapScrollAndClampAtTheirOwnEdges) {
    Screen wide(32, 120);
    EXPECT_EQ(wide.rows(), 32);
    EXPECT_EQ(wide.columns(), 120);
    // The ordinary window again leaves out just the last row: 32 - 1 = 31.
    EXPECT_EQ(wide.windowBottom(), 31);
    wide.locate(99, 999);
    EXPECT_EQ(wide.cursorRow(), 32);
    EXPECT_EQ(wide.cursorColumn(), 120);
    // Column 80 is no edge here: the text goes on to column 120, then wraps.
    wide.locate(3, 78);
    // Columns 78 to 120 take 43 of the 45 characters, and the other 2 wrap to row 4.
    wide.print(std::string(45, 'x'));
    EXPECT_EQ(wide.rowText(3), std::string(77, ' ') + std::string(43, 'x'));
    EXPECT_EQ(wide.rowText(4).substr(0, 3), "xx ");
    // A line end on the window's last row (31) scrolls it; row 32 stays.
    wide.locate(32, 1);
    wide.print("last");
    wide.locate(31, 1);
    wide.printLine("end");
    EXPECT_EQ(wide.rowText(30).substr(0, 4), "end ");
    // The x's were printed on row 3; the scroll has moved them up to row 2.
    EXPECT_EQ(wide.rowText(2).substr(77, 43), std::string(43, 'x'));
    EXPECT_EQ(wide.rowText(32).substr(0, 5), "last ");
    // The wrap from row 3 to row 4 does not count, as it moved only the cursor.
    EXPECT_EQ(wide.scrollCount(), 1u);
}

TEST(Screens, TwoSideBySideNeverTouchEachOther) {
    Screen classic;
    Screen wide(32, 120);
    // The classic screen drawn on, scrolled, coloured and its window changed.
    classic.setColours(BLACK, WHITE);
    classic.locate(5, 10);
    classic.print("classic");
    classic.setWindow(8, 24);
    // The band holds 17 rows, so the first 16 line ends just move down and the other 14 scroll,
    // which gives the count checked below.
    for (int i = 0; i < 30; ++i) classic.printLine("line " + std::to_string(i));
    const std::vector<Cell> classicCells = cellsOf(classic);
    // The wide one, cleared, drawn on and scrolled, leaves the classic one as it was.
    const std::vector<Cell> wideBefore = cellsOf(wide);
    // Set before clearing, so that the blank cells take 14 on 1. Row 32 lies below the scrolling
    // window and still shows those colours at the end of the test.
    wide.setColours(14, 1);
    wide.clearWindow();
    wide.locate(20, 100);
    wide.print("wide");
    // Enough lines to go past row 31, so the wide screen scrolls as well.
    for (int i = 0; i < 40; ++i) wide.printLine("row");
    EXPECT_EQ(cellsOf(classic), classicCells);
    EXPECT_EQ(classic.cursorRow(), 24);
    EXPECT_EQ(classic.cursorColumn(), 1);
    EXPECT_EQ(classic.foregroundColour(), BLACK);
    EXPECT_EQ(classic.backgroundColour(), WHITE);
    EXPECT_EQ(classic.windowTop(), 8);
    EXPECT_EQ(classic.windowBottom(), 24);
    EXPECT_EQ(classic.scrollCount(), 14u);
    // Proves that the wide screen really changed; otherwise the comparison of the classic one
    // would show nothing.
    EXPECT_NE(cellsOf(wide), wideBefore);
    // And the classic one, drawn on again, leaves the wide one as it was.
    const std::vector<Cell> wideCells = cellsOf(wide);
    const std::uint64_t wideScrolls = wide.scrollCount();
    // The window goes back first, so that the clearing covers the whole classic screen and "again"
    // starts on row 1 instead of row 8.
    classic.resetWindow();
    classic.clearWindow();
    classic.print("again");
    EXPECT_EQ(cellsOf(wide), wideCells);
    EXPECT_EQ(wide.scrollCount(), wideScrolls);
    EXPECT_EQ(wide.foregroundColour(), 14);
    EXPECT_EQ(wide.backgroundColour(), 1);
    EXPECT_EQ(wide.windowBottom(), 31);
    EXPECT_EQ(classic.rowText(1).substr(0, 6), "again ");
    EXPECT_EQ(wide.cellAt(32, 1), (Cell{' ', 14, 1}));
}

}  // namespace
