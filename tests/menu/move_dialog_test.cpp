// The move dialog through the scripted console: the form, the field selection,
// the correction entry and "[Remove all Tags]" with its pause.
#include "menu/move_dialog.h"

#include <string>
#include <vector>

#include "console/keyboard.h"
#include "console/keys.h"
#include "console/screen.h"
#include "move/move_state.h"
#include "move/tagging_fixture.h"

using namespace move_testing;
using console::KEY_DOWN;
using console::KEY_ENTER;
using console::KEY_ESC;
using console::KEY_LEFT;
using console::KEY_RIGHT;
using console::KEY_TAB;
using console::KEY_UP;

namespace {

const std::string HELP_LINE = "Use [TAB] or \x18\x19\x1a\x1b to select field, [Enter] to activate";

class MoveDialogTest : public TaggingTest {
  protected:
    // Keys that select field f from field 1, one at a time.
    void selectField(int f) {
        for (int i = 1; i < f; ++i) console.type(KEY_TAB);
    }
    bool runDialog() { return runDialog(console); }
    // The dialog on the fixture's screen and another device.
    bool runDialog(console::Backend& device) {
        return returns([this, &device] {
            menu::runMoveDialog({screen, device}, scenery.table, move);
        });
    }
};

TEST_F(MoveDialogTest, FormOnEntry) {
    setPolygons(3);
    move.northCorrection = 819200;
    move.eastCorrection = -3 * 65536;
    screen.locate(10, 14);  // where the menu leaves the cursor

    EXPECT_FALSE(runDialog());

    ASSERT_EQ(HELP_LINE.size(), 54u);
    EXPECT_EQ(row(3), padded(HELP_LINE));
    EXPECT_EQ(row(5), padded("North Correction     12.5000      [Tag Objects]       "
                             "[Remove all Tags]"));
    EXPECT_EQ(row(6), padded("East  Correction     -3.0000      [Tag Rectangle]     [Quit]"));
    for (int r : {1, 2, 4}) EXPECT_EQ(row(r), padded("")) << r;
    for (int r = 7; r <= 25; ++r) EXPECT_EQ(row(r), padded("")) << r;
    // Field 1 is selected: its 11 characters black on white, nothing else.
    EXPECT_TRUE(highlighted(5, 18, 28));
    EXPECT_EQ(highlightedField(), 1);
    EXPECT_EQ(screen.cellAt(5, 17).bg, console::BLACK);
    EXPECT_EQ(screen.cellAt(5, 29).bg, console::BLACK);
    // The cursor stands at the start of the selected field, in normal colours.
    EXPECT_EQ(screen.cursorRow(), 5);
    EXPECT_EQ(screen.cursorColumn(), 18);
    EXPECT_EQ(screen.foregroundColour(), console::WHITE);
    EXPECT_EQ(screen.backgroundColour(), console::BLACK);
}

struct FieldMove {
    int from;
    std::string keyName;
    std::string key;
    int to;
};
// Shown by the test output for a case: its name and its main values.
void PrintTo(const FieldMove& c, std::ostream* os) {
    *os << "field " << c.from << " " << c.keyName << " -> field " << c.to;
}

const FieldMove FIELD_MOVES[] = {
    {1, "Tab", KEY_TAB, 2},
    {1, "Down", KEY_DOWN, 2},
    {1, "Up", KEY_UP, 6},
    {1, "Right", KEY_RIGHT, 3},
    {1, "Left", KEY_LEFT, 6},
    {2, "Tab", KEY_TAB, 3},
    {2, "Down", KEY_DOWN, 3},
    {2, "Up", KEY_UP, 1},
    {2, "Right", KEY_RIGHT, 4},
    {2, "Left", KEY_LEFT, 6},
    {3, "Tab", KEY_TAB, 4},
    {3, "Down", KEY_DOWN, 4},
    {3, "Up", KEY_UP, 2},
    {3, "Right", KEY_RIGHT, 5},
    {3, "Left", KEY_LEFT, 1},
    {4, "Tab", KEY_TAB, 5},
    {4, "Down", KEY_DOWN, 5},
    {4, "Up", KEY_UP, 3},
    {4, "Right", KEY_RIGHT, 6},
    {4, "Left", KEY_LEFT, 2},
    {5, "Tab", KEY_TAB, 6},
    {5, "Down", KEY_DOWN, 6},
    {5, "Up", KEY_UP, 4},
    {5, "Right", KEY_RIGHT, 1},
    {5, "Left", KEY_LEFT, 3},
    {6, "Tab", KEY_TAB, 1},
    {6, "Down", KEY_DOWN, 1},
    {6, "Up", KEY_UP, 5},
    {6, "Right", KEY_RIGHT, 1},
    {6, "Left", KEY_LEFT, 4},
    // Shift with an arrow moves as the arrow does.
    {3, "ShiftDown", console::KEY_SHIFT_DOWN, 4},
    {3, "ShiftUp", console::KEY_SHIFT_UP, 2},
    {3, "ShiftRight", console::KEY_SHIFT_RIGHT, 5},
    {3, "ShiftLeft", console::KEY_SHIFT_LEFT, 1},
    // Keys that move nothing.
    {1, "Esc", KEY_ESC, 1},
    {4, "Esc", KEY_ESC, 4},
    {3, "PgDn", console::KEY_PGDN, 3},
    {2, "Space", " ", 2},
    {5, "Digit", "5", 5},
    {6, "Home", console::KEY_HOME, 6},
};

class FieldMoveTest : public MoveDialogTest, public ::testing::WithParamInterface<FieldMove> {};

TEST_P(FieldMoveTest, SelectsTheFieldOfTheTable) {
    const FieldMove& m = GetParam();
    setPolygons(3);
    selectField(m.from);
    console.type(m.key);
    EXPECT_FALSE(runDialog());
    EXPECT_EQ(highlightedField(), m.to) << screen.dump();
    const FieldPlace p = fieldPlace(m.to);
    EXPECT_TRUE(highlighted(p.row, p.column, p.column + p.width - 1));
    EXPECT_EQ(screen.cursorRow(), p.row);
    EXPECT_EQ(screen.cursorColumn(), p.column);
}

INSTANTIATE_TEST_SUITE_P(Table, FieldMoveTest, ::testing::ValuesIn(FIELD_MOVES),
                         [](const auto& param) {
                             return "From" + std::to_string(param.param.from) + param.param.keyName;
                         });

// Esc while a field is selected leaves the screen, the corrections and the tags
// exactly as they were, whichever field is selected.
TEST_F(MoveDialogTest, EscChangesNothing) {
    for (int field = 1; field <= 6; ++field) {
        SCOPED_TRACE(field);
        setPolygons(4);
        tagOnly({2});
        move.northCorrection = 65536;
        move.eastCorrection = -32768;
        std::vector<std::string> before;
        {
            testing_support::ScriptedBackend& script = restart();
            for (int i = 1; i < field; ++i) script.type(KEY_TAB);
            EXPECT_FALSE(runDialog());
            before = screenCells();
        }
        testing_support::ScriptedBackend& script = restart();
        for (int i = 1; i < field; ++i) script.type(KEY_TAB);
        script.type(KEY_ESC).type(KEY_ESC);
        EXPECT_FALSE(runDialog());
        EXPECT_EQ(screenCells(), before);
        EXPECT_EQ(move.northCorrection, 65536);
        EXPECT_EQ(move.eastCorrection, -32768);
        EXPECT_EQ(taggedIndices(), std::vector<int>{2});
    }
}

// A key that is already waiting when a pass of the selection begins is dropped;
// of keys typed together, every second one is acted on.
TEST_F(MoveDialogTest, AKeyWaitingAtTheStartOfAPassIsThrownAway) {
    struct Case {
        int keys;
        int field;
    };
    for (const Case c : {Case{1, 2}, Case{2, 2}, Case{3, 3}, Case{4, 3}, Case{5, 4}}) {
        SCOPED_TRACE(c.keys);
        testing_support::ScriptedBackend& script = restart();
        script.typeAhead(std::vector<std::string>(static_cast<std::size_t>(c.keys), KEY_TAB));
        EXPECT_FALSE(runDialog());
        EXPECT_EQ(highlightedField(), c.field);
    }
    // Keys typed one after the other, each while the program waits, all count.
    testing_support::ScriptedBackend& script = restart();
    script.type(KEY_TAB).type(KEY_TAB).type(KEY_TAB);
    EXPECT_FALSE(runDialog());
    EXPECT_EQ(highlightedField(), 4);
}

struct CorrectionEntry {
    const char* label;
    int field;
    std::string text;
    std::int32_t correction;
    std::string shown;  // the 11 characters of the field afterwards
};
// Shown by the test output for a case: its name and its main values.
void PrintTo(const CorrectionEntry& c, std::ostream* os) {
    *os << c.label << ": field " << c.field << " \"" << c.text << "\" -> " << c.correction;
}

const CorrectionEntry CORRECTION_ENTRIES[] = {
    {"NorthTwelveAndAHalf", 1, "12.5", 819200, "    12.5000"},
    {"NorthMinusAQuarter", 1, "-0.25", -16384, "    -0.2500"},
    {"EastMinusThree", 2, "-3", -196608, "    -3.0000"},
    {"EastMinusTwelveAndAHalf", 2, "-12.5", -819200, "   -12.5000"},
    {"NorthCommaIsNoPoint", 1, "3,5", 196608, "     3.0000"},
    {"EastNoDigits", 2, "abc", 0, "     0.0000"},
};

class CorrectionEntryTest : public MoveDialogTest,
                            public ::testing::WithParamInterface<CorrectionEntry> {};

TEST_P(CorrectionEntryTest, SetsTheCorrectionAndShowsIt) {
    const CorrectionEntry& c = GetParam();
    std::int32_t& edited = c.field == 1 ? move.northCorrection : move.eastCorrection;
    std::int32_t& other = c.field == 1 ? move.eastCorrection : move.northCorrection;
    edited = 5 * 65536;
    other = 7 * 65536;
    selectField(c.field);
    console.type(KEY_ENTER).typeLine(c.text);

    EXPECT_FALSE(runDialog());
    EXPECT_EQ(edited, c.correction);
    EXPECT_EQ(other, 7 * 65536);
    const FieldPlace p = fieldPlace(c.field);
    EXPECT_EQ(row(p.row).substr(17, 11), c.shown);
    // The entry is over: the selection shows the same field highlighted and row 3
    // holds the help line again.
    EXPECT_EQ(highlightedField(), c.field);
    EXPECT_EQ(row(3), padded(HELP_LINE));
}

INSTANTIATE_TEST_SUITE_P(Texts, CorrectionEntryTest, ::testing::ValuesIn(CORRECTION_ENTRIES),
                         [](const auto& param) { return std::string(param.param.label); });

// While the line is typed: row 3 blank, the field's 11 characters blanked black on
// white, the echo in the same colours from column 18.
TEST_F(MoveDialogTest, CorrectionEntryOnTheField) {
    move.eastCorrection = 819200;
    selectField(2);
    console.type(KEY_ENTER).typeText("-3");

    EXPECT_FALSE(runDialog());  // stops inside the line entry
    EXPECT_EQ(row(3), padded(""));
    EXPECT_EQ(row(6).substr(17, 11), "-3         ");
    EXPECT_TRUE(highlighted(6, 18, 28));
    EXPECT_EQ(screen.cellAt(6, 29).bg, console::BLACK);
    EXPECT_EQ(screen.cursorRow(), 6);
    EXPECT_EQ(screen.cursorColumn(), 20);
    EXPECT_EQ(move.eastCorrection, 819200);
}

// Activating a field from 3 on shows "[Esc] returns to menu" on row 3, the rest of
// the row blanked up to column 79.
TEST_F(MoveDialogTest, RowThreeWhileAFieldIsActive) {
    setPolygons(3);
    selectField(3);
    console.type(KEY_ENTER);
    EXPECT_FALSE(runDialog());  // stops in the tag browser
    EXPECT_EQ(row(3), padded("[Esc] returns to menu"));
}

TEST_F(MoveDialogTest, AnEmptyEntryKeepsTheCorrection) {
    move.northCorrection = 819200;
    move.eastCorrection = -16384;
    console.type(KEY_ENTER).typeLine("");
    console.type(KEY_TAB).type(KEY_ENTER).typeLine("");

    EXPECT_FALSE(runDialog());
    EXPECT_EQ(move.northCorrection, 819200);
    EXPECT_EQ(move.eastCorrection, -16384);
    EXPECT_EQ(row(5).substr(17, 11), "    12.5000");
    EXPECT_EQ(row(6).substr(17, 11), "    -0.2500");
}

// The corrections outlive the dialog and are shown again on the next entry; the
// current object starts again at 1.
TEST_F(MoveDialogTest, CorrectionsSurviveAReturnAndTheCurrentObjectStartsAfresh) {
    setPolygons(20);
    console.type(KEY_ENTER).typeLine("12.5");
    console.type(KEY_DOWN).type(KEY_ENTER).typeLine("-3");
    // [Tag Objects]: four steps down, back with Esc; then [Quit].
    console.type(KEY_TAB).type(KEY_ENTER);
    for (int i = 0; i < 4; ++i) console.type(KEY_DOWN);
    console.type(KEY_ESC).type(KEY_LEFT).type(KEY_LEFT).type(KEY_ENTER);

    ASSERT_TRUE(runDialog()) << screen.dump();
    EXPECT_EQ(move.northCorrection, 819200);
    EXPECT_EQ(move.eastCorrection, -196608);
    EXPECT_EQ(move.currentObject, 5);  // where the browsing ended
    // [Quit] leaves the screen as it is.
    EXPECT_EQ(row(3), padded("[Esc] returns to menu"));

    screen.clearWindow();  // the menu's screen
    console.type(KEY_RIGHT).type(KEY_ENTER);
    EXPECT_FALSE(runDialog());
    EXPECT_EQ(row(5).substr(17, 11), "    12.5000");
    EXPECT_EQ(row(6).substr(17, 11), "    -3.0000");
    EXPECT_EQ(move.currentObject, 1);
    EXPECT_TRUE(highlighted(19, 1, 79));
    EXPECT_EQ(row(19).substr(0, 8), "   2   1");
}

// A line far longer than the field is echoed over the fields beside it; after the
// entry rows 5 and 6 show the labels and the six fields again, and nothing of the
// echo is left below them.
TEST_F(MoveDialogTest, ALongEntryLeavesTheFormIntact) {
    const std::string form5 =
        padded("North Correction  32768.0000      [Tag Objects]       [Remove all Tags]");
    const std::string form6 =
        padded("East  Correction      7.0000      [Tag Rectangle]     [Quit]");
    console.type(KEY_ENTER).typeLine(std::string(40, '9'));
    console.type(KEY_TAB).type(KEY_ENTER).typeLine("7" + std::string(254, ' '));

    EXPECT_FALSE(runDialog());
    EXPECT_EQ(move.northCorrection, 2147483647);
    EXPECT_EQ(move.eastCorrection, 7 * 65536);
    EXPECT_EQ(row(5), form5);
    EXPECT_EQ(row(6), form6);
    for (int r = 7; r <= 24; ++r) EXPECT_EQ(row(r), padded("")) << r;
    EXPECT_EQ(highlightedField(), 2);
    for (int c = 1; c <= 80; ++c) {
        EXPECT_EQ(screen.cellAt(5, c).bg, console::BLACK) << c;
        if (c < 18 || c > 28) {
            EXPECT_EQ(screen.cellAt(6, c).bg, console::BLACK) << c;
        }
    }
}

// The scripted console that notes the screen when the program pauses.
class PauseWatchingBackend : public testing_support::ScriptedBackend {
  public:
    void sleep(int milliseconds) override {
        row3AtPause.push_back(shown ? shown->rowText(3) : std::string());
        bellsAtPause.push_back(bells);
        ScriptedBackend::sleep(milliseconds);
    }
    std::vector<std::string> row3AtPause;
    std::vector<int> bellsAtPause;
};

TEST_F(MoveDialogTest, RemoveAllTags) {
    for (bool anyTagged : {true, false}) {
        SCOPED_TRACE(anyTagged);
        setPolygons(6);
        if (anyTagged) tagOnly({1, 4, 6});
        PauseWatchingBackend script;
        screen.reset();
        script.type(KEY_RIGHT).type(KEY_RIGHT).type(KEY_ENTER);
        // Two keys typed during the pause: Left is thrown away when the selection
        // resumes (it would select field 3), Down is acted on: field 5 to 6.
        script.typeAhead({KEY_LEFT, KEY_DOWN});

        EXPECT_FALSE(runDialog(script));
        EXPECT_TRUE(taggedIndices().empty());
        EXPECT_EQ(script.sleeps, std::vector<int>{2000});
        EXPECT_EQ(script.clock, 2000);
        ASSERT_EQ(script.row3AtPause.size(), 1u);
        EXPECT_EQ(script.row3AtPause[0], padded("D O N E !"));
        EXPECT_EQ(script.bellsAtPause, std::vector<int>{1});
        EXPECT_EQ(script.bells, 1);
        EXPECT_EQ(highlightedField(), 6);
        EXPECT_EQ(row(3), padded(HELP_LINE));
    }
}

// Called on its own, the pause waits two seconds on the clock and reads no key.
TEST_F(MoveDialogTest, PauseLeavesTypedKeysInTheBuffer) {
    console.typeAhead({"a", "b"});
    menu::pauseTwoSeconds(ui);
    EXPECT_EQ(console.sleeps, std::vector<int>{2000});
    EXPECT_EQ(console::pollKey(ui, 0), "a");
    EXPECT_EQ(console::pollKey(ui, 0), "b");
}

}  // namespace

namespace {

// The dialog and the tag browser set the colours they print in: entered with
// other colours in force, they draw what they draw from normal colours.
TEST_F(MoveDialogTest, DrawsTheSameWhateverColoursWereInForce) {
    struct Case {
        const char* name;
        std::vector<std::string> keys;
    } cases[] = {
        {"the form", {}},
        {"a correction typed", {KEY_ENTER, "1", "2"}},
        {"the tag browser", {KEY_RIGHT, KEY_ENTER, KEY_DOWN}},
        {"the first corner", {KEY_LEFT, KEY_LEFT, KEY_ENTER, KEY_DOWN}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> fromNormal;
        for (int fg : {console::WHITE, console::BLACK, 14}) {
            setPolygons(20);
            testing_support::ScriptedBackend& script = restart();
            for (const std::string& key : c.keys) script.type(key);
            screen.setColours(fg, fg == console::WHITE ? console::BLACK : console::WHITE);
            EXPECT_FALSE(runDialog());
            if (fg == console::WHITE)
                fromNormal = screenCells();
            else
                EXPECT_EQ(screenCells(), fromNormal) << "foreground " << fg;
        }
    }
}

}  // namespace
