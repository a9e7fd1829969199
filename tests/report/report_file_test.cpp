// The report of all objects, byte for byte, and the hexadecimal file position.
#include "report/report_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report/object_line.h"
#include "report/object_report.h"
#include "report/table_fixture.h"
#include "sc1_builder.h"
#include "scenery/field_access.h"
#include "scenery/number_text.h"
#include "scenery/object_table.h"
#include "scenery/scenery.h"
#include "support/fixtures.h"

namespace {

using report_testing::addObject;
using report_testing::BIAS;

// n must not be negative: the cast would turn it into a huge size and the string could not be
// built.
std::string blanks(int n) {
    return std::string(static_cast<std::size_t>(n), ' ');
}

// Lines joined with CR LF after each.
std::string lines(const std::vector<std::string>& text) {
    // The last line gets its CR LF too, and an empty list gives an empty string.
    std::string out;
    for (const std::string& line : text) out += line + "\r\n";
    return out;
}

// Opens a report file in a fresh folder for the test and closes it again; the
// test fills its own object table.
class ReportFileTest : public ::testing::Test {
  protected:
    // A failed ASSERT in SetUp makes GoogleTest skip the test body, so no test writes to a file
    // that did not open.
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(reportFile.open(dir.file("ABC.REP"), error)) << error;
    }
    // This also runs after written() has closed the file, so close is called a second time in
    // those tests and has to accept that.
    void TearDown() override { reportFile.close(); }
    // Closes the report before reading it back, so a test must call this after its last write.
    std::string written() {
        reportFile.close();
        return testing_support::readText(dir.file("ABC.REP"));
    }
    // Members are destroyed in reverse order, so with the folder declared first the file object is
    // gone before the folder is.
    testing_support::TempDir dir;
    platform::TextFile reportFile;
    scenery::ObjectTable table;
};

// Separator and header are spelled out here instead of being taken from the report code, so a
// change to either text there makes these tests fail.
const std::string SEPARATOR = "--==##==--";
const std::string HEADER = "typ num      north       east range type";

