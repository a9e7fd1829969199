// The object line, the kind title and the tab stop, on the screen and in a text file.
#include "report/object_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/screen.h"
#include "platform/text_file.h"
#include "report/report_file.h"
#include "report/table_fixture.h"
#include "scenery/layout.h"
#include "support/fixtures.h"

namespace {

using report_testing::addObject;
using report_testing::BIAS;

// Nav aids, a polygon, a runway, a mountain and buildings; rivers, roads, lines
// and gates are empty.
void fillMixedTable(scenery::ObjectTable& table) {
    // BIAS lies a hair below 0.00005, because a float cannot hold that value exactly. The expected
    // texts further down show it tipping the fourth decimal at 16384, which prints as 16384.0001,
    // but not at 1000, which prints as 1000.0000.
    addObject(table,
              {.kind = 1, .north = 16384 + BIAS, .east = 1000 + BIAS, .range = 45, .code = 5});
    addObject(table, {.kind = 1, .north = 16384, .east = 16385, .code = 37, .subcode = 250});
    addObject(table, {.kind = 1, .north = 22871.0235, .east = 17002.5, .range = 45, .code = 5});
    // Two edge cases in one object: the east coordinate rounds up to 65536.0000, which still fits
    // its ten columns, and a range of five digits overflows its field.
    addObject(table, {.kind = 2, .north = 0.5, .east = 65535.99995, .range = 12345});
    // Angle bytes 0x4000: a quarter turn, 90 degrees.
    addObject(
        table,
        {.kind = 6, .north = 17000 + BIAS, .east = 17000 + BIAS, .range = 8, .subcode = 0x40});
    addObject(table, {.kind = 7, .range = 3});
    addObject(table,
              {.kind = 9, .north = 16384.5 + BIAS, .east = 16390 + BIAS, .range = 10, .code = 4});
    // Code 50 is one past the last building code that has a name, so this object is described as
    // Unknown.
    addObject(table, {.kind = 9, .north = 16384 + BIAS, .east = 16384 + BIAS, .code = 50});
    addObject(table,
              {.kind = 9, .north = 16384 + BIAS, .east = 16384 + BIAS, .range = 12345, .code = 5});
}

// Indexes 4, 5 and 6 are each the first of their kind and so have number 1. Kind 9 starts at index
// 7, which makes index 9 its number 3.
TEST(ObjectLine, NumberInKindRestartsWithEveryKind) {
    scenery::ObjectTable table;
    fillMixedTable(table);
    // Table indexes start at 1, so element 0 is a filler that the loop below never compares.
    const std::vector<int> expected = {0, 1, 2, 3, 1, 1, 1, 1, 2, 3};
    for (int i = 1; i <= table.objectCount; ++i)
        EXPECT_EQ(table.numberInKind(i), expected[static_cast<std::size_t>(i)]) << "index " << i;
}

TEST(ObjectLine, LinesOfATable) {
    scenery::ObjectTable table;
    fillMixedTable(table);
    struct Case {
        int index;
        std::string fields;
        std::string description;
    };
    // The fields take 36 characters when each number fits. Range has four columns after two
    // blanks, so 12345 is printed in full behind a percent sign, six characters instead of four,
    // and the fields grow to 38. A polygon and a mountain have no description, so their line ends
    // with the blank after the range.
    const std::vector<Case> cases = {
        {1, "  1   1 16384.0001  1000.0000    45 ", "     NDB"},
        {2, "  1   2 16384.0000 16385.0000     0 ", "     Outer Marker"},
        {3, "  1   3 22871.0235 17002.5000    45 ", "     NDB"},
        {4, "  2   1     0.5000 65536.0000  %12345 ", ""},
        {5, "  6   1 17000.0001 17000.0001     8 ", "     Relative heading 090 [ 09/27 ?]"},
        {6, "  7   1     0.0000     0.0000     3 ", ""},
        {7, "  9   1 16384.5001 16390.0001    10 ", "     Rectangular Building Peaked Roof"},
        {8, "  9   2 16384.0001 16384.0001     0 ", "     Unknown"},
        {9, "  9   3 16384.0001 16384.0001  %12345 ", "     Rectangular Building Peaked Roof"},
    };
    for (const Case& c : cases) {
        // The callers work out the number in the kind and pass it in, as the line functions take
        // it as an argument of its own.
        const int n = table.numberInKind(c.index);
        EXPECT_EQ(report::objectFields(table, c.index, n), c.fields) << "index " << c.index;
        EXPECT_EQ(report::objectLine(table, c.index, n), c.fields + c.description)
            << "index " << c.index;
    }
}

TEST(ObjectLine, TheNdbExampleHas44Characters) {
    scenery::ObjectTable table;
    fillMixedTable(table);
    // Index and number are both 3 here because nav aids come first in the table and the third
    // object is still one of them.
    const std::string line = report::objectLine(table, 3, 3);
    EXPECT_EQ(line, "  1   3 22871.0235 17002.5000    45      NDB");
    EXPECT_EQ(line.size(), 44u);  // 36 of numbers and "     NDB"
}

TEST(ObjectLine, TheNumberGivenIsPrintedNotTheIndex) {
    scenery::ObjectTable table;
    fillMixedTable(table);
    EXPECT_EQ(report::objectFields(table, 1, 7), "  1   7 16384.0001  1000.0000    45 ");
    // The number has three columns. 1000 does not fit, so it appears as %1000, one character more
    // than the field, and the rest of the line moves one column to the right.
    EXPECT_EQ(report::objectFields(table, 1, 1000), "  1 %1000 16384.0001  1000.0000    45 ");
}

TEST(ObjectLine, HeaderIsAlignedWithTheFields) {
    // find counts from 0. Adding the length of the word therefore gives the column of its last
    // letter counted from 1, and adding 1 gives the column of its first letter. The search for
    // "type" passes over the "typ" at the start, since a blank follows that.
    const std::string header(report::LIST_HEADER);
    EXPECT_EQ(header.find("north") + 5, 18u);  // ends in column 18
    EXPECT_EQ(header.find("east") + 4, 29u);   // column 29
    EXPECT_EQ(header.find("range") + 5, 35u);  // column 35
    EXPECT_EQ(header.find("type") + 1, 37u);   // starts in column 37
    // The format is as long as the fields it prints when nothing overflows, so the description
    // starts in column 37, below "type".
    EXPECT_EQ(report::OBJECT_LINE_FORMAT.size(), 36u);
}

struct TitleCase {
    int kind;
    int count;
    std::string text;
};

// The name is padded so that "total:" starts in column 15 for each kind. The count is not padded:
// 1024 just makes the title longer, and one blank follows it.
const std::vector<TitleCase> titleCases = {
    {1, 12, " 1  nav.aid   total: 12 "},     {2, 1, " 2  polygon   total: 1 "},
    {3, 0, " 3  river     total: 0 "},       {4, 5, " 4  road      total: 5 "},
    {5, 0, " 5  line      total: 0 "},       {6, 2, " 6  runway    total: 2 "},
    {7, 1024, " 7  mountain  total: 1024 "}, {8, 0, " 8  gate      total: 0 "},
    {9, 0, " 9  building  total: 0 "},
};

TEST(KindTitle, OnTheScreen) {
    for (const TitleCase& c : titleCases) {
        console::Screen screen;
        scenery::ObjectTable table;
        // The title takes its total from kindCount, so the count can be set without adding
        // objects.
        table.kindCount[static_cast<std::size_t>(c.kind)] = c.count;
        screen.locate(5, 1);
        report::kindTitle(screen, table, c.kind);
        std::string row = c.text;
        // rowText is compared as a whole screen row, so the expected title has to be filled up
        // with blanks to the full width.
        row.resize(console::SCREEN_COLUMNS, ' ');
        EXPECT_EQ(screen.rowText(5), row) << "kind " << c.kind;
        EXPECT_EQ(screen.cursorRow(), 6);
        EXPECT_EQ(screen.cursorColumn(), 1);
    }
}

TEST(KindTitle, IntoAFile) {
    testing_support::TempDir dir;
    platform::TextFile file;
    std::string error;
    ASSERT_TRUE(file.open(dir.file("T.REP"), error)) << error;
    std::string expected;
    for (const TitleCase& c : titleCases) {
        scenery::ObjectTable table;
        table.kindCount[static_cast<std::size_t>(c.kind)] = c.count;
        report::kindTitle(file, table, c.kind);
        // Back in column 1, the title has ended its own line, so the next one starts on a fresh
        // line without help from the caller.
        EXPECT_EQ(file.column(), 1);
        expected += c.text + "\r\n";
    }
    file.close();
    EXPECT_EQ(testing_support::readText(dir.file("T.REP")), expected);
}

TEST(TabTo, InAFile) {
    testing_support::TempDir dir;
    platform::TextFile file;
    std::string error;
    ASSERT_TRUE(file.open(dir.file("T.REP"), error)) << error;
    // Three letters leave the column at 4, so the tab to 10 writes six blanks. The "x" then moves
    // it to 11, which is why the later tab to 5 has to start a new line.
    file.write("abc");
    report::tabTo(file, 10);  // blanks in columns 4 to 9
    EXPECT_EQ(file.column(), 10);
    report::tabTo(file, 10);  // already there: nothing
    file.write("x");
    report::tabTo(file, 5);  // past it: line end, then columns 1 to 4
    EXPECT_EQ(file.column(), 5);
    file.write("y");
    report::tabTo(file, 1);  // past column 1: only the line end
    EXPECT_EQ(file.column(), 1);
    // In column 1 already, this must write nothing. A line end here would show up as an empty line
    // before "z" in the text compared below.
    report::tabTo(file, 1);
    file.write("z");
    file.endLine();
    file.close();
    EXPECT_EQ(testing_support::readText(dir.file("T.REP")), "abc      x\r\n    y\r\nz\r\n");
}

TEST(TabTo, OnTheScreenInTheColoursInForce) {
    // Rows filled with X make each cell that a tab blanks visible, and show which cells it left
    // alone.
    console::Screen screen;
    for (int row = 1; row <= 24; ++row) {
        screen.locate(row, 1);
        screen.print(std::string(79, 'X'));
    }
    screen.locate(3, 4);
    screen.setColours(console::BLACK, console::WHITE);
    screen.tabTo(10);
    EXPECT_EQ(screen.cursorRow(), 3);
    EXPECT_EQ(screen.cursorColumn(), 10);
    EXPECT_EQ(screen.rowText(3).substr(0, 11), "XXX      XX");
    // The blanks are printed in the colours set just before, so columns 4 to 9 turn black on
    // white. Column 10 is the target and is not written: it keeps its X and its old background.
    for (int col = 4; col <= 9; ++col) {
        EXPECT_EQ(screen.cellAt(3, col).fg, console::BLACK) << col;
        EXPECT_EQ(screen.cellAt(3, col).bg, console::WHITE) << col;
    }
    EXPECT_EQ(screen.cellAt(3, 10).bg, console::BLACK);

    screen.tabTo(10);  // already there
    EXPECT_EQ(screen.rowText(3).substr(0, 11), "XXX      XX");

    screen.setColours(console::WHITE, console::BLACK);
    screen.locate(7, 20);
    screen.tabTo(5);  // past it: next row, columns 1 to 4
    EXPECT_EQ(screen.cursorRow(), 8);
    EXPECT_EQ(screen.cursorColumn(), 5);
    // Moving on to the next row leaves the rest of row 7 as it was, so the X from column 20
    // onwards must still be there.
    EXPECT_EQ(screen.rowText(7).substr(0, 25), std::string(25, 'X'));
    EXPECT_EQ(screen.rowText(8).substr(0, 6), "    XX");
}

}  // namespace
