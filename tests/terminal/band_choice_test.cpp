// The choice of bands to scroll, on small screens whose rows are letters: a row
// drawn over the same letter costs nothing, over another letter or a blank ten.
#include "terminal/band_choice.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

using namespace terminal;

namespace {

constexpr int ROW = 10;

// shown: what the terminal shows, model: what it must show, a letter a row.
RowCosts letterRows(const std::string& shown, const std::string& model) {
    RowCosts costs;
    costs.rows = static_cast<int>(model.size());
    for (char wanted : model) {
        for (char there : shown) costs.differ.push_back(wanted == there ? 0 : ROW);
        costs.blank.push_back(ROW);
    }
    return costs;
}

struct Case {
    const char* what;
    std::string shown;
    std::string model;
    int scroll;  // what each scroll costs
    std::vector<Band> bands;
};

class BandChoiceTest : public ::testing::TestWithParam<Case> {};

TEST_P(BandChoiceTest, ChoosesTheCheapestSetOfBands) {
    const Case& c = GetParam();
    const std::vector<Band> bands =
        cheapestBands(letterRows(c.shown, c.model), [&c](int, int, int) { return c.scroll; });
    ASSERT_EQ(bands.size(), c.bands.size()) << c.what;
    for (std::size_t i = 0; i < bands.size(); ++i) {
        EXPECT_EQ(bands[i].top, c.bands[i].top) << c.what << ", band " << i;
        EXPECT_EQ(bands[i].bottom, c.bands[i].bottom) << c.what << ", band " << i;
        EXPECT_EQ(bands[i].by, c.bands[i].by) << c.what << ", band " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, BandChoiceTest,
    ::testing::Values(
        Case{"nothing changed", "abcdef", "abcdef", 3, {}},
        Case{"a row changed in place", "abcdef", "abXdef", 3, {}},
        Case{"the list moved up a row", "abcdef", "bcdefX", 3, {{0, 5, 1}}},
        Case{"the list moved down a row", "abcdef", "Xabcde", 3, {{0, 5, -1}}},
        Case{"the list moved up two rows", "abcdef", "cdefXY", 3, {{0, 5, 2}}},
        Case{"only the rows that moved", "HabcdeF", "HbcdeXF", 3, {{1, 5, 1}}},
        // A fixed row between two lists that moved: two bands, the row left alone.
        Case{"two bands around a fixed row", "abcHdef", "bcXHefY", 3, {{0, 2, 1}, {4, 6, 1}}},
        Case{"one band up and one down", "abcdHefgh", "bcdXHYefg", 3, {{0, 3, 1}, {5, 8, -1}}},
        // Scrolling rows a, b saves 10 (b is there already) but costs the scroll.
        Case{"a scroll that saves less than it costs", "ab", "bX", 11, {}},
        Case{"a scroll that saves as much as it costs", "ab", "bX", 10, {}},
        Case{"a scroll that saves a little more", "ab", "bX", 9, {{0, 1, 1}}},
        Case{"no rows", "", "", 3, {}}),
    [](const ::testing::TestParamInfo<Case>& tested) {
        std::string name;
        for (const char* p = tested.param.what; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

// Each band is weighed at its own cost: where a scroll from the top row is
// dear, the list is scrolled from its second row and the first drawn in place.
TEST(BandChoice, WeighsEachBandAtItsOwnCost) {
    const std::vector<Band> bands = cheapestBands(
        letterRows("abcdef", "bcdefX"), [](int top, int, int) { return top == 0 ? 100 : 3; });
    ASSERT_EQ(bands.size(), 1u);
    EXPECT_EQ(bands[0], (Band{1, 5, 1}));
}

}  // namespace
