// The subcommand list: the text as the screen listing shows it, JSON and CSV with
// every object, the kind filter, names as typed at the prompt, and files left alone.
#include <cstdio>
#include <filesystem>

#include "cli/commands_support.h"
#include "console/screen.h"
#include "menu/listing.h"
#include "report/object_line.h"
#include "scenery/describe.h"
#include "scenery/layout.h"
#include "scenery/object_table.h"
#include "session/session.h"

namespace fs = std::filesystem;
using namespace cli_testing;

namespace {

std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

const std::vector<std::string> CSV_HEADER = {
    "kind",  "kind_name", "number",  "north_text",  "east_text", "north",       "east",
    "range", "code",      "subcode", "description", "position",  "position_hex"};

class ListTest : public CommandTest {};

// The text of each kind is what the screen listing of that kind shows.
TEST_F(ListTest, TextIsTheScreenListing) {
    const auto bytes = writeEveryKind();
    const auto before = cli_testing::folderState();
    const CommandRun all = runCommand({"list", "abc"});
    ASSERT_EQ(all.status, 0) << all.err;
    EXPECT_EQ(all.err, "");
    EXPECT_EQ(cli_testing::folderState(), before);

    std::string joined;
    for (int kind = 1; kind <= scenery::KIND_COUNT; ++kind) {
        SCOPED_TRACE(kind);
        const CommandRun one = runCommand({"list", "abc", "--kind", std::to_string(kind)});
        ASSERT_EQ(one.status, 0) << one.err;
        joined += one.out;
        menu::listKind(ui, state.scenery.table,
                       kind);  // on the scripted screen, from the table just built
        const std::vector<std::string> listed = lines(one.out);
        ASSERT_EQ(listed.size(),
                  2u + static_cast<std::size_t>(
                           state.scenery.table.kindCount[static_cast<std::size_t>(kind)]));
        for (std::size_t r = 0; r < listed.size(); ++r)
            EXPECT_EQ(session_testing::padded(listed[r]), screen.rowText(static_cast<int>(r) + 1));
        EXPECT_EQ(screen.cursorRow(), static_cast<int>(listed.size()) + 1);
    }
    EXPECT_EQ(all.out, joined);
}

TEST_F(ListTest, TextOfOneNavAid) {
    sc1::Builder builder;
    builder.navAid(5, 0, 17010.5, 18000.25).range(45);
    ASSERT_TRUE(sc1::writeFile("ONE.SC1", builder.build()));
    const CommandRun run = runCommand({"list", "one", "--kind", "1"});
    EXPECT_EQ(run.out,
              " 1  nav.aid   total: 1 \n"
              "typ num      north       east range type\n"
              "  1   1 17010.5001 18000.2501    45      NDB\n");
}

// Every object once, in table order, with the values of the table: the full
// doubles read back exactly, the rounded ones as the object line shows them.
TEST_F(ListTest, JsonAndCsvHoldEveryObject) {
    writeEveryKind();
    const CommandRun json = runCommand({"list", "abc", "--format", "json"});
    ASSERT_EQ(json.status, 0) << json.err;
    const CommandRun csv = runCommand({"list", "abc", "--format=csv"});
    ASSERT_EQ(csv.status, 0) << csv.err;

    const Json list = parseJson(json.out);
    const auto records = parseCsv(csv.out);
    const scenery::ObjectTable& table = state.scenery.table;
    ASSERT_EQ(list.size(), static_cast<std::size_t>(table.objectCount));
    ASSERT_EQ(records.size(), static_cast<std::size_t>(table.objectCount) + 1);
    EXPECT_EQ(records[0], CSV_HEADER);

    for (int i = 1; i <= table.objectCount; ++i) {
        SCOPED_TRACE(i);
        const scenery::ObjectEntry& o = table.objects[static_cast<std::size_t>(i)];
        const Json& r = list[static_cast<std::size_t>(i - 1)];
        const int n = table.numberInKind(i);
        EXPECT_EQ(r["kind"].get<double>(), o.kind);
        EXPECT_EQ(r["kind_name"].get<std::string>(),
                  scenery::kindName[static_cast<std::size_t>(o.kind)]);
        EXPECT_EQ(r["number"].get<double>(), n);
        EXPECT_EQ(r["north"].get<double>(), o.north);
        EXPECT_EQ(r["east"].get<double>(), o.east);
        const std::string fields = report::objectFields(table, i, n);
        EXPECT_EQ(r["north_text"].get<std::string>(), trimmed(fields.substr(8, 10)));
        EXPECT_EQ(r["east_text"].get<std::string>(), trimmed(fields.substr(19, 10)));
        EXPECT_EQ(r["range"].get<double>(), o.range);
        EXPECT_EQ(r["code"].get<double>(), o.code);
        EXPECT_EQ(r["subcode"].get<double>(), o.subcode);
        EXPECT_EQ("     " + r["description"].get<std::string>(),
                  o.kind == 1 || o.kind == 6 || o.kind == 9
                      ? scenery::describeObject(o.kind, o.code, o.subcode)
                      : "     ");
        EXPECT_EQ(r["position"].get<double>(), o.position);
        char hex[16];
        std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(o.position));
        EXPECT_EQ(r["position_hex"].get<std::string>(), hex);

        // The CSV row holds the same values, field by field.
        const std::vector<std::string>& row = records[static_cast<std::size_t>(i)];
        ASSERT_EQ(row.size(), CSV_HEADER.size());
        for (std::size_t f = 0; f < CSV_HEADER.size(); ++f) {
            const Json& value = r[CSV_HEADER[f]];
            // Text fields as they are; numbers as the same value (JSON and CSV may
            // spell a double with different digits).
            if (value.is_string())
                EXPECT_EQ(row[f], value.get<std::string>()) << CSV_HEADER[f];
            else
                EXPECT_EQ(std::strtod(row[f].c_str(), nullptr), value.get<double>())
                    << CSV_HEADER[f];
        }
    }
    // The range too wide for its field shows as the object line shows it.
    EXPECT_EQ(list[2]["range"].get<double>(), 12345);
    EXPECT_NE(report::objectLine(table, 3, 3).find("%12345"), std::string::npos);
}

