// The subcommand diff: what a real move changed, in text, JSON and CSV; equal
// files; other bytes and their limit; a truncated file; --against; the files left
// alone; and the exit status 2 for every kind of trouble.
#include <sys/stat.h>

#include <filesystem>
#include <sstream>

#include "cli/commands_support.h"
#include "cli/subcommands.h"
#include "scenery/layout.h"
#include "support/unprivileged.h"

namespace fs = std::filesystem;
using namespace cli_testing;

namespace {

bool startsWith(const std::string& text, const std::string& start) {
    return text.compare(0, start.size(), start) == 0;
}

class DiffTest : public CommandTest {
  protected:
    // ABC.SC1 of every kind, its listing as JSON, then a real move of the
    // buildings by 12.5 north and -3 east, which leaves ABC.BAK as it was.
    void moveBuildings() {
        writeEveryKind();
        listedBefore = parseJson(runCommand({"list", "abc", "--format", "json"}).out);
        const CommandRun move =
            runCommand({"move", "abc", "--north", "12.5", "--east", "-3", "--kind", "9"});
        ASSERT_EQ(move.status, 0) << move.err;
        listedAfter = parseJson(runCommand({"list", "abc", "--format", "json"}).out);
    }
    // The records of the listing of kind 9.
    static std::vector<Json> buildings(const Json& listing) {
        std::vector<Json> result;
        for (const Json& r : listing)
            if (r["kind"] == 9) result.push_back(r);
        return result;
    }
    Json listedBefore, listedAfter;
};

// Right after a move of kind 9: exactly the buildings, each with its object line
// as list prints it, its new place and the typed corrections as its shift.
TEST_F(DiffTest, AfterAMoveOfTheBuildings) {
    moveBuildings();
    // The object lines of the file before the move and after it, as list prints them.
    fs::copy_file("ABC.BAK", "OLD.SC1");
    const std::vector<std::string> old = lines(runCommand({"list", "old", "--kind", "9"}).out);
    const std::vector<std::string> now = lines(runCommand({"list", "abc", "--kind", "9"}).out);
    ASSERT_EQ(old.size(), 5u);
    ASSERT_EQ(now.size(), 5u);

    const auto files = folderState();
    const CommandRun diff = runCommand({"diff", "abc"});
    EXPECT_EQ(diff.status, 1) << diff.err;
    EXPECT_EQ(diff.err, "");
    EXPECT_EQ(folderState(), files);  // nothing written, not even a time changed

    std::vector<std::string> expected = {"before: ABC.BAK", "after:  ABC.SC1",
                                         "moved:", "typ num      north       east range type"};
    for (std::size_t n = 2; n < 5; ++n) {
        EXPECT_NE(old[n], now[n]);
        expected.push_back(old[n]);
        expected.push_back("  after " + now[n].substr(8, 21));
        expected.push_back("  shift   +12.5000    -3.0000");
    }
    expected.push_back("3 objects moved, 0 other bytes differ");
    EXPECT_EQ(lines(diff.out), expected);
}

TEST_F(DiffTest, EqualFiles) {
    const auto bytes = writeEveryKind();
    ASSERT_TRUE(sc1::writeFile("ABC.BAK", bytes));
    for (const char* format : {"text", "csv", "json"}) {
        SCOPED_TRACE(format);
        const CommandRun diff = runCommand({"diff", "abc", "--format", format});
        EXPECT_EQ(diff.status, 0) << diff.err;
        EXPECT_EQ(diff.err, "");
        const std::string f = format;
        if (f == "text") {
            EXPECT_EQ(diff.out,
                      "before: ABC.BAK\nafter:  ABC.SC1\n0 objects moved, 0 other bytes differ\n");
        } else if (f == "csv") {
            EXPECT_EQ(diff.out,
                      "kind,number,description,north_before,east_before,north_after,east_after,"
                      "north_shift,east_shift\n");
        } else {
            EXPECT_EQ(parseJson(diff.out),
                      Json::parse(R"({"before": "ABC.BAK", "after": "ABC.SC1", "objects": [],
                                      "other_bytes": [], "structure": []})"));
        }
    }
}

// The JSON read back: the buildings with their places before and after exactly
// as list --format json gives them, and the shifts as numbers.
TEST_F(DiffTest, JsonAndCsv) {
    moveBuildings();
    const CommandRun json = runCommand({"diff", "abc", "--format", "json"});
    ASSERT_EQ(json.status, 1) << json.err;
    const Json diff = parseJson(json.out);
    EXPECT_EQ(diff["before"], "ABC.BAK");
    EXPECT_EQ(diff["after"], "ABC.SC1");
    EXPECT_EQ(diff["other_bytes"], Json::array());
    EXPECT_EQ(diff["structure"], Json::array());
    const std::vector<Json> before = buildings(listedBefore), after = buildings(listedAfter);
    ASSERT_EQ(diff["objects"].size(), 3u);
    for (std::size_t n = 0; n < 3; ++n) {
        SCOPED_TRACE(n);
        const Json& o = diff["objects"][n];
        EXPECT_EQ(o.size(), 9u);
        EXPECT_EQ(o["kind"], 9);
        EXPECT_EQ(o["number"], n + 1);
        EXPECT_EQ(o["description"], before[n]["description"]);
        EXPECT_EQ(o["north_before"].get<double>(), before[n]["north"].get<double>());
        EXPECT_EQ(o["east_before"].get<double>(), before[n]["east"].get<double>());
        EXPECT_EQ(o["north_after"].get<double>(), after[n]["north"].get<double>());
        EXPECT_EQ(o["east_after"].get<double>(), after[n]["east"].get<double>());
        EXPECT_EQ(o["north_shift"].get<double>(), 12.5);
        EXPECT_EQ(o["east_shift"].get<double>(), -3.0);
    }

    const CommandRun csv = runCommand({"diff", "abc", "--format=csv"});
    ASSERT_EQ(csv.status, 1) << csv.err;
    const auto rows = parseCsv(csv.out);
    ASSERT_EQ(rows.size(), 4u);
    const std::vector<std::string> header = {"kind",         "number",      "description",
                                             "north_before", "east_before", "north_after",
                                             "east_after",   "north_shift", "east_shift"};
    EXPECT_EQ(rows[0], header);
    for (std::size_t n = 0; n < 3; ++n)
        for (std::size_t f = 0; f < header.size(); ++f) {
            const Json& value = diff["objects"][n][header[f]];
            if (value.is_string())
                EXPECT_EQ(rows[n + 1][f], value.get<std::string>());
            else
                EXPECT_EQ(std::strtod(rows[n + 1][f].c_str(), nullptr), value.get<double>());
        }
}

// --against compares another file: here the file before two moves, where the
// backup holds it only before the second.
TEST_F(DiffTest, Against) {
    moveBuildings();
    fs::copy_file("ABC.BAK", "FIRST.SC1");
    const CommandRun second =
        runCommand({"move", "abc", "--north", "-0.5", "--east", "1", "--object", "9:2"});
    ASSERT_EQ(second.status, 0) << second.err;

    const Json sinceBackup = parseJson(runCommand({"diff", "abc", "--format", "json"}).out);
    ASSERT_EQ(sinceBackup["objects"].size(), 1u);
    EXPECT_EQ(sinceBackup["objects"][0]["north_shift"].get<double>(), -0.5);

    const CommandRun run =
        runCommand({"diff", "abc", "--against", "FIRST.SC1", "--format", "json"});
    EXPECT_EQ(run.status, 1) << run.err;
    const Json sinceFirst = parseJson(run.out);
    EXPECT_EQ(sinceFirst["before"], "FIRST.SC1");
    ASSERT_EQ(sinceFirst["objects"].size(), 3u);
    EXPECT_EQ(sinceFirst["objects"][1]["north_shift"].get<double>(), 12.0);
    EXPECT_EQ(sinceFirst["objects"][1]["east_shift"].get<double>(), -2.0);
    EXPECT_EQ(sinceFirst["objects"][0]["north_shift"].get<double>(), 12.5);

    // A file the same as the scenery file.
    fs::copy_file("ABC.SC1", "SAME.SC1");
    EXPECT_EQ(runCommand({"diff", "abc", "--against", "SAME.SC1"}).status, 0);
}

// Bytes outside the moved fields: in the text the first 20 and a count, in the
// JSON all of them, with their values.
TEST_F(DiffTest, OtherBytes) {
    const auto bytes = writeEveryKind();
    ASSERT_TRUE(sc1::writeFile("ABC.BAK", bytes));
    std::vector<std::uint8_t> changed = bytes;
    // The range words of the 17 objects: 34 bytes that do not move anything.
    std::vector<std::size_t> offsets;
    const sc1::Builder layout = everyKind();
    for (int k = 1; k <= scenery::KIND_COUNT; ++k)
        for (const std::int32_t p : layout.positions(k))
            for (int i : {7, 8}) offsets.push_back(static_cast<std::size_t>(p + i));
    for (const std::size_t at : offsets) changed[at] ^= 0xA5;
    ASSERT_TRUE(sc1::writeFile("ABC.SC1", changed));

    const CommandRun text = runCommand({"diff", "abc"});
    EXPECT_EQ(text.status, 1);
    const std::vector<std::string> shown = lines(text.out);
    ASSERT_EQ(shown.size(), 2u + 1 + 20 + 2);
    EXPECT_EQ(shown[2], "other bytes:");
    char expected[64];
    std::snprintf(expected, sizeof expected, "offset %04zX: %02X before, %02X after", offsets[0],
                  bytes[offsets[0]], changed[offsets[0]]);
    EXPECT_EQ(shown[3], expected);
    for (std::size_t l = 3; l < 23; ++l) EXPECT_TRUE(startsWith(shown[l], "offset ")) << shown[l];
    EXPECT_EQ(shown[23], "and " + std::to_string(offsets.size() - 20) + " more");
    EXPECT_EQ(shown[24],
              "0 objects moved, " + std::to_string(offsets.size()) + " other bytes differ");

    const Json json = parseJson(runCommand({"diff", "abc", "--format", "json"}).out);
    ASSERT_EQ(json["other_bytes"].size(), offsets.size());
    for (std::size_t b = 0; b < offsets.size(); ++b) {
        EXPECT_EQ(json["other_bytes"][b]["offset"], offsets[b]);
        EXPECT_EQ(json["other_bytes"][b]["before"], bytes[offsets[b]]);
        EXPECT_EQ(json["other_bytes"][b]["after"], changed[offsets[b]]);
    }
}

// A flipped byte of a building's type, the field its description comes from.
TEST_F(DiffTest, AFlippedDescriptionByte) {
    const auto bytes = writeEveryKind();
    ASSERT_TRUE(sc1::writeFile("ABC.BAK", bytes));
    std::vector<std::uint8_t> changed = bytes;
    const auto at = static_cast<std::size_t>(everyKind().positions(9).at(0) + 15);
    changed[at] ^= 0x01;
    ASSERT_TRUE(sc1::writeFile("ABC.SC1", changed));
    const CommandRun diff = runCommand({"diff", "abc"});
    EXPECT_EQ(diff.status, 1);
    char line[64];
    std::snprintf(line, sizeof line, "offset %04zX: %02X before, %02X after\n", at, bytes[at],
                  changed[at]);
    EXPECT_EQ(diff.out, std::string("before: ABC.BAK\nafter:  ABC.SC1\nother bytes:\n") + line +
                            "0 objects moved, 1 other bytes differ\n");
}

// The scenery file cut short after its second building: the length, the counts
// and the removed building.
TEST_F(DiffTest, TruncatedAfterFile) {
    const auto bytes = writeEveryKind();
    ASSERT_TRUE(sc1::writeFile("ABC.BAK", bytes));
    const std::int32_t cut = everyKind().positions(9).at(2);
    ASSERT_TRUE(
        sc1::writeFile("ABC.SC1", std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + cut)));
    const CommandRun diff = runCommand({"diff", "abc"});
    EXPECT_EQ(diff.status, 1) << diff.err;
    const std::vector<std::string> shown = lines(diff.out);
    ASSERT_EQ(shown.size(), 9u) << diff.out;
    EXPECT_EQ(shown[2], "file length: " + std::to_string(bytes.size()) + " before, " +
                            std::to_string(cut) + " after");
    EXPECT_EQ(shown[3], "objects: 17 before, 16 after");
    EXPECT_EQ(shown[4], "objects of kind 9 (building): 3 before, 2 after");
    EXPECT_EQ(shown[5], "removed, only in ABC.BAK:");
    EXPECT_EQ(shown[6], "typ num      north       east range type");
    EXPECT_TRUE(startsWith(shown[7], "  9   3 17045.0001 18015.0001")) << shown[7];
    EXPECT_EQ(shown[8], "0 objects moved, 0 other bytes differ");

