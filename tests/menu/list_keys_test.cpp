// The keys that move through the list window, and the object kept within the table.
#include "menu/list_keys.h"

#include <gtest/gtest.h>

#include <string>

#include "console/keys.h"
#include "move/tagging_fixture.h"

namespace {

using move_testing::Object;

// listKeyTarget only works out where a key leads; its result may lie outside the table, and
// withinTable, tested below, brings it back.
TEST(ListKeys, EachKeyGoesToItsObject) {
    // Three nav aids (1-3), twelve polygons (4-15), no rivers, two roads (16-17).
    scenery::ObjectTable table;
    // The kinds are added in ascending order, so each kind is one run of indices: 3 + 12 objects
    // come before the first road, which puts it at 16.
    std::vector<Object> objects;
    for (int i = 0; i < 3; ++i) objects.push_back({1});
    for (int i = 0; i < 12; ++i) objects.push_back({2});
    for (int i = 0; i < 2; ++i) objects.push_back({4});
    move_testing::setTable(table, objects);
    struct Case {
        std::string key;
        int from;
        int to;
    };
    // A page is 11 objects: 2 + 11 = 13, and 5 - 11 = -6 stays negative. A digit gives the first
    // index of its kind, or where that would be if the kind is empty, so 3 shares 16 with the
    // roads and 9 gives 17 + 1 = 18. The last five keys return the index they were given.
    const Case cases[] = {
        {console::KEY_PGDN, 2, 13},
        {console::KEY_PGUP, 13, 2},
        {console::KEY_PGUP, 5, -6},
        {console::KEY_DOWN, 5, 6},
        {console::KEY_UP, 5, 4},
        {"1", 9, 1},
        {"2", 1, 4},
        {"4", 1, 16},
        {"3", 1, 16},  // no rivers
        {"9", 1, 18},  // past the end
        {console::KEY_LEFT, 5, 5},
        {console::KEY_RIGHT, 5, 5},
        {"0", 5, 5},
        {console::KEY_ENTER, 5, 5},
        {"N", 5, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(menu::listKeyTarget(table, c.from, c.key), c.to)
            << "key " << testing::PrintToString(c.key) << " from " << c.from;
}

TEST(ListKeys, TheObjectIsKeptWithinTheTable) {
    scenery::ObjectTable table;
    move_testing::setPolygons(table, 17);
    struct Case {
        int current;
        int kept;
    };
    // -6 and 18 are targets from the test above, and 28 is a page down from the last object, 17 +
    // 11.
    for (const Case& c : {Case{-6, 1}, Case{0, 1}, Case{1, 1}, Case{9, 9}, Case{17, 17},
                          Case{18, 17}, Case{28, 17}})
        EXPECT_EQ(menu::withinTable(table, c.current), c.kept) << c.current;
    // With no objects the lower bound wins: the result is 1, although the table has no object 1.
    const scenery::ObjectTable empty;
    for (int current : {-3, 0, 1, 5}) EXPECT_EQ(menu::withinTable(empty, current), 1) << current;
}

}  // namespace
