// The '#' formatter: field layout, the two rounding stages on the exact value of
// the double, signs, and values too wide for their field.
#include "report/formatted_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// The bias a fixed-point coordinate carries: single-precision 0.00005 widened to double.
const double BIAS = static_cast<double>(0.00005f);

struct Case {
    const char* name;
    const char* format;
    double value;
    const char* expected;
};

void expectTable(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        EXPECT_EQ(report::formatNumbers(c.format, {c.value}), c.expected)
            << c.name << " (value " << c.value << ", format \"" << c.format << "\")";
    }
}

TEST(FormatNumbers, DecimalFieldRoundsInTwoStages) {
    const std::vector<Case> cases = {
        // 16 digits 16384.00005000000: the second stage sees a 5.
        {"fixed-point 0 of a polygon", "#####.####", 16384 + BIAS, "16384.0001"},
        {"fixed-point 16384.25", "#####.####", 16384.25 + BIAS, "16384.2501"},
        // Below 10000 the 16 digits reach one decimal further: 1000.000049999999.
        {"fixed-point 1000", "#####.####", 1000 + BIAS, " 1000.0000"},
        {"whole-unit 16384 (no bias)", "#####.####", 16384, "16384.0000"},
        {"exact quarter", "#####.####", 16384.25, "16384.2500"},
        {"half", "#####.####", 0.5, "    0.5000"},
        {"zero", "#####.####", 0, "    0.0000"},
        // 1000.00005 is stored as 1000.0000499999999874...: just below a half of
        // the last decimal, lifted onto it by the first stage.
        {"just below a half, lifted", "#####.####", 1000.00005, " 1000.0001"},
        // 12345.000049999 is 12345.00004999900011...: stays below the half.
        {"just below a half, kept", "#####.####", 12345.000049999, "12345.0000"},
        {"just above a half", "#####.####", 12345.00005, "12345.0001"},
        {"first cut digit alone decides", "#####.####", 2.00004999, "    2.0000"},
        {"north of the NDB example", "#####.####", 22871.0235, "22871.0235"},
        {"carry through all decimals", "#####.####", 9.99995, "   10.0000"},
        {"carry into a fifth digit that fits", "#####.####", 65535.99995, "65536.0000"},
        {"largest value that fits", "#####.####", 99999.9999, "99999.9999"},
        {"tiny value reaching the last decimal", "#####.####", 0.00005, "    0.0001"},
        {"tiny value below it", "#####.####", 0.0000499, "    0.0000"},
        {"denormal-range value", "#####.####", 1e-310, "    0.0000"},
        {"wider field", "######.####", 123456.5, "123456.5000"},
    };
    expectTable(cases);
}

TEST(FormatNumbers, NegativeValuesCarryTheSignInsideTheField) {
    const std::vector<Case> cases = {
        {"quarter", "#####.####", -12.25, "  -12.2500"},
        {"sign takes the first position", "#####.####", -9999.5, "-9999.5000"},
        {"below one", "#####.####", -0.5, "   -0.5000"},
        // A negative value keeps its sign even when it rounds to zero.
        {"rounds to zero", "#####.####", -0.00001, "   -0.0000"},
        {"negative zero is zero", "#####.####", -0.0, "    0.0000"},
        {"half-up away from zero", "#####.####", -1.00005, "   -1.0001"},
        {"whole field", "###", -5, " -5"},
        {"whole field, sign in first position", "###", -99, "-99"},
    };
    expectTable(cases);
}

TEST(FormatNumbers, WholeNumberFields) {
    const std::vector<Case> cases = {
        {"one digit", "###", 1, "  1"},
        {"full field", "###", 999, "999"},
        {"range", "####", 45, "  45"},
        {"zero", "####", 0, "   0"},
        // Exact: no cut to 16 digits in a field without decimals.
        {"2^60", "###", 1152921504606846976.0, "%1152921504606846976"},
        {"half rounds up", "###", 2.5, "  3"},
        {"below half rounds down", "###", 2.4999, "  2"},
        {"negative half rounds away from zero", "###", -2.5, " -3"},
        {"rounding into overflow", "###", 999.5, "%1000"},
    };
    expectTable(cases);
}