TEST_F(ReportFileTest, EveryKindOfAFixtureScenery) {
    // The objects are added in kind order with positions of their own, so each line of the
    // expected text can be traced back to one object by its last field.
    addObject(table, {.kind = 1,
                      .north = 16384 + BIAS,
                      .east = 1000 + BIAS,
                      .range = 45,
                      .code = 5,
                      .position = 0x001A});
    // The marker beacon is stored without BIAS, so its coordinates end in .0000 where a biased
    // 16384 ends in .0001.
    addObject(
        table,
        {.kind = 1, .north = 16384, .east = 16385, .code = 37, .subcode = 250, .position = 0x0040});
    addObject(table, {.kind = 1,
                      .north = 22871.0235,
                      .east = 17002.5,
                      .range = 45,
                      .code = 5,
                      .position = 0x0A3C});
    addObject(table,
              {.kind = 2, .north = 0.5, .east = 65535.99995, .range = 12345, .position = 0x0100});
    // Kind 3 (river) has no objects.
    addObject(table,
              {.kind = 4, .north = 16400 + BIAS, .east = 16000.5 + BIAS, .position = 0x0200});
    addObject(table,
              {.kind = 5, .north = 123.4567, .east = 65535 + BIAS, .range = 1, .position = 0x0280});
    addObject(table, {.kind = 6,
                      .north = 17000 + BIAS,
                      .east = 17000 + BIAS,
                      .range = 8,
                      .subcode = 0x40,
                      .position = 0x0300});
    // The coordinates are left at zero and print as 0.0000.
    addObject(table, {.kind = 7, .range = 3, .position = 0x0400});
    addObject(table, {.kind = 8, .north = 16384 + BIAS, .east = 16384 + BIAS, .position = 0x0500});
    addObject(table, {.kind = 9,
                      .north = 16384.5 + BIAS,
                      .east = 16390 + BIAS,
                      .range = 10,
                      .code = 4,
                      .position = 0x0600});
    // Code 29 gives the name with index (29 - 2) / 2 = 13 in the building list, another one of 32
    // characters. 0xFFFF is the largest position that fits in four hexadecimal digits.
    addObject(
        table,
        {.kind = 9, .north = 16384 + BIAS, .east = 16384 + BIAS, .code = 29, .position = 0xFFFF});
    addObject(table, {.kind = 9,
                      .north = 16384 + BIAS,
                      .east = 16384 + BIAS,
                      .range = 12345,
                      .code = 5,
                      .position = 0x0700});

    report::printObjectReport(reportFile, table);

    // Each kind gives a separator, a title and a header, then its objects; kind 3 shows that the
    // first three come even without objects. The blanks fill a line up to column 73: an NDB line
    // has 44 characters and needs 29, a line without description has 36 and needs 37, and the
    // polygon's overflowing range makes 38, leaving 35. The runway line has 72 and needs just one.
    const std::string expected = lines({
        SEPARATOR,
        " 1  nav.aid   total: 3 ",
        HEADER,
        "  1   1 16384.0001  1000.0000    45      NDB" + blanks(29) + "001A  ",
        "  1   2 16384.0000 16385.0000     0      Outer Marker" + blanks(20) + "0040  ",
        "  1   3 22871.0235 17002.5000    45      NDB" + blanks(29) + "0A3C  ",
        SEPARATOR,
        " 2  polygon   total: 1 ",
        HEADER,
        "  2   1     0.5000 65536.0000  %12345 " + blanks(35) + "0100  ",
        SEPARATOR,
        " 3  river     total: 0 ",
        HEADER,
        SEPARATOR,
        " 4  road      total: 1 ",
        HEADER,
        "  4   1 16400.0001 16000.5001     0 " + blanks(37) + "0200  ",
        SEPARATOR,
        " 5  line      total: 1 ",
        HEADER,
        "  5   1   123.4567 65535.0001     1 " + blanks(37) + "0280  ",
        SEPARATOR,
        " 6  runway    total: 1 ",
        HEADER,
        "  6   1 17000.0001 17000.0001     8      Relative heading 090 [ 09/27 ?] 0300  ",
        SEPARATOR,
        " 7  mountain  total: 1 ",
        HEADER,
        "  7   1     0.0000     0.0000     3 " + blanks(37) + "0400  ",
        SEPARATOR,
        " 8  gate      total: 1 ",
        HEADER,
        "  8   1 16384.0001 16384.0001     0 " + blanks(37) + "0500  ",
        SEPARATOR,
        " 9  building  total: 3 ",
        HEADER,
        // 73 characters of object line: the position follows without a blank.
        "  9   1 16384.5001 16390.0001    10      Rectangular Building Peaked Roof0600  ",
        "  9   2 16384.0001 16384.0001     0      Multi-sided Building Peaked Roof"
        "FFFF  ",
        // The grown range field pushes the line past column 73: the position goes
        // to column 74 of the next line.
        "  9   3 16384.0001 16384.0001  %12345      Rectangular Building Peaked Roof",
        blanks(73) + "0700  ",
    });
    const std::string text = written();
    EXPECT_EQ(text, expected);
}