    const Json json = parseJson(runCommand({"diff", "abc", "--format", "json"}).out);
    EXPECT_EQ(json["structure"],
              Json::parse(R"([{"what": "file length", "before": )" + std::to_string(bytes.size()) +
                          R"(, "after": )" + std::to_string(cut) + R"(},
                  {"what": "object count", "before": 17, "after": 16},
                  {"what": "kind count", "kind": 9, "before": 3, "after": 2},
                  {"what": "removed", "kind": 9, "number": 3, "description": ")" +
                          json["structure"][3]["description"].get<std::string>() +
                          R"(", "north": 17045.000049999999, "east": 18015.000049999999}])"));
}

// Trouble ends with status 2, the message on stderr and nothing on stdout, and
// nothing written.
TEST_F(DiffTest, Trouble) {
    struct Case {
        const char* what;
        std::vector<std::string> arguments;
        const char* error;
    };
    const Case cases[] = {
        {"no backup", {"diff", "abc"}, "Cannot open ABC.BAK: No such file or directory\n"},
        {"no scenery file",
         {"diff", "xyz", "--against", "ABC.SC1"},
         "Cannot open XYZ.SC1: No such file or directory\n"},
        {"a folder",
         {"diff", "abc", "--against", "FOLDER"},
         "Cannot open FOLDER: Is a directory\n"},
        {"a pipe", {"diff", "abc", "--against", "PIPE"}, "Cannot open PIPE: not a regular file\n"},
        {"unreadable",
         {"diff", "abc", "--against", "SECRET.SC1"},
         "Cannot open SECRET.SC1: Permission denied\n"},
        {"too many objects",
         {"diff", "abc", "--against", "FULL.SC1"},
         "Cannot compare FULL.SC1: Implementation restriction: max 1024 items\n"},
        {"a bad format", {"diff", "abc", "--against", "ABC.SC1", "--format", "xml"}, nullptr},
        {"an empty file name", {"diff", "abc", "--against="}, nullptr},
        {"no name", {"diff"}, nullptr},
        {"two names", {"diff", "abc", "def"}, nullptr},
    };
    writeEveryKind();
    fs::create_directory("FOLDER");
    ASSERT_EQ(mkfifo("PIPE", 0644), 0);
    ASSERT_TRUE(sc1::writeFile("SECRET.SC1", sc1::Builder().build()));
    ASSERT_EQ(chmod("SECRET.SC1", 0), 0);
    sc1::Builder full;
    for (int i = 0; i <= 1024; ++i) full.add(2, 20);
    ASSERT_TRUE(sc1::writeFile("FULL.SC1", full.build()));
    fs::permissions(dir.path(), fs::perms::all);  // open to the unprivileged user
    testing_support::Unprivileged user;
    const auto files = folderState();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CommandRun run = runCommand(c.arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        if (c.error)
            EXPECT_EQ(run.err, c.error);
        else
            EXPECT_NE(run.err.find("Usage: scenshift diff NAME"), std::string::npos) << run.err;
        EXPECT_EQ(folderState(), files);
    }
}

}  // namespace

