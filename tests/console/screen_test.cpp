// The screen model: cursor, printing with wrap, the scrolling output window,
// bands, colours and the bell.
#include "console/screen.h"

#include <gtest/gtest.h>

#include <string>

#include "console/scripted.h"

using namespace console;

namespace {

std::string padded(const std::string& text) {
    return text + std::string(80 - text.size(), ' ');
}

class ScreenTest : public ::testing::Test {
  protected:
    ScriptedBackend script;
};

TEST_F(ScreenTest, StartsBlankWhiteOnBlackWithTheCursorTopLeft) {
    EXPECT_EQ(cursorRow(), 1);
    EXPECT_EQ(cursorColumn(), 1);
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(rowText(r), padded(""));
    EXPECT_EQ(cellAt(12, 40), (Cell{' ', 7, 0}));
}

TEST_F(ScreenTest, PrintsAtTheCursorInTheCurrentColours) {
    locate(5, 18);
    setColours(BLACK, WHITE);
    print("12.5");
    setColours(WHITE, BLACK);
    print("x");
    EXPECT_EQ(rowText(5).substr(17, 5), "12.5x");
    EXPECT_EQ(cellAt(5, 18), (Cell{'1', 0, 7}));
    EXPECT_EQ(cellAt(5, 21), (Cell{'5', 0, 7}));
    EXPECT_EQ(cellAt(5, 22), (Cell{'x', 7, 0}));
    EXPECT_EQ(cursorRow(), 5);
    EXPECT_EQ(cursorColumn(), 23);
}

TEST_F(ScreenTest, LineEndGoesToTheStartOfTheNextRow) {
    locate(3, 10);
    printLine("abc");
    EXPECT_EQ(cursorRow(), 4);
    EXPECT_EQ(cursorColumn(), 1);
}

TEST_F(ScreenTest, TextContinuesOnTheNextRowAfterColumn80) {
    locate(2, 78);
    print("ABCDE");
    EXPECT_EQ(rowText(2).substr(77), "ABC");
    EXPECT_EQ(rowText(3).substr(0, 3), "DE ");
    EXPECT_EQ(cursorRow(), 3);
    EXPECT_EQ(cursorColumn(), 3);
}

TEST_F(ScreenTest, FillingColumn80MovesTheCursorToTheNextRow) {
    locate(7, 1);
    print(std::string(80, '='));
    EXPECT_EQ(cursorRow(), 8);
    EXPECT_EQ(cursorColumn(), 1);
}

TEST_F(ScreenTest, LineEndOnRow24ScrollsTheOrdinaryWindowButNotRow25) {
    for (int r = 1; r <= 25; ++r) {
        locate(r, 1);
        print("row " + std::to_string(r));
    }
    locate(24, 1);
    printLine(" end");
    EXPECT_EQ(rowText(1), padded("row 2"));
    EXPECT_EQ(rowText(23), padded(" end24"));
    EXPECT_EQ(rowText(24), padded(""));
    EXPECT_EQ(rowText(25), padded("row 25"));
    EXPECT_EQ(cursorRow(), 24);
}

TEST_F(ScreenTest, WrapOnTheLastRowOfTheWindowScrollsIt) {
    locate(1, 1);
    print("top");
    locate(24, 79);
    print("xyz");
    EXPECT_EQ(rowText(1), padded(""));
    EXPECT_EQ(rowText(23).substr(78), "xy");
    EXPECT_EQ(rowText(24), padded("z"));
}

TEST_F(ScreenTest, PrintingOnRow25NeverScrolls) {
    locate(1, 1);
    print("first");
    locate(25, 1);
    printLine("help");
    print("again");
    EXPECT_EQ(rowText(1), padded("first"));
    EXPECT_EQ(cursorRow(), 25);
    EXPECT_EQ(rowText(25), padded("again"));
}

TEST_F(ScreenTest, ABandScrollsWithinItselfAndLeavesTheOtherRows) {
    for (int r = 1; r <= 25; ++r) {
        locate(r, 1);
        print("row " + std::to_string(r));
    }
    setWindow(8, 24);
    EXPECT_EQ(cursorRow(), 8);
    EXPECT_EQ(cursorColumn(), 1);
    for (int i = 0; i < 20; ++i) printLine("line " + std::to_string(i));
    EXPECT_EQ(rowText(7), padded("row 7"));
    EXPECT_EQ(rowText(8), padded("line 4"));
    EXPECT_EQ(rowText(23), padded("line 19"));
    EXPECT_EQ(rowText(24), padded(""));
    EXPECT_EQ(rowText(25), padded("row 25"));
    resetWindow();
    EXPECT_EQ(windowTop(), 1);
    EXPECT_EQ(windowBottom(), 24);
    EXPECT_EQ(cursorRow(), 1);
}

TEST_F(ScreenTest, ClearingTheOrdinaryWindowClearsTheWholeScreen) {
    locate(25, 1);
    print("key help");
    locate(10, 10);
    print("text");
    clearWindow();
    EXPECT_EQ(rowText(25), padded(""));
    EXPECT_EQ(rowText(10), padded(""));
    EXPECT_EQ(cursorRow(), 1);
    EXPECT_EQ(cursorColumn(), 1);
}

TEST_F(ScreenTest, ClearingABandWindowClearsOnlyTheBand) {
    locate(3, 1);
    print("kept");
    locate(9, 1);
    print("gone");
    setWindow(8, 24);
    clearWindow();
    EXPECT_EQ(rowText(3), padded("kept"));
    EXPECT_EQ(rowText(9), padded(""));
    EXPECT_EQ(cursorRow(), 8);
}

TEST_F(ScreenTest, ClearRowsBlanksABandAndKeepsTheCursorAndOtherRows) {
    for (int r = 1; r <= 25; ++r) {
        locate(r, 1);
        print("row " + std::to_string(r));
    }
    locate(5, 18);
    clearRows(7, 24);
    EXPECT_EQ(rowText(6), padded("row 6"));
    EXPECT_EQ(rowText(7), padded(""));
    EXPECT_EQ(rowText(24), padded(""));
    EXPECT_EQ(rowText(25), padded("row 25"));
    EXPECT_EQ(cursorRow(), 5);
    EXPECT_EQ(cursorColumn(), 18);
}

TEST_F(ScreenTest, LocateIsClampedToTheScreen) {
    locate(0, 0);
    EXPECT_EQ(cursorRow(), 1);
    EXPECT_EQ(cursorColumn(), 1);
    locate(99, 99);
    EXPECT_EQ(cursorRow(), 25);
    EXPECT_EQ(cursorColumn(), 80);
}

TEST_F(ScreenTest, BellIsCounted) {
    bell();
    bell();
    EXPECT_EQ(bellCount(), 2);
}

TEST_F(ScreenTest, PcBytesAreKeptAsTheyAre) {
    print(std::string("\x18\x19\x1a\x1b\xcd", 5));
    EXPECT_EQ(cellAt(1, 1).ch, 24);
    EXPECT_EQ(cellAt(1, 5).ch, 205);
}

}  // namespace