TEST_F(ListTest, KindFilter) {
    writeEveryKind();
    const Json buildings =
        parseJson(runCommand({"list", "abc", "--kind", "9", "--format", "json"}).out);
    ASSERT_EQ(buildings.size(), 3u);
    for (std::size_t n = 0; n < 3; ++n) {
        EXPECT_EQ(buildings[n]["kind"].get<double>(), 9);
        EXPECT_EQ(buildings[n]["number"].get<double>(), static_cast<double>(n + 1));
    }
    EXPECT_EQ(buildings[1]["description"].get<std::string>(), "Radio Tower");
    const auto mountains = parseCsv(runCommand({"list", "abc", "--kind=7", "--format", "csv"}).out);
    ASSERT_EQ(mountains.size(), 3u);
    EXPECT_EQ(mountains[1][1], "mountain");
    EXPECT_EQ(mountains[1][3], "0.0000");
    EXPECT_EQ(mountains[2][7], "701");
}

// A file without objects: nine empty kinds in text, an empty array, a header only.
TEST_F(ListTest, EmptyScenery) {
    ASSERT_TRUE(sc1::writeFile("ABC.SC1", sc1::Builder().build()));
    EXPECT_EQ(runCommand({"list", "abc", "--format", "json"}).out, "[]\n");
    const auto csv = parseCsv(runCommand({"list", "abc", "--format", "csv"}).out);
    ASSERT_EQ(csv.size(), 1u);
    EXPECT_EQ(csv[0], CSV_HEADER);
    const std::vector<std::string> text = lines(runCommand({"list", "abc"}).out);
    ASSERT_EQ(text.size(), 18u);
    EXPECT_EQ(text[16], " 9  building  total: 0 ");
    EXPECT_EQ(text[17], "typ num      north       east range type");
}

// The name as it is typed at the prompt: letters made capitals, ".SC1" appended,
// an existing file found whatever the case of its name; a UTF-8 letter of the
// command line is the PC character the console would have read.
TEST_F(ListTest, NamesAsTypedAtThePrompt) {
    writeEveryKind("abc.sc1");
    writeEveryKind("m\xc3\xa4rz.SC1");  // "märz"
    EXPECT_EQ(runCommand({"list", "Abc", "--kind", "3"}).status, 0);
    const CommandRun run = runCommand({"list", "m\xc3\xa4rz", "--kind", "3"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(state.baseName, "M\x84RZ");
    const CommandRun typo = runCommand({"list", "abc.sc1"});  // the extension is always added
    EXPECT_EQ(typo.status, 1);
    EXPECT_EQ(typo.err, "Cannot open ABC.SC1.SC1: No such file or directory\n");
}

}  // namespace
