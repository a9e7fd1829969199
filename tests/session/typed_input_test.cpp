// Typed input at the program's prompts, through whole sessions: base names with
// blanks, shell characters and PC letters, an empty name, a line far longer than
// the line input takes, control characters and terminal escape sequences in a line
// input, corrections of forty digits and kind numbers outside the 16-bit range.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "console/keys.h"
#include "console/screen.h"
#include "menu/main_menu.h"
#include "move/move_state.h"
#include "scenery/object_table.h"
#include "session/session.h"
#include "session/session_harness.h"
#include "terminal/key_decoder.h"

namespace fs = std::filesystem;
using namespace session_testing;
using testing_support::readBytes;
using testing_support::readText;

namespace {

const std::string NAME_PROMPT = "What SC1 file do you want to process ";
const std::string REPORT_QUESTION = "A report on ALL objects to disk as well (Y/N) ";

std::string openRow(const std::string& base) {
    return "open " + base + ".SC1 for binary input; open " + base + ".REP for report output";
}

// Lines as the screen shows them from column 1: each one padded to whole rows of 80.
std::vector<std::string> screenRows(const std::vector<std::string>& lines) {
    std::vector<std::string> rows;
    for (const std::string& line : lines) {
        std::size_t at = 0;
        do {
            rows.push_back(padded(line.substr(at, 80)));
            at += 80;
        } while (at < line.size());
    }
    return rows;
}

// Puts programs named like the commands a shell would run for a typed name (the
// copy command and the injected touch, in both cases) first on PATH; each notes in
// SHELL-RAN that it ran. The program must run none of them.
class ShellTrap {
  public:
    explicit ShellTrap(const std::string& folder)
        : bin_(folder + "/trap-bin"), log_(folder + "/SHELL-RAN") {
        fs::create_directory(bin_);
        for (const char* name : {"touch", "TOUCH", "copy", "COPY", "cp", "sh"}) {
            const std::string path = bin_ + "/" + name;
            std::ofstream script(path);
            script << "#!/bin/sh\necho \"$0 $*\" >> '" << log_ << "'\n";
            script.close();
            fs::permissions(path, fs::perms::owner_all);
        }
        const char* path = std::getenv("PATH");
        saved_ = path ? path : "";
        setenv("PATH", (bin_ + ":" + saved_).c_str(), 1);
    }
    ~ShellTrap() { setenv("PATH", saved_.c_str(), 1); }
    ShellTrap(const ShellTrap&) = delete;
    ShellTrap& operator=(const ShellTrap&) = delete;

    bool ran() const { return fs::exists(log_); }
    std::string log() const { return ran() ? readText(log_) : std::string(); }

