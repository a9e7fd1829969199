// The tag browser: its moves, tagging key by key, the search for the next tagged
// object, the separator line, the key help of row 25 and a flood of keys.
#include "menu/tag_browser.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "console/keys.h"
#include "console/screen.h"
#include "menu/list_window.h"
#include "move/tagging_fixture.h"
#include "report/object_line.h"
#include "scenery/layout.h"

using namespace move_testing;
using console::KEY_DOWN;
using console::KEY_ENTER;
using console::KEY_ESC;
using console::KEY_LEFT;
using console::KEY_PGDN;
using console::KEY_PGUP;
using console::KEY_RIGHT;
using console::KEY_UP;

namespace {

const std::string KEY_HELP =
    "\x18\x19\x1a\x1b,[PgUp],[PgDn],[1]-[9]: move; [N]:Nxt tagged; [Enter],[SPACE]: (Un)Tag";

// 30 objects: nav aids 1-3, polygons 4-15, lines 16-17, a runway 18, a mountain
// 19, buildings 20-30; no rivers, roads or gates.
void setThirty(scenery::ObjectTable& table) {
    std::vector<Object> objects;
    auto add = [&](int kind, int count) {
        for (int i = 0; i < count; ++i) {
            const double at = 1000.0 + static_cast<double>(objects.size());
            objects.push_back({kind, at, at + 500, kind == 1 ? 5 : 4});
        }
    };
    add(1, 3);
    add(2, 12);
    add(5, 2);
    add(6, 1);
    add(7, 1);
    add(9, 11);
    setTable(table, objects);
}

class TagBrowserTest : public TaggingTest {
  protected:
    // Browses from start with the keys and Esc; returns where it ended.
    int browse(int start, const std::vector<std::string>& keys) {
        for (const std::string& key : keys) console.type(key);
        console.type(KEY_ESC);
        int current = start;
        std::string ended;
        EXPECT_TRUE(returns([&] { ended = menu::browseTags(ui, scenery.table, current); }));
        EXPECT_EQ(ended, KEY_ESC);
        return current;
    }
};

struct BrowseMove {
    const char* label;
    int start;
    std::vector<std::string> keys;
    int end;
};
// Shown by the test output for a case: its name and its main values.
void PrintTo(const BrowseMove& c, std::ostream* os) {
    *os << c.label << " (from " << c.start << " to " << c.end << ")";
}

const BrowseMove BROWSE_MOVES[] = {
    {"UpAtTheFirst", 1, {KEY_UP}, 1},
    {"LeftAtTheFirst", 1, {KEY_LEFT}, 1},
    {"Down", 1, {KEY_DOWN}, 2},
    {"Right", 1, {KEY_RIGHT}, 2},
    {"UpAndLeft", 10, {KEY_UP, KEY_LEFT}, 8},
    {"DownAndRight", 10, {KEY_DOWN, KEY_RIGHT}, 12},
    {"DownAtTheLast", 30, {KEY_DOWN}, 30},
    {"RightAtTheLast", 30, {KEY_RIGHT}, 30},
    // Shift with an arrow is the arrow here: only the map tells them apart.
    {"ShiftDown", 1, {console::KEY_SHIFT_DOWN}, 2},
    {"ShiftUp", 10, {console::KEY_SHIFT_UP}, 9},
    {"ShiftRight", 10, {console::KEY_SHIFT_RIGHT}, 11},
    {"ShiftLeft", 10, {console::KEY_SHIFT_LEFT}, 9},
    {"PgUpWithinTheFirstEleven", 11, {KEY_PGUP}, 1},
    {"PgUp", 15, {KEY_PGUP}, 4},
    {"PgDnWithinTheLastEleven", 20, {KEY_PGDN}, 30},
    {"PgDn", 3, {KEY_PGDN}, 14},
    {"PgDnTwice", 3, {KEY_PGDN, KEY_PGDN}, 25},
    {"DigitOne", 17, {"1"}, 1},
    {"DigitTwo", 1, {"2"}, 4},
    {"DigitOfAnEmptyKindLandsOnTheNextKind", 1, {"3"}, 16},
    {"DigitFour", 1, {"4"}, 16},
    {"DigitSix", 1, {"6"}, 18},
    {"DigitSeven", 1, {"7"}, 19},
    {"DigitEightEmpty", 1, {"8"}, 20},
    {"DigitNine", 1, {"9"}, 20},
    {"NWithoutTags", 5, {"N", "n"}, 5},
    {"OtherKeys", 7, {"x", "0", console::KEY_HOME, console::KEY_TAB, console::functionKey(1)}, 7},
};

class BrowseMoveTest : public TagBrowserTest, public ::testing::WithParamInterface<BrowseMove> {};

TEST_P(BrowseMoveTest, EndsOnTheObject) {
    const BrowseMove& m = GetParam();
    setThirty(table());
    EXPECT_EQ(browse(m.start, m.keys), m.end);
    EXPECT_TRUE(taggedIndices().empty());
    // The window stands on the object where the browsing ended.
    EXPECT_TRUE(highlighted(19, 1, 79));
    EXPECT_EQ(row(19).substr(1, 36),
              report::objectFields(scenery.table, m.end, scenery.table.numberInKind(m.end)));
}

INSTANTIATE_TEST_SUITE_P(Keys, BrowseMoveTest, ::testing::ValuesIn(BROWSE_MOVES),
                         [](const auto& param) { return std::string(param.param.label); });

// A digit for a kind without objects, when no later kind has any, ends on the last object.
TEST_F(TagBrowserTest, DigitPastTheLastObjectClamps) {
    setTable({{1, 1, 1, 5}, {2, 2, 2}, {2, 3, 3}});
    EXPECT_EQ(browse(1, {"9"}), 3);
    EXPECT_EQ(browse(1, {"3"}), 3);
    EXPECT_EQ(browse(3, {"2"}), 2);
}

TEST_F(TagBrowserTest, SpaceAndEnterFlipTheTagAndMoveOn) {
    setThirty(table());
    EXPECT_EQ(browse(5, {" ", KEY_ENTER, " "}), 8);
    EXPECT_EQ(taggedIndices(), (std::vector<int>{5, 6, 7}));
    EXPECT_EQ(browse(6, {KEY_ENTER}), 7);
    EXPECT_EQ(taggedIndices(), (std::vector<int>{5, 7}));
    // The window shows the marks: object 7 in the middle row, 5 two rows above.
    EXPECT_EQ(row(19)[0], '*');
    EXPECT_EQ(row(18)[0], ' ');
    EXPECT_EQ(row(17)[0], '*');
}

// On the last object the step to the next is clamped, so a second press flips
// the tag back.
TEST_F(TagBrowserTest, SpaceOnTheLastObjectTwice) {
    setThirty(table());
    EXPECT_EQ(browse(30, {" "}), 30);
    EXPECT_EQ(taggedIndices(), std::vector<int>{30});
    EXPECT_EQ(row(19)[0], '*');
    EXPECT_EQ(browse(30, {" "}), 30);
    EXPECT_TRUE(taggedIndices().empty());
    EXPECT_EQ(row(19)[0], ' ');
    EXPECT_EQ(browse(30, {KEY_ENTER, KEY_ENTER}), 30);
    EXPECT_TRUE(taggedIndices().empty());
}

TEST_F(TagBrowserTest, NextTaggedDoesNotWrap) {
    setThirty(table());
    tagOnly({3, 10, 22});
    EXPECT_EQ(browse(5, {"N"}), 10);
    EXPECT_EQ(browse(5, {"n", "N"}), 22);
    EXPECT_EQ(browse(10, {"n"}), 22);
    // Nothing tagged after the current object: it stays, even with tags before it.
    EXPECT_EQ(browse(22, {"N"}), 22);
    EXPECT_EQ(browse(25, {"n"}), 25);
    EXPECT_EQ(browse(30, {"N"}), 30);
    EXPECT_EQ(taggedIndices(), (std::vector<int>{3, 10, 22}));
}

// Row 25 holds the key help from entry on, and keeps it after the return.
TEST_F(TagBrowserTest, KeyHelpInRowTwentyFive) {
    setThirty(table());
    ASSERT_EQ(KEY_HELP.size(), 74u);
    console.type(KEY_DOWN);
    int current = 1;
    EXPECT_FALSE(returns([&] { menu::browseTags(ui, scenery.table, current); }));
    EXPECT_EQ(row(25), padded(KEY_HELP));

    browse(2, {KEY_DOWN, " "});
    EXPECT_EQ(row(25), padded(KEY_HELP));
    for (int c = 1; c <= 80; ++c) EXPECT_EQ(screen.cellAt(25, c).bg, console::BLACK) << c;
}

TEST_F(TagBrowserTest, SeparatorLineForEveryKind) {
    const char* names[] = {"",     "nav.aid", "polygon",  "river", "road",
                           "line", "runway",  "mountain", "gate",  "building"};
    std::vector<Object> objects;
    for (int k = 1; k <= 9; ++k) objects.push_back({k, 100.0 * k, 100.0 * k});
    setTable(objects);
    for (int k = 1; k <= 9; ++k) {
        menu::drawSeparatorLine(screen, scenery.table, k);
        std::string expected = std::string(8, '\xcd') + " " + names[k];
        expected.resize(18, ' ');
        expected += std::string(61, '\xcd') + " ";
        EXPECT_EQ(row(13), expected) << k;
        EXPECT_EQ(screen.cellAt(13, 1).bg, console::BLACK);
    }
}

TEST_F(TagBrowserTest, EmptyTable) {
    EXPECT_EQ(browse(1, {KEY_DOWN, " ", "9", KEY_PGDN, "N"}), 1);
    EXPECT_EQ(scenery.table.objects[1].tagged, 0);
    EXPECT_EQ(row(13),
              std::string(8, '\xcd') + std::string(10, ' ') + std::string(61, '\xcd') + " ");
    for (int r = 14; r <= 24; ++r)
        EXPECT_EQ(row(r), padded(std::string(menu::LIST_PLACEHOLDER))) << r;
    EXPECT_TRUE(highlighted(19, 1, 79));
}

// Separator and window follow the current object across kinds.
TEST_F(TagBrowserTest, ScreenFollowsTheCurrentObject) {
    setThirty(table());
    browse(1, {"6"});
    EXPECT_EQ(row(13).substr(0, 18), std::string(8, '\xcd') + " runway   ");
    EXPECT_EQ(row(19).substr(0, 8), "   6   1");
    EXPECT_EQ(row(18).substr(0, 8), "   5   2");
    EXPECT_EQ(row(20).substr(0, 8), "   7   1");
    EXPECT_EQ(row(24).substr(0, 8), "   9   4");
}

// 5,000 arrow and Space keys pasted at once are all taken in order: the tags, the
// current object and the screen are those of the same keys typed one by one.
TEST_F(TagBrowserTest, AFloodOfKeysIsTakenInOrder) {
    const std::string choices[] = {KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT, " ", " "};
    std::mt19937 random(20240611);
    std::vector<std::string> keys;
    for (int i = 0; i < 5000; ++i) keys.push_back(choices[random() % 6]);

    // What a slow typist gets, worked out on a plain model of the table.
    std::vector<int> modelTags(31, 0);
    int modelCurrent = 15;
    for (const std::string& key : keys) {
        if (key == " ") {
            modelTags[static_cast<std::size_t>(modelCurrent)] ^= 1;
            ++modelCurrent;
        } else if (key == KEY_UP || key == KEY_LEFT) {
            --modelCurrent;
        } else {
            ++modelCurrent;
        }
        modelCurrent = std::max(1, std::min(30, modelCurrent));
    }

    struct Result {
        int current;
        std::vector<int> tags;
        std::vector<std::string> screen;
    };
    auto run = [&](bool atOnce) {
        setThirty(table());
        testing_support::ScriptedBackend& script = restart();
        if (atOnce)
            script.typeAhead(keys);
        else
            for (const std::string& key : keys) script.type(key);
        script.type(KEY_ESC);
        int current = 15;
        EXPECT_TRUE(returns([&] { menu::browseTags(ui, scenery.table, current); }));
        return Result{current, taggedIndices(), screenCells()};
    };
    const Result pasted = run(true);
    const Result typed = run(false);

    std::vector<int> expectedTags;
    for (int i = 1; i <= 30; ++i)
        if (modelTags[static_cast<std::size_t>(i)]) expectedTags.push_back(i);
    EXPECT_EQ(typed.current, modelCurrent);
    EXPECT_EQ(typed.tags, expectedTags);
    EXPECT_EQ(pasted.current, typed.current);
    EXPECT_EQ(pasted.tags, typed.tags);
    EXPECT_EQ(pasted.screen, typed.screen);
}

}  // namespace
