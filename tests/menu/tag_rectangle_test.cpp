// Tagging by rectangle: the two corner picks, the ordering of the corners, the
// inclusive comparisons, and the screen while picking and after tagging.
#include <string>
#include <vector>

#include "console/keys.h"
#include "console/screen.h"
#include "menu/list_window.h"
#include "menu/move_dialog.h"
#include "move/tagging_fixture.h"

using namespace move_testing;
using console::KEY_DOWN;
using console::KEY_ENTER;
using console::KEY_ESC;

namespace {

const std::string SEPARATOR_POLYGON =
    std::string(8, '\xcd') + " polygon  " + std::string(61, '\xcd') + " ";

// Polygons on a small grid; the rectangle between objects 1 and 6 (and between 7
// and 8) is north 100..250, east 100..250.
void setGrid(scenery::ObjectTable& table) {
    setTable(table, {
                        {2, 100, 100},          // 1  corner
                        {2, 200, 200},          // 2
                        {2, 150, 300},          // 3  east outside
                        {2, 300, 150},          // 4  north outside
                        {2, 200, 100},          // 5  on the low east bound
                        {2, 250, 250},          // 6  corner
                        {2, 250, 100},          // 7  corner
                        {2, 100, 250},          // 8  corner
                        {2, 200, 200},          // 9  the same place as 2
                        {2, 200, 200.0001},     // 10
                        {2, 250.0000001, 200},  // 11 just above the high north bound
                        {2, 99.9999999, 150},   // 12 just below the low north bound
                    });
}

class TagRectangleTest : public TaggingTest {
  protected:
    // Picks the first corner at a and the second at b, starting from the current object.
    void pickCorners(int a, int b, const std::string& acceptFirst = KEY_ENTER,
                     const std::string& acceptSecond = KEY_ESC) {
        for (const std::string& key : steps(move.currentObject, a)) console.type(key);
        console.type(acceptFirst);
        for (const std::string& key : steps(a, b)) console.type(key);
        console.type(acceptSecond);
    }
};

struct RectangleCase {
    const char* label;
    int start;
    int first;
    int second;
    std::vector<int> tagged;
};
// Shown by the test output for a case: its name and its main values.
void PrintTo(const RectangleCase& c, std::ostream* os) {
    *os << c.label << " (corners at objects " << c.first << " and " << c.second << ")";
}

const std::vector<int> BIG = {1, 2, 5, 6, 7, 8, 9, 10};

const RectangleCase RECTANGLES[] = {
    {"LowThenHigh", 1, 1, 6, BIG},
    {"HighThenLow", 4, 6, 1, BIG},
    {"NorthSwappedOnly", 3, 7, 8, BIG},
    {"EastSwappedOnly", 12, 8, 7, BIG},
    {"SmallCorner", 5, 2, 6, {2, 6, 9, 10}},
    {"BothCornersOnOneObject", 2, 2, 2, {2, 9}},
    {"BothOnTheSlightlyEastObject", 1, 10, 10, {10}},
    {"OutsideObjectAlone", 1, 4, 4, {4}},
};

class RectangleTest : public TagRectangleTest,
                      public ::testing::WithParamInterface<RectangleCase> {};

TEST_P(RectangleTest, TagsTheObjectsInsideBothBounds) {
    const RectangleCase& c = GetParam();
    setGrid(table());
    move.currentObject = c.start;
    pickCorners(c.first, c.second);
    ASSERT_TRUE(returns([this] { menu::tagRectangle(ui, scenery.table, move); })) << screen.dump();
    EXPECT_EQ(taggedIndices(), c.tagged);
    EXPECT_EQ(move.currentObject, c.second);
}

INSTANTIATE_TEST_SUITE_P(Corners, RectangleTest, ::testing::ValuesIn(RECTANGLES),
                         [](const auto& param) { return std::string(param.param.label); });

// Objects tagged before stay tagged, inside the rectangle or outside it.
TEST_F(TagRectangleTest, EarlierTagsAreKept) {
    setGrid(table());
    tagOnly({1, 3, 11});
    pickCorners(2, 6);
    ASSERT_TRUE(returns([this] { menu::tagRectangle(ui, scenery.table, move); }));
    EXPECT_EQ(taggedIndices(), (std::vector<int>{1, 2, 3, 6, 9, 10, 11}));
}

// After tagging: the ordered corners on rows 8 and 9, and the window of 10 rows
// (14 to 23) around the object where the second corner was accepted. Row 24 is not
// redrawn: it still shows the last row of the second pick's window.
TEST_F(TagRectangleTest, ScreenAfterTagging) {
    setGrid(table());
    move.currentObject = 1;
    pickCorners(6, 1);
    ASSERT_TRUE(returns([this] { menu::tagRectangle(ui, scenery.table, move); }));

    EXPECT_EQ(row(8), padded("  100.0000   100.0000"));
    EXPECT_EQ(row(9), padded("  250.0000   250.0000"));
    EXPECT_EQ(row(13), SEPARATOR_POLYGON);
    for (int r = 14; r <= 18; ++r) EXPECT_EQ(row(r), padded(std::string(menu::LIST_PLACEHOLDER)));
    // Rows 19 to 23: objects 1 to 5 with their new tag marks; 1 highlighted.
    const char marks[] = {'*', '*', ' ', ' ', '*'};
    for (int r = 19; r <= 23; ++r) {
        EXPECT_EQ(row(r)[0], marks[r - 19]) << r;
        EXPECT_EQ(row(r).substr(1, 7), "  2   " + std::to_string(r - 18)) << r;
    }
    EXPECT_TRUE(highlighted(19, 1, 79));
    EXPECT_FALSE(highlighted(18, 1, 1));
    EXPECT_FALSE(highlighted(20, 1, 1));
    // Object 6 is tagged now, but row 24 still shows it as drawn during the pick.
    EXPECT_TRUE(tagged(6));
    EXPECT_EQ(row(24).substr(0, 8), "   2   6");
    EXPECT_EQ(screen.foregroundColour(), console::WHITE);
    EXPECT_EQ(screen.backgroundColour(), console::BLACK);
}

// While the first corner is picked: the prompt on row 8 is overwritten by the
// coordinates of the pick in normal colours, the separator and the window of 11
// rows show the pick in row 19.
TEST_F(TagRectangleTest, ScreenWhilePicking) {
    setGrid(table());
    move.currentObject = 3;
    console.type(KEY_DOWN).type(KEY_DOWN);
    EXPECT_FALSE(returns([this] { menu::tagRectangle(ui, scenery.table, move); }));
    EXPECT_EQ(row(8), padded("  200.0000   100.0000"));
    EXPECT_EQ(screen.cellAt(8, 1).bg, console::BLACK);
    EXPECT_EQ(row(9), padded(""));
    EXPECT_EQ(row(13), SEPARATOR_POLYGON);
    EXPECT_EQ(row(19).substr(0, 8), "   2   5");
    EXPECT_TRUE(highlighted(19, 1, 79));
    EXPECT_EQ(row(24).substr(0, 8), "   2  10");

    // The second corner starts where the first was accepted; row 8 is blanked.
    testing_support::ScriptedBackend& second = restart();
    move.currentObject = 3;
    second.type(KEY_DOWN).type(KEY_DOWN).type(KEY_ENTER).type(KEY_DOWN);
    EXPECT_FALSE(returns([this] { menu::tagRectangle(ui, scenery.table, move); }));
    EXPECT_EQ(row(8), padded(""));
    EXPECT_EQ(row(9), padded("  250.0000   250.0000"));
    EXPECT_EQ(row(19).substr(0, 8), "   2   6");
}

struct PickMove {
    const char* label;
    std::vector<std::string> keys;  // before the pick is accepted
    int picked;
};
// Shown by the test output for a case: its name and its main values.
void PrintTo(const PickMove& c, std::ostream* os) {
    *os << c.label << " -> object " << c.picked;
}

// Nav aids 1-2, polygons 3-5, runways 6-7; no rivers, roads, lines, mountains,
// gates or buildings.
void setKinds(scenery::ObjectTable& table) {
    setTable(table, {{1, 10, 10, 5},
                     {1, 20, 20, 5},
                     {2, 30, 30},
                     {2, 40, 40},
                     {2, 50, 50},
                     {6, 60, 60},
                     {6, 70, 70}});
}

const PickMove PICK_MOVES[] = {
    {"UpAtTheFirst", {console::KEY_UP}, 1},
    {"Down", {KEY_DOWN, KEY_DOWN}, 3},
    // Shift with an arrow moves as the arrow does.
    {"ShiftDownAndUp",
     {console::KEY_SHIFT_DOWN, console::KEY_SHIFT_DOWN, console::KEY_SHIFT_UP},
     2},
    {"LeftAndRightDoNothing", {console::KEY_RIGHT, console::KEY_RIGHT, console::KEY_LEFT}, 1},
    {"NDoesNothing", {"N", "n"}, 1},
    {"PgDnClampsToTheLast", {console::KEY_PGDN}, 7},
    {"PgUpClampsToTheFirst", {KEY_DOWN, KEY_DOWN, KEY_DOWN, console::KEY_PGUP}, 1},
    {"DownPastTheLast", {console::KEY_PGDN, KEY_DOWN}, 7},
    {"DigitTwo", {"2"}, 3},
    {"DigitSix", {"6"}, 6},
    {"DigitOfAnEmptyKindLandsOnTheNextKind", {"3"}, 6},
    {"DigitFiveToo", {"5"}, 6},
    {"DigitOfAnEmptyLastKindClamps", {"9"}, 7},
    {"DigitOneAfterwards", {"9", "1"}, 1},
    {"ZeroDoesNothing", {KEY_DOWN, "0"}, 2},
};

class PickMoveTest : public TagRectangleTest, public ::testing::WithParamInterface<PickMove> {};

TEST_P(PickMoveTest, MovesThePick) {
    const PickMove& m = GetParam();
    setKinds(table());
    for (const std::string& key : m.keys) console.type(key);
    console.type(KEY_ESC).type(KEY_ENTER);  // both corners on the pick
    ASSERT_TRUE(returns([this] { menu::tagRectangle(ui, scenery.table, move); }));
    EXPECT_EQ(move.currentObject, m.picked);
    EXPECT_EQ(taggedIndices(), std::vector<int>{m.picked});
}

INSTANTIATE_TEST_SUITE_P(Keys, PickMoveTest, ::testing::ValuesIn(PICK_MOVES),
                         [](const auto& param) { return std::string(param.param.label); });

// With no objects the picks stay at 1, the window shows its placeholders, the
// separator no kind name, and nothing is tagged.
TEST_F(TagRectangleTest, EmptyTable) {
    console.type(KEY_DOWN).type("9").type(KEY_ENTER).type(KEY_DOWN).type(KEY_ENTER);
    ASSERT_TRUE(returns([this] { menu::tagRectangle(ui, scenery.table, move); }));
    EXPECT_EQ(move.currentObject, 1);
    EXPECT_TRUE(taggedIndices().empty());
    EXPECT_EQ(row(13),
              std::string(8, '\xcd') + std::string(10, ' ') + std::string(61, '\xcd') + " ");
    for (int r = 14; r <= 23; ++r)
        EXPECT_EQ(row(r), padded(std::string(menu::LIST_PLACEHOLDER))) << r;
    EXPECT_TRUE(highlighted(19, 1, 79));
}

// Through the dialog: [Tag Rectangle] tags, and the next pass of the selection
// clears the work area again.
TEST_F(TagRectangleTest, FromTheDialog) {
    setGrid(table());
    console.type(console::KEY_TAB).type(console::KEY_TAB).type(console::KEY_TAB);
    console.type(KEY_ENTER);
    pickCorners(2, 6);
    EXPECT_FALSE(returns([this] { menu::runMoveDialog(ui, scenery.table, move); }));
    EXPECT_EQ(taggedIndices(), (std::vector<int>{2, 6, 9, 10}));
    EXPECT_EQ(highlightedField(), 4);
    for (int r = 7; r <= 24; ++r) EXPECT_EQ(row(r), padded("")) << r;
}

}  // namespace