namespace {

// Standard output that cannot be written is trouble, not "the files differ".
TEST_F(DiffTest, OutputThatCannotBeWritten) {
    moveBuildings();
    std::ostringstream out, err;
    out.setstate(std::ios::badbit);
    EXPECT_EQ(cli::runSubcommand(state, std::vector<std::string>{"diff", "abc"}, out, err), 2);
}

}  // namespace

namespace {

// The shift's four decimals, rounded half-up from the exact shift of the stored
// coordinates: typed corrections with more decimals, and shifts below 0.0001.
TEST_F(DiffTest, ShiftDecimals) {
    struct Case {
        const char *north, *east, *shown;
    };
    const Case cases[] = {
        // 1.23456 reads as 80904/65536 = 1.2344970703125; -0.0001 as -7/65536.
        {"1.23456", "-0.0001", "  shift    +1.2345    -0.0001"},
        // &H1 is one unit; 0.00001 reads as 0 (only four decimals count).
        {"&H1", "0.00001", "  shift    +1.0000    +0.0000"},
        // The widest shifts: 32767.9999 is kept to single precision as 2^31 - 1
        // steps, 32767.99998..., whose four decimals round up.
        {"-32768", "32767.9999", "  shift -32768.0000 +32768.0000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        const auto bytes = writeEveryKind();
        ASSERT_TRUE(sc1::writeFile("ABC.BAK", bytes));
        const CommandRun move =
            runCommand({"move", "abc", "--north", c.north, "--east", c.east, "--object", "9:1"});
        ASSERT_EQ(move.status, 0) << move.err;
        const std::vector<std::string> shown = lines(runCommand({"diff", "abc"}).out);
        ASSERT_EQ(shown.size(), 8u);
        EXPECT_EQ(shown[6], c.shown);
    }
}

}  // namespace