// The same rules from a scenery file on disk: the table is built from the
// records, so fixed-point coordinates carry their bias and a marker beacon's
// whole units do not.
TEST_F(ReportFileTest, ReportOfASceneryFileBuiltFromRecords) {
    // The builder lays the records out by kind, and the position printed for each object is the
    // offset of its record in the file.
    sc1::Builder b;
    b.navAid(5, 0, 22871.25, 17002.5).range(45);
    b.navAid(37, 250, 16384, 16385);
    // The polygon's north prints as 1000.5000 and its east as 16384.0001: as in the hand-filled
    // table, the bias shows at the larger value but not near 1000.
    b.add(2).at(1000.5, 16384).range(12345);
    b.add(4).at(20000, 20000);
    b.add(5).at(20000, 20000);
    b.runway(17000, 17000, 16384);  // a quarter turn: 90 degrees
    b.add(7).range(3);
    b.add(8).at(16384, 16384);
    b.building(4, 16384.5, 16390).range(10);
    // 28 and 29 share one name, so this building reads the same as the one with code 29 in the
    // test above.
    b.building(28, 16384.5, 16390).range(12345);
    // Records of 20, 24, 54, 12 and 31 bytes after the 26-byte header, each
    // section ended by one byte.
    ASSERT_EQ(b.positions(1), (std::vector<std::int32_t>{26, 46}));
    // Kind 1 ends at 26 + 2 * 20 = 66, where its end byte stands, so the polygon starts at 67,
    // which is 0043 in the report. The empty river section still takes its one byte: the polygon's
    // record ends at 91, two end bytes follow, and the road starts at 93, or 005D. Going on in
    // this way puts the first building at 236, or 00EC, and the second 31 bytes later at 267, or
    // 010B.
    ASSERT_EQ(b.positions(9), (std::vector<std::int32_t>{236, 267}));
    scenery::Scenery sc;
    testing_support::openScenery(sc, "ABC.SC1", b.build());
    ASSERT_EQ(scenery::buildObjectTable(sc), scenery::BuildResult::complete);
    // The scenery file is closed before the report is written, so the report has to come from the
    // table alone.
    sc.file.close();

    // The second building's line has 75 characters because its range overflows. That is past
    // column 74, so its position again lands on a line of its own.
    report::printObjectReport(reportFile, sc.table);
    const std::string expected = lines({
        SEPARATOR,
        " 1  nav.aid   total: 2 ",
        HEADER,
        "  1   1 22871.2501 17002.5001    45      NDB" + blanks(29) + "001A  ",
        "  1   2 16384.0000 16385.0000     0      Outer Marker" + blanks(20) + "002E  ",
        SEPARATOR,
        " 2  polygon   total: 1 ",
        HEADER,
        "  2   1  1000.5000 16384.0001  %12345 " + blanks(35) + "0043  ",
        SEPARATOR,
        " 3  river     total: 0 ",
        HEADER,
        SEPARATOR,
        " 4  road      total: 1 ",
        HEADER,
        "  4   1 20000.0001 20000.0001     0 " + blanks(37) + "005D  ",
        SEPARATOR,
        " 5  line      total: 1 ",
        HEADER,
        "  5   1 20000.0001 20000.0001     0 " + blanks(37) + "0076  ",
        SEPARATOR,
        " 6  runway    total: 1 ",
        HEADER,
        "  6   1 17000.0001 17000.0001     0      Relative heading 090 [ 09/27 ?] 008F  ",
        SEPARATOR,
        " 7  mountain  total: 1 ",
        HEADER,
        "  7   1     0.0000     0.0000     3 " + blanks(37) + "00C6  ",
        SEPARATOR,
        " 8  gate      total: 1 ",
        HEADER,
        "  8   1 16384.0001 16384.0001     0 " + blanks(37) + "00D3  ",
        SEPARATOR,
        " 9  building  total: 2 ",
        HEADER,
        "  9   1 16384.5001 16390.0001    10      Rectangular Building Peaked Roof00EC  ",
        "  9   2 16384.5001 16390.0001  %12345      Multi-sided Building Peaked Roof",
        blanks(73) + "010B  ",
    });
    EXPECT_EQ(written(), expected);
}

TEST_F(ReportFileTest, TheNdbReportLinePutsItsPositionInColumn74) {
    addObject(table, {.kind = 1,
                      .north = 22871.0235,
                      .east = 17002.5,
                      .range = 45,
                      .code = 5,
                      .position = 0x0A3C});
    report::printObjectReport(reportFile, table);
    const std::string text = written();
    const std::string line =
        "  1   1 22871.0235 17002.5000    45      NDB" + blanks(29) + "0A3C  \r\n";
    // The line is searched for in the whole report, since the blocks of the other kinds follow it.
    // The length check below adds up to 73 columns before the position, four digits and two
    // blanks, plus CR LF.
    const auto at = text.find(line);
    ASSERT_NE(at, std::string::npos) << text;
    EXPECT_EQ(line.size(), 79u + 2u);
    EXPECT_EQ(line.find("0A3C") + 1, 74u);
}

TEST_F(ReportFileTest, AnEmptyTableStillGivesNineBlocksOfThreeLines) {
    report::printObjectReport(reportFile, table);
    std::vector<std::string> expected;
    // The empty first entry lets the kind number serve as the index.
    const char* names[] = {"",     "nav.aid", "polygon",  "river", "road",
                           "line", "runway",  "mountain", "gate",  "building"};
    for (int k = 1; k <= 9; ++k) {
        std::string title =
            std::string(" ").append(std::to_string(k)).append("  ").append(names[k]);
        // Pads the title to 14 characters. The longest, " 7  mountain", has 12, so the count
        // passed to blanks stays positive.
        title += blanks(14 - static_cast<int>(title.size())) + "total: 0 ";
        expected.insert(expected.end(), {SEPARATOR, title, HEADER});
    }
    EXPECT_EQ(written(), lines(expected));
}

