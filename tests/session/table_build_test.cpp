// The table build as the session shows it: the progress line on row 6, and the
// end of the program when the file holds more objects than the table.
#include "session/table_build.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "console/screen.h"
#include "platform/program_end.h"
#include "sc1_builder.h"
#include "scenery/object_table.h"
#include "scenery/scenery.h"
#include "support/fixtures.h"
#include "support/hand_laid.h"

namespace {

using testing_support::HandLaid;
using testing_support::openScenery;
using testing_support::readBytes;
using testing_support::TempDir;

std::string progressLine(int kind, int position) {
    std::string line = std::string(" ").append(std::to_string(kind)).append(" ");
    line.resize(8, ' ');  // the position starts in column 9
    return line + " " + std::to_string(position) + " ";
}

std::string rowStart(const console::Screen& screen, int row, std::size_t length) {
    return screen.rowText(row).substr(0, length);
}

TEST(TableBuildProgressTest, AFileWithNineEmptySectionsWritesNoProgressLine) {
    console::Screen screen;
    TempDir dir;
    scenery::Scenery sc;
    openScenery(sc, "T.SC1", sc1::Builder().build());
    session::buildTable(screen, sc);
    EXPECT_EQ(sc.table.objectCount, 0);
    EXPECT_EQ(screen.rowText(6), std::string(80, ' '));
    EXPECT_EQ(screen.cursorRow(), 6);
    EXPECT_EQ(screen.cursorColumn(), 1);
}

TEST(TableBuildProgressTest, ASingleRecordWritesNoProgressLine) {
    console::Screen screen;
    TempDir dir;
    scenery::Scenery sc;
    sc1::Builder builder;
    builder.building(30, 20000, 21000);
    openScenery(sc, "T.SC1", builder.build());
    session::buildTable(screen, sc);
    EXPECT_EQ(sc.table.objectCount, 1);
    EXPECT_EQ(screen.rowText(6), std::string(80, ' '));
}

TEST(TableBuildProgressTest, TheLastLineIsTheLastChainsAtThePositionThatEndedIt) {
    console::Screen screen;
    TempDir dir;
    scenery::Scenery sc;
    HandLaid file(300);
    file.record(100, 20);
    file.record(120, 30);
    file.record(150, 25);
    file.bytes[175] = 'x';
    file.start(2, 100);
    file.bytes[90] = '<';
    file.start(1, 90);   // not a marker: no nav aids
    file.start(3, 120);  // a section may start in the middle of another's chain
    for (int k = 4; k <= 9; ++k) file.start(k, 175);
    openScenery(sc, "T.SC1", file.bytes);
    session::buildTable(screen, sc);
    EXPECT_EQ(sc.table.objectCount, 5);
    // The last line written is kind 3's, at the position that ended its chain.
    EXPECT_EQ(rowStart(screen, 6, 14), progressLine(3, 175) + " ");
    EXPECT_EQ(screen.cursorRow(), 6);
    EXPECT_EQ(screen.cursorColumn(), 1);
}

TEST(TableBuildProgressTest, ALongerEarlierLineLeavesItsTailAsPrintingEveryLineWould) {
    // Kind 2's chain lies past position 10000, kind 3's near the start: kind 3's
    // shorter lines are printed over the end of kind 2's longer ones.
    HandLaid file(10100);
    file.record(10000, 20);
    file.record(10020, 30);
    file.bytes[10050] = 'x';
    file.start(2, 10000);
    file.bytes[90] = '<';
    file.start(1, 90);
    file.record(120, 30);
    file.record(150, 25);
    file.bytes[175] = 'x';
    file.start(3, 120);
    for (int k = 4; k <= 9; ++k) file.start(k, 175);

    // Every progress line the build reports, printed one over the other from column 1.
    std::string expected(80, ' ');
    {
        TempDir dir;
        scenery::Scenery sc;
        openScenery(sc, "T.SC1", file.bytes);
        scenery::buildObjectTable(sc, [&expected](int kind, std::int32_t position) {
            const std::string line = progressLine(kind, position);
            expected.replace(0, line.size(), line);
        });
    }
    ASSERT_NE(expected.substr(13, 2), "  ") << "the fixture must leave a tail: " << expected;

    console::Screen screen;
    TempDir dir;
    scenery::Scenery sc;
    openScenery(sc, "T.SC1", file.bytes);
    session::buildTable(screen, sc);
    EXPECT_EQ(screen.rowText(6), expected);
    EXPECT_EQ(screen.cursorRow(), 6);
    EXPECT_EQ(screen.cursorColumn(), 1);
}

TEST(TableBuildProgressTest, ProgressLineShowsKindAndThePositionAboutToBeExamined) {
    console::Screen screen;
    TempDir dir;
    scenery::Scenery sc;
    sc1::Builder builder;
    for (int i = 0; i < 3; ++i) builder.add(4);
    builder.add(8);  // a single gate writes no line
    openScenery(sc, "T.SC1", builder.build());
    session::buildTable(screen, sc);
    const std::int32_t end = builder.positions(4).back() + sc1::defaultRecordLength(4);
    EXPECT_EQ(rowStart(screen, 6, 20), (progressLine(4, end) + std::string(20, ' ')).substr(0, 20));
    EXPECT_EQ(screen.cellAt(6, 1).fg, console::WHITE);
    EXPECT_EQ(screen.cellAt(6, 1).bg, console::BLACK);
}

bool screenShows(const console::Screen& screen, const std::string& text) {
    for (int row = 1; row <= console::SCREEN_ROWS; ++row)
        if (screen.rowText(row).find(text) != std::string::npos) return true;
    return false;
}

const std::string CAPACITY = "Implementation restriction: max 1024 items";

// Builds the table, expecting the capacity message to end the program; the
// scenery file must not have been written.
void expectCapacityEnd(console::Screen& screen, const std::vector<std::uint8_t>& file) {
    scenery::Scenery sc;
    openScenery(sc, "T.SC1", file);
    try {
        session::buildTable(screen, sc);
        ADD_FAILURE() << "the build should have ended the program";
    } catch (const platform::ProgramEnd& end) {
        EXPECT_NE(end.status, 0);
        // The message also outlives the screen, on stderr.
        EXPECT_EQ(end.message, CAPACITY);
    }
    EXPECT_TRUE(screenShows(screen, CAPACITY)) << screen.dump();
    EXPECT_LE(sc.table.objectCount, scenery::MAX_ITEMS);
    EXPECT_EQ(readBytes("T.SC1"), file);
}

TEST(TableBuildCapacityTest, ExactlyMaxItemsObjectsShowNoMessage) {
    console::Screen screen;
    TempDir dir;
    scenery::Scenery sc;
    sc1::Builder b;
    for (int i = 0; i < 1000; ++i) b.add(2);
    for (int i = 0; i < 24; ++i) b.add(9);
    openScenery(sc, "T.SC1", b.build());
    session::buildTable(screen, sc);
    EXPECT_EQ(sc.table.objectCount, 1024);
    EXPECT_FALSE(screenShows(screen, "Implementation restriction"));
}

TEST(TableBuildCapacityTest, TheObjectAfterMaxItemsEndsTheProgram) {
    struct Case {
        const char* name;
        int counts[10];
    } cases[] = {
        {"within a chain", {0, 0, 1025, 0, 0, 0, 0, 0, 0, 0}},
        {"first of a section", {0, 0, 1000, 0, 0, 0, 0, 0, 0, 25}},
        {"spread over every kind", {0, 114, 114, 114, 114, 114, 114, 114, 114, 113}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        console::Screen screen;
        TempDir dir;
        sc1::Builder b;
        for (int k = 1; k <= 9; ++k)
            for (int i = 0; i < c.counts[k]; ++i) b.add(k);
        expectCapacityEnd(screen, b.build());
        // The message follows the progress line on row 6, where the cursor stands.
        EXPECT_NE(screen.rowText(6).find(CAPACITY + " "), std::string::npos) << screen.dump();
        EXPECT_EQ(screen.cursorRow(), 7);
    }
}

TEST(TableBuildCapacityTest, ChainsThatRevisitRecordsEndTheProgram) {
    struct Case {
        const char* name;
        int kind;
        int secondLength;  // the length of the record at 120
    } cases[] = {
        {"a zero length stays on its record", 4, 0},
        {"a negative length leads back to an earlier record", 1, -20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        console::Screen screen;
        TempDir dir;
        HandLaid file(200);
        file.record(100, 20);
        file.record(120, c.secondLength);
        file.start(c.kind, 100);
        expectCapacityEnd(screen, file.bytes);
    }
}

}  // namespace
