// Descriptions of objects in words.
#include "scenery/describe.h"

#include <gtest/gtest.h>

#include <string>

#include "scenery/field_access.h"

namespace {

using scenery::describeObject;

// For code 37 the subcode picks the marker: 250, 248 and 246 have names, and the others tried give
// an empty text. An unlisted code such as 36 gives the SEE text instead, even with subcode 250.
TEST(DescribeObjectTest, NavAids) {
    struct Case {
        int code, subcode;
        std::string text;
    } cases[] = {
        {5, 0, "     NDB"},
        {79, 3, "     ILS"},
        {29, 255, "     VOR"},
        {37, 250, "     Outer Marker"},
        {37, 248, "     Middle Marker"},
        {37, 246, "     Inner Marker"},
        {37, 247, ""},
        {37, 0, ""},
        {36, 250, "     SEE element. Do NOT move."},
        {0, 0, "     SEE element. Do NOT move."},
        {255, 0, "     SEE element. Do NOT move."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(describeObject(1, c.code, c.subcode), c.text) << c.code << "," << c.subcode;
}

// Angle bytes whose heading is the given whole number of degrees.
std::pair<int, int> angleBytes(int degrees) {
    // 65536 steps make a full turn, so one degree is 8192 / 45 steps. Adding 44 rounds the
    // division up, because the heading is cut to whole degrees: 5 degrees are 910.2 steps, 910
    // would read back as 4, and 911 gives 5. degrees must be 0 to 359, since 360 would no longer
    // fit in two bytes.
    const int angle = (degrees * 8192 + 44) / 45;
    return {angle & 0xFF, angle >> 8};
}

// The number is the heading divided by 10, with halves going to the even neighbour. The opposite
// end differs by 18, and the smaller number comes first: 270 gives 27 and so 09/27.
TEST(DescribeObjectTest, RunwayHeadingsAndNumbers) {
    struct Case {
        int degrees;
        const char* text;
    } cases[] = {
        {90, "     Relative heading 090 [ 09/27 ?]"},
        {0, "     Relative heading 000 [ 00/18 ?]"},
        {270, "     Relative heading 270 [ 09/27 ?]"},
        {195, "     Relative heading 195 [ 02/20 ?]"},  // 19.5 to 20
        {185, "     Relative heading 185 [ 18/36 ?]"},  // 18.5 to 18
        {355, "     Relative heading 355 [ 18/36 ?]"},  // 35.5 to 36
        {5, "     Relative heading 005 [ 00/18 ?]"},    // 0.5 to 0
        {15, "     Relative heading 015 [ 02/20 ?]"},   // 1.5 to 2
        {25, "     Relative heading 025 [ 02/20 ?]"},   // 2.5 to 2
        {345, "     Relative heading 345 [ 16/34 ?]"},  // 34.5 to 34
        {175, "     Relative heading 175 [ 18/36 ?]"},
        {180, "     Relative heading 180 [ 18/36 ?]"},
        {186, "     Relative heading 186 [ 01/19 ?]"},
        {359, "     Relative heading 359 [ 18/36 ?]"},
    };
    for (const Case& c : cases) {
        const auto [low, high] = angleBytes(c.degrees);
        // Checks the helper first, so that a wrong text below cannot come from bytes that mean
        // another heading.
        ASSERT_EQ(scenery::runwayHeading(low, high), c.degrees);
        EXPECT_EQ(describeObject(6, low, high), c.text) << c.degrees;
    }
    // The largest angle is just short of a full turn and stays at 359 instead of becoming 360.
    EXPECT_EQ(describeObject(6, 255, 255), "     Relative heading 359 [ 18/36 ?]");
    EXPECT_EQ(describeObject(6, 0, 0), "     Relative heading 000 [ 00/18 ?]");
}

TEST(DescribeObjectTest, BuildingsTwoCodesPerType) {
    const char* names[] = {
        "Rect. Building Flat Roof",
        "Rectangular Building Peaked Roof",
        "'L' Building Flat Roof",
        "'L' Building Peaked Roof",
        "Rev. 'L' Building Flat Roof",
        "Rev. 'L' Building Peaked Roof",
        "'T' Building Flat Roof",
        "'T' Building Peaked Roof",
        "'U' Building Flat Roof",
        "'U' Building Peaked Roof",
        "'H' Building Flat Roof",
        "'H' Building Peaked Roof",
        "Multi-sided Building Flat Roof",
        "Multi-sided Building Peaked Roof",
        "Control Tower",
        "Radio Tower",
        "Windsock",
        "Bridge",
        "Suspension Bridge",
        "Coniferous Tree",
        "Decidious tree",
        "Automobile",
        "Fuel Box",
        "Thermal Generator",
    };
    for (int code = 0; code <= 255; ++code) {
        std::string expected = "     ";
        // Codes 2 and 3 share name 0, and 48 and 49 share name 23, the last. The range test keeps
        // the index inside the list.
        expected += code >= 2 && code <= 49 ? names[(code - 2) / 2] : "Unknown";
        EXPECT_EQ(describeObject(9, code, 0), expected) << code;
    }
    // Fixed texts at the upper edge, independent of the formula in the loop, and a negative code,
    // which the loop does not reach.
    EXPECT_EQ(describeObject(9, 49, 0), "     Thermal Generator");
    EXPECT_EQ(describeObject(9, 50, 0), "     Unknown");
    EXPECT_EQ(describeObject(9, -1, 0), "     Unknown");
}

TEST(DescribeObjectTest, OtherKindsAreNotDescribed) {
    // Codes 5 and 37 with subcode 250 would give a text for a nav aid, so an empty result here
    // comes from the kind. 0 and 10 lie just outside the valid kinds.
    for (int kind : {2, 3, 4, 5, 7, 8, 0, 10})
        for (int code : {0, 5, 37, 255})
            EXPECT_EQ(describeObject(kind, code, 250), "") << kind << "," << code;
}

TEST(DescribeObjectTest, EveryDescriptionFitsItsColumnAndStartsWithFiveBlanks) {
    for (int kind = 1; kind <= 9; ++kind)
        for (int code = 0; code <= 255; ++code)
            for (int subcode : {0, 37, 246, 248, 250, 255}) {
                const std::string text = describeObject(kind, code, subcode);
                // The description starts in column 37, so 37 characters end in column 73, right
                // before the position in the report. The longest building names reach this limit:
                // 5 blanks and 32 letters.
                EXPECT_LE(text.size(), 37u);
                if (!text.empty()) {
                    EXPECT_EQ(text.substr(0, 5), "     ");
                }
            }
}

}  // namespace