TEST(FormatNumbers, ValuesTooWideAreWrittenInFullWithPercent) {
    const std::vector<Case> cases = {
        {"range 12345", "####", 12345, "%12345"},
        {"range 65535", "####", 65535, "%65535"},
        {"number above 999", "###", 1000, "%1000"},
        {"sign does not fit", "###", -100, "%-100"},
        {"six whole digits", "#####.####", 123456.5, "%123456.5000"},
        {"rounding up into a sixth digit", "#####.####", 99999.99995, "%100000.0000"},
        {"negative, sign does not fit", "#####.####", -10000, "%-10000.0000"},
        {"negative with decimals", "#####.####", -12345.678, "%-12345.6780"},
        // The first stage applies: 2^60 keeps 16 significant digits.
        {"huge value with decimals", "#####.####", 1152921504606846976.0,
         "%1152921504606847000.0000"},
        {"1e20 is exact", "#####.####", 1e20, "%100000000000000000000.0000"},
    };
    expectTable(cases);
}

TEST(FormatNumbers, HugeWholeValueIsWrittenWithAllItsDigits) {
    const std::string text = report::formatNumbers("####", {1e300});
    ASSERT_EQ(text.size(), 302u);  // "%" and 301 digits
    EXPECT_EQ(text.substr(0, 42), "%10000000000000000525047602552044202487044");
}

TEST(FormatNumbers, NotANumberAndInfinityAreMarkedAsNotFitting) {
    EXPECT_EQ(report::formatNumbers("#####.####", {std::numeric_limits<double>::infinity()}),
              "%inf");
    EXPECT_EQ(report::formatNumbers("#####.####", {-std::numeric_limits<double>::infinity()}),
              "%-inf");
    EXPECT_EQ(report::formatNumbers("###", {std::nan("")}), "%nan");
}

TEST(FormatNumbers, ObjectLineFormat) {
    const char* format = "### ### #####.#### #####.####  #### ";
    // The third nav aid of the example: an NDB.
    EXPECT_EQ(report::formatNumbers(format, {1, 3, 22871.0235, 17002.5, 45}),
              "  1   3 22871.0235 17002.5000    45 ");
    EXPECT_EQ(report::formatNumbers(format, {9, 12, 16384 + BIAS, 1000 + BIAS, 0}),
              "  9  12 16384.0001  1000.0000     0 ");
    // A field that grows moves everything after it to the right; the literal
    // blanks, the trailing one included, stay.
    EXPECT_EQ(report::formatNumbers(format, {1, 1000, 0.5, -0.5, 12345}),
              "  1 %1000     0.5000    -0.5000  %12345 ");
}

TEST(FormatNumbers, OtherFormatsOfTheProgram) {
    EXPECT_EQ(report::formatNumbers("######.####", {-12.5}), "   -12.5000");
    EXPECT_EQ(report::formatNumbers("######.####", {1234567}), "%1234567.0000");
    EXPECT_EQ(report::formatNumbers("#####.#### #####.####", {16384 + BIAS, 0.25}),
              "16384.0001     0.2500");
}

TEST(FormatNumbers, ValuesAndFieldsOutOfStep) {
    // Output stops in front of a field without a value; the literal text before it stays.
    EXPECT_EQ(report::formatNumbers("### ###", {5}), "  5 ");
    EXPECT_EQ(report::formatNumbers("x ###", {}), "x ");
    // Extra values are not printed.
    EXPECT_EQ(report::formatNumbers("###", {1, 2}), "  1");
    // Text without fields is copied, a point not followed by '#' included.
    EXPECT_EQ(report::formatNumbers("total: ##.", {7}), "total:  7.");
    EXPECT_EQ(report::formatNumbers(".##", {0.25}), "%0.25");
}

TEST(FormatNumbers, CoordinateTextAndTrimmed) {
    // The north and east fields of the object line, and the same without their blanks.
    struct CoordinateCase {
        double value;
        const char* text;
        const char* trimmed;
    };
    const CoordinateCase cases[] = {
        {16384 + BIAS, "16384.0001", "16384.0001"},
        {0.25, "    0.2500", "0.2500"},
        {-3, "   -3.0000", "-3.0000"},
        {123456, "%123456.0000", "%123456.0000"},
    };
    for (const CoordinateCase& c : cases) {
        EXPECT_EQ(report::coordinateText(c.value), c.text) << c.value;
        EXPECT_EQ(report::trimmed(report::coordinateText(c.value)), c.trimmed) << c.value;
    }
    EXPECT_EQ(report::trimmed(""), "");
    EXPECT_EQ(report::trimmed("   "), "");
    EXPECT_EQ(report::trimmed(" a b  "), "a b");
    EXPECT_EQ(report::trimmed("\ta "), "\ta");  // blanks only, not other white space
}

}  // namespace