TEST_F(ReportFileTest, TheReportFollowsTextAlreadyOnTheLineAndEndsItsLastLine) {
    // A report asked for twice is written twice; the column counter is back at 1
    // after each.
    addObject(table, {.kind = 7, .range = 0, .position = 0x1234});
    // One mountain is enough: its line must turn up once in each of the two reports.
    report::printObjectReport(reportFile, table);
    EXPECT_EQ(reportFile.column(), 1);
    report::printObjectReport(reportFile, table);
    const std::string text = written();
    const std::string mountain = "  7   1     0.0000     0.0000     0 " + blanks(37) + "1234  \r\n";
    const auto first = text.find(mountain);
    ASSERT_NE(first, std::string::npos);
    // Searching from one character past the first match finds the second report's copy instead of
    // the same one again.
    EXPECT_NE(text.find(mountain, first + 1), std::string::npos);
    // An empty block is a separator of 10, a title of 23 and a header of 40 characters, each with
    // two for the line end: 79 bytes. Nine blocks make 711, the mountain line adds 79 + 2, and two
    // reports give 2 * 792 = 1584 bytes. Anything extra between the reports would change the size.
    EXPECT_EQ(text.size(), 2u * (9 * (10 + 2 + 23 + 2 + 40 + 2) + 79 + 2));
}

TEST_F(ReportFileTest, PositionsAreWrittenAsPrintHexPositionWritesThem) {
    // The values run from zero over a single hexadecimal digit to the four-digit limit and beyond
    // it: 0x12345 needs five digits and must not be cut.
    const std::vector<std::int32_t> positions = {0, 10, 0x0A3C, 0xFFFF, 0x12345};
    for (std::int32_t p : positions) addObject(table, {.kind = 7, .position = p});
    report::printObjectReport(reportFile, table);
    const std::string text = written();

    // The same positions are printed directly, one to a line, to give the text that the ends of
    // the report lines are compared with.
    platform::TextFile reference;
    std::string error;
    ASSERT_TRUE(reference.open(dir.file("HEX.TXT"), error)) << error;
    for (std::int32_t p : positions) {
        report::printHexPosition(reference, p);
        reference.endLine();
    }
    reference.close();
    const std::string hex = testing_support::readText(dir.file("HEX.TXT"));

    std::string tails;
    const std::string line = "  7   1     0.0000     0.0000     0 ";
    // The pattern is the kind followed by three blanks, so it finds objects whose number has one
    // digit. With ten or more mountains the later lines would be missed. The title has its 7 in
    // column 2 and does not match.
    for (std::size_t at = text.find("  7   "); at != std::string::npos;
         at = text.find("  7   ", at + 1)) {
        const std::size_t end = text.find("\r\n", at);
        // at is the start of the line counted from 0, so at + 73 is column 74, where the position
        // starts. Taking the rest up to the line end keeps the two blanks and a fifth digit if
        // there is one.
        tails += text.substr(at + 73, end - at - 73) + "\r\n";
    }
    EXPECT_EQ(tails, hex);
    // Both texts above would still agree if they were wrong in the same way, so two positions are
    // also checked against fixed text.
    EXPECT_NE(text.find(line + blanks(37) + "0000  \r\n"), std::string::npos);
    EXPECT_NE(text.find(blanks(37) + "FFFF  \r\n"), std::string::npos);
}

// 70000 is 0x11170: a position above 65535 is written with all five digits, and the two blanks
// still follow.
TEST(PrintHexPositionTest, FourDigitsAndTwoBlanksWithTheLineLeftOpen) {
    struct Case {
        int position;
        const char* text;
    } cases[] = {
        {0, "0000  "},  {65535, "FFFF  "}, {4660, "1234  "},
        {10, "000A  "}, {256, "0100  "},   {70000, "11170  "},
    };
    for (const Case& c : cases) {
        testing_support::TempDir dir;
        platform::TextFile report;
        std::string error;
        ASSERT_TRUE(report.open("T.REP", error)) << error;
        // The position is printed in the middle of a line. After "x" the column is 2, so it must
        // end at 2 plus the length of the text: 8 for four digits, 9 for 70000.
        report.write("x");
        report::printHexPosition(report, c.position);
        EXPECT_EQ(report.column(), 2 + static_cast<int>(std::string(c.text).size()));
        // "next" must come directly after the two blanks, which proves that no line end was
        // written.
        report.write("next");
        report.close();
        EXPECT_EQ(testing_support::readText("T.REP"), std::string("x") + c.text + "next")
            << c.position;
    }
}

}  // namespace