  private:
    std::string bin_, log_, saved_;
};

class TypedInputTest : public SessionTest {};

// ---- Base names ----

struct NameCase {
    const char* label;
    std::string typed;   // as typed, PC text
    std::string base;    // the base name the session forms
    std::string onDisk;  // the system's (UTF-8) name of the files, without extension
};
// Shown by the test output for a case: its name and its main values.
void PrintTo(const NameCase& c, std::ostream* os) {
    *os << c.label << ": base \"" << c.base << "\"";
}

const NameCase NAME_CASES[] = {
    {"BlankInside", "my file", "MY FILE", "MY FILE"},
    {"BlanksAround", " abc ", " ABC ", " ABC "},
    {"Semicolon", "a;touch X", "A;TOUCH X", "A;TOUCH X"},
    {"CommandSubstitution", "$(touch X)", "$(TOUCH X)", "$(TOUCH X)"},
    {"Backquotes", "`touch X`", "`TOUCH X`", "`TOUCH X`"},
    {"PipeAndAnd", "a|touch X&&x", "A|TOUCH X&&X", "A|TOUCH X&&X"},
    {"Redirections", "a>X<y", "A>X<Y", "A>X<Y"},
    {"QuotesAndGlob", "'a\"*?", "'A\"*?", "'A\"*?"},
    {"LeadingDash", "-rf", "-RF", "-RF"},
    // PC bytes of 128 and above stay as typed (only a to z become capitals) and
    // name the files by their Unicode characters: ä, Ä Ö £, and box corners.
    {"PcLetter", "\204bc", "\204BC", "\303\244BC"},
    {"PcCapitalsAndPound", "\x8e\x99\x9c", "\x8e\x99\x9c", "\xc3\x84\xc3\x96\xc2\xa3"},
    {"PcBoxDrawing", "\xc9\xcd\xbb", "\xc9\xcd\xbb", "\xe2\x95\x94\xe2\x95\x90\xe2\x95\x97"},
};

class BaseNameTest : public SessionTest, public ::testing::WithParamInterface<NameCase> {};

// The name forms the three file names as it is; the backup is a byte-for-byte copy
// made without any command shell, so no character of the name is ever run.
TEST_P(BaseNameTest, FormsTheFilesAndRunsNothing) {
    const NameCase& c = GetParam();
    ShellTrap trap(dir.path());
    const auto bytes = sceneryWith({{2, 2}, {9, 1}}).build();
    ASSERT_TRUE(sc1::writeFile(c.onDisk + ".SC1", bytes));
    console.typeLine(c.typed);

    Outcome outcome = runUntilStopped([this] { session::startSession(state, ui); });
    ASSERT_FALSE(outcome.ended || outcome.exhausted) << outcome.end.message << "\n"
                                                     << screen.dump();

    EXPECT_EQ(state.baseName, c.base);
    EXPECT_EQ(row(3), padded(NAME_PROMPT + c.typed));
    EXPECT_EQ(row(4), padded(openRow(c.base)));
    EXPECT_EQ(state.scenery.table.objectCount, 3);

    EXPECT_FALSE(trap.ran()) << trap.log();
    EXPECT_EQ(filesIn(dir.path()), (std::set<std::string>{"trap-bin", c.onDisk + ".SC1",
                                                          c.onDisk + ".BAK", c.onDisk + ".REP"}));
    EXPECT_EQ(readBytes(c.onDisk + ".BAK"), bytes);
    EXPECT_EQ(readBytes(c.onDisk + ".SC1"), bytes);
    EXPECT_EQ(readText(c.onDisk + ".REP"),
              startLines(c.base, static_cast<long long>(bytes.size())));
}

INSTANTIATE_TEST_SUITE_P(TypedNames, BaseNameTest, ::testing::ValuesIn(NAME_CASES),
                         [](const auto& param) { return std::string(param.param.label); });

// A name with shell characters and no scenery file behind it: the file is created
// empty, no backup appears, and still nothing runs.
TEST_F(TypedInputTest, ShellCharactersWithoutAFileCreateItEmpty) {
    ShellTrap trap(dir.path());
    console.typeLine("$(touch X);`touch X`");

    Outcome outcome = runUntilStopped([this] { session::startSession(state, ui); });
    ASSERT_FALSE(outcome.ended || outcome.exhausted) << outcome.end.message;

    const std::string base = "$(TOUCH X);`TOUCH X`";
    EXPECT_FALSE(trap.ran()) << trap.log();
    EXPECT_EQ(filesIn(dir.path()),
              (std::set<std::string>{"trap-bin", base + ".SC1", base + ".REP"}));
    EXPECT_TRUE(readBytes(base + ".SC1").empty());
    EXPECT_EQ(readText(base + ".REP"), startLines(base, 0));
}

// An empty line is the empty base name: the files are .SC1 (created empty) and
// .REP, there is nothing to back up, and the session goes on to the main menu.
TEST_F(TypedInputTest, EmptyNameOpensDotSc1AndReachesTheMenu) {
    console.typeLine("");
    Outcome outcome = runUntilStopped([this] { session::startSession(state, ui); });
    ASSERT_FALSE(outcome.ended || outcome.exhausted) << outcome.end.message;

    EXPECT_EQ(state.baseName, "");
    EXPECT_EQ(row(3), padded(NAME_PROMPT));
    EXPECT_EQ(row(4), padded(openRow("")));
    EXPECT_EQ(row(5), padded("length:  0 "));
    EXPECT_EQ(state.scenery.table.objectCount, 0);
    EXPECT_EQ(filesIn(dir.path()), (std::set<std::string>{".SC1", ".REP"}));
    EXPECT_TRUE(readBytes(".SC1").empty());
    EXPECT_EQ(readText(".REP"), startLines("", 0));

    console.type("5");
    outcome = runUntilStopped([this] { menu::runMainMenu(state, ui); });
    EXPECT_TRUE(outcome.ended);
    EXPECT_EQ(outcome.end.status, 0);
    EXPECT_EQ(readText(".REP"), startLines("", 0));
}

// The line input takes 255 characters; each one beyond them rings the bell and is
// dropped. A name that long makes file names the system refuses, and the program
// ends with a message that names the file and the reason, having created nothing.
TEST_F(TypedInputTest, FiveThousandCharactersStopAtTheLongestLine) {
    console.typeLine(std::string(5000, 'a'));
    Outcome outcome = runUntilStopped([this] { session::startSession(state, ui); });

    const std::string base(255, 'A');
    EXPECT_EQ(state.baseName, base);
    EXPECT_EQ(console.bells, 5000 - 255);
    const std::vector<std::string> echo = screenRows({NAME_PROMPT + std::string(255, 'a')});
    ASSERT_EQ(echo.size(), 4u);
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(row(3 + r), echo[static_cast<std::size_t>(r)]) << "row " << 3 + r;

    ASSERT_TRUE(outcome.ended) << screen.dump();
    EXPECT_NE(outcome.end.status, 0);
    EXPECT_NE(outcome.end.message.find(base + ".SC1"), std::string::npos) << outcome.end.message;
    EXPECT_NE(outcome.end.message.find(std::strerror(ENAMETOOLONG)), std::string::npos)
        << outcome.end.message;
    EXPECT_TRUE(filesIn(dir.path()).empty());
}

// ---- Keys a line input ignores ----

// Control characters, Esc and extended keys (arrows, function and editing keys)
// typed into the name: none of them is added, echoed or acted on.
TEST_F(TypedInputTest, ControlAndExtendedKeysInALineAreIgnored) {
    const auto bytes = sceneryWith({{1, 1}}).build();
    ASSERT_TRUE(sc1::writeFile("ABC.SC1", bytes));
    console.type("a");
    for (const std::string& key :
         {std::string("\x01"), console::KEY_ESC, console::KEY_TAB, std::string("\x7f"),
          std::string("\x07"), std::string("\n"), std::string("\x1a"), console::KEY_UP,
          console::KEY_LEFT, console::KEY_PGDN, console::functionKey(1), console::functionKey(10),
          console::KEY_DEL, console::KEY_HOME, console::KEY_INS, std::string(1, '\0')})
        console.type(key);
    console.typeText("bc").type(console::KEY_ESC).type(console::KEY_ENTER);

    Outcome outcome = runUntilStopped([this] { session::startSession(state, ui); });
    ASSERT_FALSE(outcome.ended || outcome.exhausted) << outcome.end.message;

    EXPECT_EQ(state.baseName, "ABC");
    EXPECT_EQ(row(3), padded(NAME_PROMPT + "abc"));
    EXPECT_EQ(row(4), padded(openRow("ABC")));
    EXPECT_EQ(console.bells, 0);
    EXPECT_EQ(readBytes("ABC.BAK"), bytes);
}

// The same through the terminal's byte stream: escape sequences become extended
// keys and are ignored, bytes that are not UTF-8 (and characters the PC set shows
// only as control glyphs) are dropped, and a UTF-8 letter becomes its PC byte.
TEST_F(TypedInputTest, TerminalEscapeSequencesAndBadUtf8InALine) {
    const auto bytes = sceneryWith({{3, 2}}).build();
    ASSERT_TRUE(sc1::writeFile("ABC\xc3\xa4.SC1", bytes));
    std::string pending =
        "a\x1b[A\x1b[1;5D\x1bOP\x1b[3~\x1b[15~\x01\x02\t"  // Up, Ctrl-Left, F1, Del, F5, controls
        "\xff\xfe\x80\xed\xa0\x80\xc0\xaf"                 // not UTF-8: stray, surrogate, overlong
        "b\xe2\x86\x91"                                    // an arrow glyph: PC 24, a control code
        "c\xc3\xa4\r";                                     // ä is PC 0x84
    for (const std::string& key : terminal::takeKeys(pending, true)) console.type(key);
    EXPECT_TRUE(pending.empty());

    Outcome outcome = runUntilStopped([this] { session::startSession(state, ui); });
    ASSERT_FALSE(outcome.ended || outcome.exhausted) << outcome.end.message;

    EXPECT_EQ(state.baseName, "ABC\x84");
    EXPECT_EQ(row(3), padded(NAME_PROMPT + "abc\x84"));
    EXPECT_EQ(filesIn(dir.path()),
              (std::set<std::string>{"ABC\xc3\xa4.SC1", "ABC\xc3\xa4.BAK", "ABC\xc3\xa4.REP"}));
    EXPECT_EQ(readBytes("ABC\xc3\xa4.BAK"), bytes);
    EXPECT_EQ(state.scenery.table.objectCount, 2);
}

// ---- Corrections in the move dialog ----

struct CorrectionCase {
    const char* label;
    std::string text;
    std::int32_t correction;
    std::string field;  // the 11 characters the field then shows
};
// Shown by the test output for a case: its name and its main values.
void PrintTo(const CorrectionCase& c, std::ostream* os) {
    *os << c.label << ": \"" << c.text << "\" -> " << c.correction;
}

const std::string FORTY_NINES(40, '9');

const CorrectionCase CORRECTION_CASES[] = {
    // Far beyond the 32-bit range: held at the largest correction of its sign.
    {"FortyNines", FORTY_NINES, 2147483647, " 32768.0000"},
    {"MinusFortyNines", "-" + FORTY_NINES, -2147483647 - 1, "-32768.0000"},
    {"FortyHexDigits", "&H" + std::string(40, 'F'), 2147483647, " 32768.0000"},
    // Only the first four decimals count.
    {"FortyDecimals", "1.1234" + std::string(36, '9'), 65536 + 8087, "     1.1234"},
    {"FortyLeadingZeros", std::string(39, '0') + "5", 5 * 65536, "     5.0000"},
    {"FortyDigitsAndExponent", "1" + std::string(39, '0') + "E-38", 10 * 65536, "    10.0000"},
};

class CorrectionTest : public SessionTest, public ::testing::WithParamInterface<CorrectionCase> {};

void startAndOpenDialog(RecordingBackend& console) {
    ASSERT_TRUE(sc1::writeFile("ABC.SC1", sceneryWith({{2, 1}}).build()));
    console.typeLine("abc").type("2");
}

TEST_P(CorrectionTest, NorthAndEastTakeADefinedValue) {
    const CorrectionCase& c = GetParam();
    startAndOpenDialog(console);
    console.type(console::KEY_ENTER).typeLine(c.text);
    console.type(console::KEY_DOWN).type(console::KEY_ENTER).typeLine(c.text);

    Outcome outcome = runProgram();
    ASSERT_TRUE(outcome.exhausted) << outcome.end.message << screen.dump();
    EXPECT_EQ(state.move.northCorrection, c.correction);
    EXPECT_EQ(state.move.eastCorrection, c.correction);
    EXPECT_EQ(row(5).substr(0, 17), "North Correction ");
    EXPECT_EQ(row(5).substr(17, 11), c.field) << screen.dump();
    EXPECT_EQ(row(6).substr(17, 11), c.field) << screen.dump();
}

INSTANTIATE_TEST_SUITE_P(LongCorrections, CorrectionTest, ::testing::ValuesIn(CORRECTION_CASES),
                         [](const auto& param) { return std::string(param.param.label); });

// Tab, arrows, Esc, function keys and control characters typed while a correction
// is entered stay out of the text and do not move the field selection.
TEST_F(TypedInputTest, KeysInsideTheCorrectionEntryAreIgnored) {
    startAndOpenDialog(console);
    console.type(console::KEY_ENTER).type("1");
    for (const std::string& key :
         {console::KEY_ESC, console::KEY_TAB, console::KEY_UP, console::KEY_RIGHT,
          console::functionKey(2), std::string("\x01")})
        console.type(key);
    console.typeText("2.").type(console::KEY_PGDN).typeText("5").type(console::KEY_ENTER);

    Outcome outcome = runProgram();
    ASSERT_TRUE(outcome.exhausted) << outcome.end.message;
    EXPECT_EQ(state.move.northCorrection, 819200);
    EXPECT_EQ(state.move.eastCorrection, 0);
    EXPECT_EQ(row(5).substr(17, 11), "    12.5000");
    EXPECT_EQ(row(6).substr(17, 11), "     0.0000");
    // Field 1 is still the selected one: drawn black on white.
    EXPECT_EQ(screen.cellAt(5, 18).bg, console::WHITE);
    EXPECT_EQ(screen.cellAt(6, 18).bg, console::BLACK);
}

std::uint32_t storedAt(const std::vector<std::uint8_t>& file, std::size_t at, int width) {
    std::uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = (value << 8) | file[at + static_cast<std::size_t>(i)];
    return value;
}

// The saturated corrections of forty digits applied by a move: every coordinate
// field of the tagged record wraps in its own width, nothing else changes.
TEST_F(TypedInputTest, FortyDigitCorrectionsMoveAndWrap) {
    sc1::Builder builder;
    builder.add(2).at(17000.25, 18000.5).range(7);
    builder.building(4, 17100, 17200);
    const auto before = builder.build();
    ASSERT_TRUE(sc1::writeFile("ABC.SC1", before));
    console.typeLine("abc").type("2");
    console.type(console::KEY_ENTER).typeLine(FORTY_NINES);
    console.type(console::KEY_DOWN).type(console::KEY_ENTER).typeLine("-" + FORTY_NINES);
    // [Tag Objects]: tag the polygon, back with Esc; then Right, Down to [Quit].
    console.type(console::KEY_DOWN).type(console::KEY_ENTER).type(" ").type(console::KEY_ESC);
    console.type(console::KEY_RIGHT).type(console::KEY_DOWN).type(console::KEY_ENTER);
    console.type("3").type("5");

    Outcome outcome = runProgram();
    ASSERT_TRUE(outcome.ended) << screen.dump();
    EXPECT_EQ(outcome.end.status, 0);

    const auto after = readBytes("ABC.SC1");
    ASSERT_EQ(after.size(), before.size());
    const std::size_t p = static_cast<std::size_t>(builder.positions(2)[0]);
    struct Field {
        std::size_t offset;
        int width;
        std::uint32_t added;
    };
    const Field fields[] = {{3, 2, 32767},
                            {5, 2, static_cast<std::uint32_t>(-32768)},
                            {19, 4, 0x7FFFFFFFu},
                            {11, 4, 0x80000000u}};
    auto expected = before;
    for (const Field& f : fields) {
        const std::uint32_t value = storedAt(before, p + f.offset, f.width) + f.added;
        for (int i = 0; i < f.width; ++i)
            expected[p + f.offset + static_cast<std::size_t>(i)] =
                static_cast<std::uint8_t>(value >> (8 * i));
    }
    EXPECT_EQ(after, expected);

    const std::string report = readText("ABC.REP");
    char logStart[16];
    std::snprintf(logStart, sizeof logStart, "\r\n%04X  ", static_cast<unsigned>(p));
    EXPECT_NE(report.find(logStart), std::string::npos) << report;
    EXPECT_TRUE(report.ends_with("done\r\n")) << report;
}

// ---- Kind numbers at the listing prompt ----

// Entries outside the 16-bit range, however many digits, are not numbers: each
// gets "Redo from start" and the prompt again. 32767 and -32768 are numbers that
// select no kind, and end the listing.
TEST_F(TypedInputTest, KindNumbersOutsideSixteenBitsAreRedone) {
    ASSERT_TRUE(sc1::writeFile("ABC.SC1", sceneryWith({{1, 2}, {4, 1}}).build()));
    const std::vector<std::string> refused = {"70000",  "-99999",    "32768",
                                              "-32769", FORTY_NINES, "-" + FORTY_NINES};
    console.typeLine("abc").type("1").typeLine("n");
    for (const std::string& entry : refused) console.typeLine(entry);
    // The in-range entries are typed with a leading blank, which marks where the
    // screen of the refused entries is taken.
    console.typeLine(" 32767").type("1").typeLine("n").typeLine(" -32768");

    std::vector<std::string> firstListing;
    int listings = 0;
    console.onKey = [&](const std::string& key) {
        if (key == " " && listings++ == 0)
            for (int r = 1; r <= 25; ++r) firstListing.push_back(row(r));
    };
    Outcome outcome = runProgram();
    ASSERT_TRUE(outcome.exhausted) << outcome.end.message;

    std::vector<std::string> lines = {REPORT_QUESTION + "n"};
    for (const std::string& entry : refused) {
        lines.push_back(LISTING_PROMPT + entry);
        lines.push_back("Redo from start");
    }
    lines.push_back(LISTING_PROMPT);
    const std::vector<std::string> expected = screenRows(lines);
    ASSERT_FALSE(firstListing.empty());
    for (std::size_t r = 0; r < expected.size(); ++r)
        EXPECT_EQ(firstListing[r], expected[r]) << "row " << r + 1;

    // Both in-range entries went back to the menu, which shows again.
    EXPECT_EQ(listings, 2);
    EXPECT_EQ(row(4), padded("         1 = Report per object only"));
    EXPECT_EQ(readText("ABC.REP"),
              startLines("ABC", static_cast<long long>(readBytes("ABC.SC1").size())));
}

}  // namespace
