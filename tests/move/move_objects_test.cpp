// The move of tagged objects on scenery files built in code: every byte of the
// file afterwards, the move log in the report file byte for byte, the log on the
// screen, menu choice 3 twice and a write the system refuses.
#include "move/move_objects.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "console/screen.h"
#include "menu/move_log.h"
#include "move/move_state.h"
#include "move/tagging_fixture.h"
#include "platform/program_end.h"
#include "report/report_file.h"
#include "sc1_builder.h"
#include "scenery/field_access.h"
#include "scenery/object_table.h"
#include "support/fixtures.h"
#include "support/unprivileged.h"

using namespace move_testing;
using testing_support::readBytes;
using testing_support::readText;

namespace {

constexpr std::int32_t UNIT = 65536;
const std::string CRLF = "\r\n";
const std::string BLANKS_TO_76 = CRLF + std::string(75, ' ');

// One object of every kind but river, road and line, in kind order:
//  1 NDB, 2 outer marker, 3 SEE element, 4 polygon, 5 runway, 6 mountain, 7 gate,
//  8 building with a 37-character description, 9 windsock.
sc1::Builder everyKind() {
    sc1::Builder b;
    b.navAid(5, 0, 22871.0235, 17002.5).range(45);
    b.navAid(37, 250, 17010, 18010).range(3);
    b.navAid(12, 0, 17011.125, 18011.375);
    b.add(2).at(17020.25, 18020.75).range(7);
    b.runway(17030.5, 18030.5, 16384).range(1200);
    b.add(7).range(9);
    b.add(8).at(17040, 18040);
    b.building(4, 17050.75, 18050.25).range(20);
    b.building(34, 17060, 18060);
    return b;
}

// The coordinate fields a move rewrites, by kind, as the file layout lists them.
struct MovedFields {
    std::vector<int> wholeNorth, wholeEast;  // 16-bit whole-unit words
    int fixedNorth = 0, fixedEast = 0;       // 32-bit fixed-point fields, 0: none
};

MovedFields movedFields(int kind, int code) {
    switch (kind) {
        case 1:
            return code == 37 ? MovedFields{{3}, {5}} : MovedFields{{3}, {5}, 16, 12};
        case 2:
        case 3:
        case 4:
        case 5:
            return {{3}, {5}, 19, 11};
        case 6:
            return {{3, 12}, {5, 14}, 32, 24};
        case 9:
            return {{3}, {5}, 27, 19};
        default:
            return {};  // mountain and gate: never written
    }
}

std::uint32_t get(const std::vector<std::uint8_t>& b, std::size_t at, int width) {
    std::uint32_t v = 0;
    for (int i = width - 1; i >= 0; --i) v = v << 8 | b[at + static_cast<std::size_t>(i)];
    return v;
}
void put(std::vector<std::uint8_t>& b, std::size_t at, int width, std::uint32_t v) {
    for (int i = 0; i < width; ++i)
        b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

// The file as a move of one record should leave it: whole-unit words get the
// correction's whole part (truncated toward zero), fixed-point fields all of it,
// each wrapping in its own width.
void applyMove(std::vector<std::uint8_t>& bytes, std::int32_t p, int kind, int code,
               std::int32_t north, std::int32_t east) {
    const MovedFields f = movedFields(kind, code);
    const auto at = [&](int offset) { return static_cast<std::size_t>(p + offset); };
    for (int o : f.wholeNorth)
        put(bytes, at(o), 2, get(bytes, at(o), 2) + static_cast<std::uint32_t>(north / UNIT));
    for (int o : f.wholeEast)
        put(bytes, at(o), 2, get(bytes, at(o), 2) + static_cast<std::uint32_t>(east / UNIT));
    if (f.fixedNorth != 0) {
        put(bytes, at(f.fixedNorth), 4,
            get(bytes, at(f.fixedNorth), 4) + static_cast<std::uint32_t>(north));
        put(bytes, at(f.fixedEast), 4,
            get(bytes, at(f.fixedEast), 4) + static_cast<std::uint32_t>(east));
    }
}

class MoveTaggedTest : public TaggingTest {
  protected:
    void open(const sc1::Builder& builder) {
        bytes = builder.build();
        testing_support::openScenery(scenery, "T.SC1", bytes);
        scenery::buildObjectTable(scenery);
        screen.reset();
        std::string error;
        ASSERT_TRUE(reportFile.open("T.REP", error)) << error;
    }
    // As menu choice 3 runs it: the log inside rows 8 to 24, then the table built again.
    void choiceThree() {
        screen.setWindow(8, 24);
        moveTagged();
        screen.resetWindow();
        scenery::buildObjectTable(scenery);
    }
    // The move with the log of menu choice 3.
    void moveTagged() {
        move::moveTaggedObjects(scenery, move, menu::screenAndReportLog(screen, reportFile));
    }
    std::string reportText() {
        reportFile.flush();
        return readText("T.REP");
    }
    std::vector<std::uint8_t> bytes;  // the file before the move
};

struct MoveCase {
    const char* label;
    std::vector<int> tagged;
    std::int32_t north;
    std::int32_t east;
};
// Shown by the test output for a case: its name and its main values.
void PrintTo(const MoveCase& c, std::ostream* os) {
    *os << c.label << " (north " << c.north << ", east " << c.east << ")";
}

const MoveCase MOVE_CASES[] = {
    {"MarkerBeacon", {2}, 3 * UNIT + UNIT / 2, -2 * UNIT - UNIT / 4},
    {"MarkerBeaconBelowOneUnit", {2}, UNIT * 3 / 4, -UNIT / 2},
    {"NdbAndSeeElement", {1, 3}, 819200, -3 * UNIT},
    {"Runway", {5}, 5 * UNIT + 17, -7 * UNIT - 3},
    {"Building", {8}, 819200, -3 * UNIT},
    {"PolygonPlusHalfUnit", {4}, UNIT / 2, UNIT / 2},
    {"PolygonMinusHalfUnit", {4}, -UNIT / 2, -UNIT / 2},
    {"MountainAndGateRefused", {6, 7}, 819200, 819200},
    {"ZeroCorrection", {1, 4, 5, 9}, 0, 0},
    {"WrapsInTheFieldWidth", {4, 9}, 2147483647, -2147483647 - 1},
    {"EveryObject", {1, 2, 3, 4, 5, 6, 7, 8, 9}, 819200, -3 * UNIT},
    {"NothingTagged", {}, 819200, -3 * UNIT},
};

class WholeMoveTest : public MoveTaggedTest, public ::testing::WithParamInterface<MoveCase> {};

// The file after the move differs from the file before exactly in the listed
// coordinate fields of the tagged objects.
TEST_P(WholeMoveTest, ChangesExactlyTheCoordinateFieldsOfTheTaggedObjects) {
    const MoveCase& c = GetParam();
    open(everyKind());
    tagOnly(c.tagged);
    move.northCorrection = c.north;
    move.eastCorrection = c.east;
    const scenery::ObjectTable table = scenery.table;

    screen.setWindow(8, 24);
    moveTagged();

    std::vector<std::uint8_t> expected = bytes;
    for (int i : c.tagged) {
        const scenery::ObjectEntry& o = table.objects[static_cast<std::size_t>(i)];
        applyMove(expected, o.position, o.kind, o.code, c.north, c.east);
    }
    const std::vector<std::uint8_t> after = readBytes("T.SC1");
    ASSERT_EQ(after.size(), bytes.size());
    for (std::size_t at = 0; at < after.size(); ++at)
        EXPECT_EQ(after[at], expected[at]) << "byte " << at;
    // The table is left as it was: the same coordinates and tags.
    for (int i = 1; i <= table.objectCount; ++i) {
        EXPECT_EQ(scenery.table.objects[static_cast<std::size_t>(i)].north,
                  table.objects[static_cast<std::size_t>(i)].north)
            << i;
        EXPECT_EQ(scenery.table.objects[static_cast<std::size_t>(i)].tagged,
                  table.objects[static_cast<std::size_t>(i)].tagged)
            << i;
    }
    // One log line on the screen per tagged object; the corrections are kept.
    for (std::size_t k = 0; k < c.tagged.size(); ++k)
        EXPECT_NE(row(8 + static_cast<int>(k)), padded("")) << k;
    EXPECT_EQ(row(8 + static_cast<int>(c.tagged.size())), padded(""));
    if (c.tagged.empty()) {
        EXPECT_EQ(reportText(), "");
    }
    EXPECT_EQ(move.northCorrection, c.north);
    EXPECT_EQ(move.eastCorrection, c.east);
}

INSTANTIATE_TEST_SUITE_P(Kinds, WholeMoveTest, ::testing::ValuesIn(MOVE_CASES),
                         [](const auto& param) { return std::string(param.param.label); });

// The cases of the file layout, on the bytes themselves.
TEST_F(MoveTaggedTest, FieldsOfSingleKinds) {
    const sc1::Builder builder = everyKind();
    open(builder);
    const std::size_t marker = static_cast<std::size_t>(builder.positions(1)[1]);
    const std::size_t polygon = static_cast<std::size_t>(builder.positions(2)[0]);
    const std::size_t runway = static_cast<std::size_t>(builder.positions(6)[0]);

    tagOnly({2, 4, 5});
    move.northCorrection = UNIT / 2;
    move.eastCorrection = -3 * UNIT;
    moveTagged();
    const std::vector<std::uint8_t> after = readBytes("T.SC1");

    // Marker beacon: the whole-unit words only; bytes 12 to 19 as they were.
    EXPECT_EQ(get(after, marker + 3, 2), get(bytes, marker + 3, 2));
    EXPECT_EQ(get(after, marker + 5, 2), (get(bytes, marker + 5, 2) - 3) & 0xFFFF);
    for (std::size_t o = 12; o <= 19; ++o) EXPECT_EQ(after[marker + o], bytes[marker + o]) << o;
    // Polygon, half a unit north: the fixed-point north moves, its word does not.
    EXPECT_EQ(get(after, polygon + 19, 4), get(bytes, polygon + 19, 4) + 32768);
    EXPECT_EQ(get(after, polygon + 3, 2), get(bytes, polygon + 3, 2));
    // Runway: both whole-unit pairs; the angle stays.
    EXPECT_EQ(get(after, runway + 5, 2), (get(bytes, runway + 5, 2) - 3) & 0xFFFF);
    EXPECT_EQ(get(after, runway + 14, 2), (get(bytes, runway + 14, 2) - 3) & 0xFFFF);
    EXPECT_EQ(get(after, runway + 52, 2), 16384u);
}

// The move log lines, byte for byte, with the coordinates from before the move:
// "done" in column 76, on the next line when the line already reaches it, and
// " not (yet) implemented!" for the mountain and the gate.
TEST_F(MoveTaggedTest, MoveLogLinesInTheReportFile) {
    open(everyKind());
    tagOnly({9, 8, 7, 6, 5, 4, 3, 2, 1});
    move.northCorrection = 819200;
    move.eastCorrection = -3 * UNIT;
    reportFile.write("before");
    reportFile.endLine();
    screen.setWindow(8, 24);

    moveTagged();

    const std::string expected =
        "before" + CRLF + "001A    1   1 22871.0235 17002.5001    45      NDB" +
        std::string(25, ' ') + "done" + CRLF +
        "002E    1   2 17010.0000 18010.0000     3      Outer Marker" + std::string(16, ' ') +
        "done" + CRLF + "0042    1   3 17011.1251 18011.3751     0      SEE element. Do NOT move." +
        std::string(3, ' ') + "done" + CRLF + "0057    2   1 17020.2501 18020.7501     7 " +
        std::string(33, ' ') + "done" + CRLF +
        "0073    6   1 17030.5001 18030.5001  1200      Relative heading 090 [ 09/27 ?]" +
        BLANKS_TO_76 + "done" + CRLF +
        "00AA    7   1     0.0000     0.0000     9  not (yet) implemented!" + CRLF +
        "00B7    8   1 17040.0001 18040.0001     0  not (yet) implemented!" + CRLF +
        "00D0    9   1 17050.7501 18050.2501    20      Rectangular Building Peaked Roof" +
        BLANKS_TO_76 + "done" + CRLF + "00EF    9   2 17060.0001 18060.0001     0      Windsock" +
        std::string(20, ' ') + "done" + CRLF;
    EXPECT_EQ(reportText(), expected);

    // The screen shows the object lines without the positions, from row 8 on.
    EXPECT_EQ(row(8), padded("  1   1 22871.0235 17002.5001    45      NDB"));
    EXPECT_EQ(row(13), padded("  7   1     0.0000     0.0000     9 "));
    EXPECT_EQ(row(16), padded("  9   2 17060.0001 18060.0001     0      Windsock"));
    EXPECT_EQ(row(17), padded(""));
}

// Tagged objects of several kinds are logged kind by kind, whatever order they
// were tagged in; more lines than the band holds scroll within rows 8 to 24.
TEST_F(MoveTaggedTest, TheLogScrollsWithinRowsEightToTwentyFour) {
    sc1::Builder builder;
    for (int i = 1; i <= 20; ++i) builder.building(30, 17000 + i, 18000);
    builder.navAid(5, 0, 16000, 16000);
    builder.add(2).at(16500, 16500);
    open(builder);  // nav aid 1, polygon 2, buildings 3 to 22
    for (int i = 1; i <= 22; ++i) scenery.table.objects[static_cast<std::size_t>(i)].tagged = 1;
    screen.locate(7, 1);
    screen.print("row seven");
    screen.setWindow(8, 24);

    moveTagged();

    EXPECT_EQ(row(7), padded("row seven"));
    // 22 lines: the first six have scrolled away.
    EXPECT_EQ(row(8), padded("  9   5 17005.0001 18000.0001     0      Control Tower"));
    EXPECT_EQ(row(23), padded("  9  20 17020.0001 18000.0001     0      Control Tower"));
    EXPECT_EQ(row(24), padded(""));
    const std::string report = reportText();
    EXPECT_TRUE(report.starts_with("001A    1   1 16000.0001 16000.0001     0      NDB")) << report;
    EXPECT_NE(report.find(CRLF + "002F    2   1 16500.0001 16500.0001"), std::string::npos);
}

// Menu choice 3 twice: the first run moves and logs, the rebuild after it leaves
// nothing tagged, so the second writes nothing. Tagging the same objects again
// moves them once more by the same corrections.
TEST_F(MoveTaggedTest, ChoiceThreeTwiceThenTaggedAgain) {
    open(everyKind());
    move.northCorrection = 819200;
    move.eastCorrection = -3 * UNIT;
    const scenery::ObjectTable table = scenery.table;
    std::vector<std::uint8_t> once = bytes;
    for (int i : {4, 9}) {
        const scenery::ObjectEntry& o = table.objects[static_cast<std::size_t>(i)];
        applyMove(once, o.position, o.kind, o.code, 819200, -3 * UNIT);
    }

    tagOnly({4, 9});
    choiceThree();
    EXPECT_EQ(readBytes("T.SC1"), once);
    EXPECT_TRUE(taggedIndices().empty());
    const std::string firstLog = "0057    2   1 17020.2501 18020.7501     7 " +
                                 std::string(33, ' ') + "done" + CRLF +
                                 "00EF    9   2 17060.0001 18060.0001     0      Windsock" +
                                 std::string(20, ' ') + "done" + CRLF;
    EXPECT_EQ(reportText(), firstLog);
    // The table holds the moved coordinates.
    EXPECT_NEAR(scenery.table.objects[4].north, 17032.75, 0.001);
    EXPECT_NEAR(scenery.table.objects[4].east, 18017.75, 0.001);

    screen.reset();
    choiceThree();
    EXPECT_EQ(readBytes("T.SC1"), once);
    EXPECT_EQ(reportText(), firstLog);
    for (int r = 8; r <= 24; ++r) EXPECT_EQ(row(r), padded("")) << r;

    tagOnly({4, 9});
    choiceThree();
    std::vector<std::uint8_t> twice = once;
    for (int i : {4, 9}) {
        const scenery::ObjectEntry& o = table.objects[static_cast<std::size_t>(i)];
        applyMove(twice, o.position, o.kind, o.code, 819200, -3 * UNIT);
    }
    EXPECT_EQ(readBytes("T.SC1"), twice);
    EXPECT_EQ(reportText(), firstLog + "0057    2   1 17032.7501 18017.7501     7 " +
                                std::string(33, ' ') + "done" + CRLF +
                                "00EF    9   2 17072.5001 18057.0001     0      Windsock" +
                                std::string(20, ' ') + "done" + CRLF);
}

// A scenery file the system will not let us write: the first move ends the program
// with a message naming the file and the reason; the file is unchanged and the
// report file keeps the lines written before.
TEST_F(MoveTaggedTest, ARefusedWriteEndsTheProgram) {
    bytes = everyKind().build();
    ASSERT_TRUE(sc1::writeFile("T.SC1", bytes));
    chmod("T.SC1", 0444);
    chmod(dir.path().c_str(), 0755);
    {
        testing_support::Unprivileged user;
        testing_support::openScenery(scenery, "T.SC1");
    }
    ASSERT_TRUE(scenery.file.readOnly());
    scenery::buildObjectTable(scenery);
    std::string error;
    ASSERT_TRUE(reportFile.open("T.REP", error)) << error;
    tagOnly({6, 8});
    move.northCorrection = UNIT;

    try {
        moveTagged();
        FAIL() << "a refused write must end the program";
    } catch (const platform::ProgramEnd& end) {
        EXPECT_NE(end.status, 0);
        EXPECT_NE(end.message.find("T.SC1"), std::string::npos) << end.message;
        EXPECT_NE(end.message.find("Permission denied"), std::string::npos) << end.message;
    }
    reportFile.close();
    EXPECT_TRUE(readText("T.REP").starts_with(
        "00AA    7   1     0.0000     0.0000     9  not (yet) implemented!" + CRLF));
    scenery.file.close();
    EXPECT_EQ(readBytes("T.SC1"), bytes);
}

}  // namespace

// ---- a file that changed after the table was built ----

// Another program rewriting the scenery file after the table was built: the
// positions in the table may now lie inside other records, so nothing is written.
TEST_F(MoveTaggedTest, AFileChangedSinceTheBuildIsNotWritten) {
    struct Case {
        const char* what;
        std::function<void(const std::vector<std::uint8_t>&)> change;  // writes the new bytes
    };
    const Case cases[] = {
        {"rewritten in place",
         [](const std::vector<std::uint8_t>& newBytes) {
             std::FILE* f = std::fopen("T.SC1", "r+b");
             ASSERT_NE(f, nullptr);
             std::fwrite(newBytes.data(), 1, newBytes.size(), f);
             std::fclose(f);
             // A clock too coarse to tell the two writes apart must not hide the change.
             const timespec times[2] = {{0, UTIME_OMIT}, {12345, 0}};
             utimensat(AT_FDCWD, "T.SC1", times, 0);
         }},
        {"replaced under its name",
         [](const std::vector<std::uint8_t>& newBytes) {
             ASSERT_TRUE(sc1::writeFile("NEW.SC1", newBytes));
             ASSERT_EQ(std::rename("NEW.SC1", "T.SC1"), 0);
         }},
        {"grown",
         [](const std::vector<std::uint8_t>& newBytes) {
             std::vector<std::uint8_t> longer = newBytes;
             longer.push_back(0);
             ASSERT_TRUE(sc1::writeFile("T.SC1", longer));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open(everyKind());
        tagOnly({1, 2, 4});
        move.northCorrection = UNIT;
        // Bytes other than those the table was built from, of the same length.
        std::vector<std::uint8_t> otherBytes = bytes;
        otherBytes[otherBytes.size() - 1] ^= 0x5A;
        c.change(otherBytes);
        const std::vector<std::uint8_t> changed = readBytes("T.SC1");

        move::MoveSummary summary;
        EXPECT_EQ(move::moveTaggedObjects(scenery, move,
                                          menu::screenAndReportLog(screen, reportFile), &summary),
                  0);
        EXPECT_TRUE(summary.fileChanged);
        EXPECT_EQ(summary.tagged, 3);
        EXPECT_EQ(readBytes("T.SC1"), changed);
        EXPECT_EQ(reportText(), "");
        EXPECT_EQ(move::fileChangedMessage("T.SC1", summary),
                  "T.SC1 has changed since its objects were read; nothing was moved");
        scenery.file.close();
        reportFile.close();
    }
}

// The run's own writes leave the file as the table describes it: a second move
// after the first, without a build between them, still writes.
TEST_F(MoveTaggedTest, ThisRunsOwnMovesDoNotCountAsAChange) {
    open(everyKind());
    tagOnly({1, 2, 4});
    move.northCorrection = UNIT;
    move::MoveSummary first, second;
    EXPECT_EQ(move::moveTaggedObjects(scenery, move, {}, &first), 3);
    EXPECT_EQ(move::moveTaggedObjects(scenery, move, {}, &second), 3);
    EXPECT_FALSE(first.fileChanged);
    EXPECT_FALSE(second.fileChanged);
    EXPECT_NE(readBytes("T.SC1"), bytes);
}

// ---- a log that cannot be written ----

// The report file filling up during the move: the move stops after the record
// whose log failed, the moved values are on disk, and the message says how many
// objects were moved and how many of them the report file holds the log of.
TEST_F(MoveTaggedTest, AFailingLogStopsTheMoveBeforeTheNextRecord) {
    // What moving only the first three would leave.
    open(everyKind());
    tagOnly({1, 2, 4});
    move.northCorrection = UNIT;
    move::moveTaggedObjects(scenery, move, {});
    const std::vector<std::uint8_t> firstThreeMoved = readBytes("T.SC1");
    scenery.file.close();
    reportFile.close();

    open(everyKind());
    tagOnly({1, 2, 4, 5});
    int entries = 0;
    const move::MoveLog failingOnTheThird = [&](const move::MoveLogEntry& entry) {
        if (++entries == 3) platform::fatalError("Cannot write to T.REP: No space left on device");
        report::writeLines(reportFile, entry.reportLines);
    };
    try {
        move::moveTaggedObjects(scenery, move, failingOnTheThird);
        FAIL() << "the failed log must end the move";
    } catch (const platform::ProgramEnd& end) {
        EXPECT_EQ(end.status, 1);
        EXPECT_EQ(end.message,
                  "Cannot write to T.REP: No space left on device; 3 of 4 tagged objects were "
                  "moved, the report file holds the log of 2 of them");
    }
    EXPECT_EQ(entries, 3);
    EXPECT_EQ(readBytes("T.SC1"), firstThreeMoved);
    const std::string report = reportText();
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 2) << report;
}
