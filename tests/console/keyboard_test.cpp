// Keys, line input and number input through the scripted console.
#include "console/keyboard.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "console/clock.h"
#include "console/keys.h"
#include "console/screen.h"
#include "support/fixtures.h"
#include "support/scripted.h"

using namespace console;
using testing_support::ScriptedBackend;
using testing_support::ScriptExhausted;

namespace {

// Feeds scripted key presses to the console's key, line and number readers and checks what they
// return, what they echo and how often the bell sounds. A test queues keys on a ScriptedBackend,
// joins it to a Screen in a Console, calls a reader, then inspects the backend and the screen.
// Keys must be queued before the read, because a wait on an empty script throws ScriptExhausted.
// Keys from type arrive once the program waits, while keys from typeAhead are in the buffer
// already. Expected rows are padded to 80 columns, so stray characters to the right of the text
// also fail a test.
std::string padded(const std::string& text) {
    return text + std::string(80 - text.size(), ' ');
}

// The length 2 is needed because the first byte is zero: without it the string would end there and
// be empty. Function keys 1 to 10 run from scan code 59 (';') to 68 ('D').
TEST(Keys, ExtendedKeysAreAZeroAndTheScanCode) {
    EXPECT_EQ(KEY_UP, std::string("\0H", 2));
    EXPECT_EQ(KEY_DOWN, std::string("\0P", 2));
    EXPECT_EQ(KEY_LEFT, std::string("\0K", 2));
    EXPECT_EQ(KEY_RIGHT, std::string("\0M", 2));
    EXPECT_EQ(KEY_PGUP, std::string("\0I", 2));
    EXPECT_EQ(KEY_PGDN, std::string("\0Q", 2));
    EXPECT_EQ(functionKey(1), std::string("\0;", 2));
    EXPECT_EQ(functionKey(10), std::string("\0D", 2));
}

TEST(Bell, SoundsOnTheDeviceWithTheScreenShownFirst) {
    ScriptedBackend script;
    Screen screen;
    const Console ui{screen, script};
    bell(ui);
    bell(ui);
    EXPECT_EQ(script.bells, 2);
    // Compares addresses: the backend must have been handed this very screen.
    EXPECT_EQ(script.shown, &screen);
}

TEST(Polling, AKeyReachesTheBufferOnlyWhenTheProgramWaits) {
    ScriptedBackend script;
    Screen screen;
    const Console ui{screen, script};
    script.type("a");
    EXPECT_EQ(pollKey(ui, 0), "");    // a glance finds nothing typed yet
    EXPECT_EQ(pollKey(ui, 50), "a");  // waiting lets it arrive
    EXPECT_EQ(pollKey(ui, 50), "");
    // Only the last poll uses up its 50; the one that found a key returned without running the
    // clock.
    EXPECT_EQ(script.clock, 50);
}

TEST(Polling, KeysTypedAheadWaitInTheBuffer) {
    ScriptedBackend script;
    Screen screen;
    const Console ui{screen, script};
    script.typeAhead({"1", "2"});
    EXPECT_EQ(waitKey(ui), "1");
    EXPECT_EQ(pollKey(ui, 0), "2");
}

TEST(Polling, KeysTypedDuringAPauseStayInTheBuffer) {
    ScriptedBackend script;
    Screen screen;
    const Console ui{screen, script};
    script.typeAhead({"x", "y"});
    // The pause must last its full 2000 although keys are waiting, and must take none of them.
    pause(ui, 2000);
    EXPECT_EQ(script.clock, 2000);
    EXPECT_EQ(pollKey(ui, 0), "x");
    EXPECT_EQ(waitKey(ui), "y");
}

TEST(Polling, WaitingWithAnEmptyScriptStopsTheRun) {
    ScriptedBackend script;
    Screen screen;
    const Console ui{screen, script};
    EXPECT_THROW(waitKey(ui), ScriptExhausted);
}

TEST(LineInput, EchoesAtTheCursorInTheCurrentColoursAndEndsOnTheNextRow) {
    ScriptedBackend script;
    Screen screen;
    const Console ui{screen, script};
    screen.locate(3, 38);
    screen.setColours(BLACK, WHITE);
    script.typeLine("abc");
    EXPECT_EQ(readLine(ui), "abc");
    // Column 38 is index 37 in the row's text. The cells hold character, foreground and
    // background, so black on white reads 0, 7.
    EXPECT_EQ(screen.rowText(3).substr(37, 4), "abc ");
    EXPECT_EQ(screen.cellAt(3, 39), (Cell{'b', 0, 7}));
    EXPECT_EQ(screen.cursorRow(), 4);
    EXPECT_EQ(screen.cursorColumn(), 1);
}

TEST(LineInput, BackspaceRemovesTheLastCharacterFromLineAndScreen) {
    ScriptedBackend script;
    Screen screen;
    const Console ui{screen, script};
    // The first Backspace turns "abx" into "ab", and c makes it "abc". Three of the next four
    // empty the line, and the fourth finds nothing to remove: it must not move the cursor, or z
    // would not land in column 1.
    script.typeText("abx")
        .type(KEY_BACKSPACE)
        .typeText("c")
        .type(KEY_BACKSPACE)
        .type(KEY_BACKSPACE)
        .type(KEY_BACKSPACE)
        .type(KEY_BACKSPACE)
        .typeLine("z");
    EXPECT_EQ(readLine(ui), "z");
    EXPECT_EQ(screen.rowText(1), padded("z"));
}

TEST(LineInput, BackspaceWorksAcrossTheWrapAtColumn80) {
    ScriptedBackend script;
    Screen screen;
    const Console ui{screen, script};
    // The a lands in column 79, b in column 80, and c wraps to row 2. The second Backspace must
    // therefore step back up to row 1 to blank the b.
    screen.locate(1, 79);
    script.typeText("abc").type(KEY_BACKSPACE).type(KEY_BACKSPACE).typeLine("");
    EXPECT_EQ(readLine(ui), "a");
    EXPECT_EQ(screen.rowText(1).substr(78), "a ");
    EXPECT_EQ(screen.rowText(2), padded(""));
}

TEST(LineInput, ControlAndExtendedKeysAreIgnored) {
    ScriptedBackend script;
    Screen screen;
    const Console ui{screen, script};
    // Tab and the byte 7F are dropped like the others: neither adds a space nor removes the a.
    script.type("a")
        .type(KEY_ESC)
        .type(KEY_UP)
        .type(KEY_TAB)
        .type(std::string(1, '\x01'))
        .type(functionKey(3))
        .type("\x7f")
        .typeLine("b");
    EXPECT_EQ(readLine(ui), "ab");
    EXPECT_EQ(screen.rowText(1), padded("ab"));
}

TEST(LineInput, RefusesCharactersBeyondTheLongestLineWithTheBell) {
    ScriptedBackend script;
    Screen screen;
    const Console ui{screen, script};
    // These keys arrive one at a time, so each of the 5 refused ones rings by itself, and Enter
    // still ends the full line.
    script.typeLine(std::string(MAX_LINE_LENGTH + 5, 'q'));
    EXPECT_EQ(readLine(ui), std::string(MAX_LINE_LENGTH, 'q'));
    EXPECT_EQ(script.bells, 5);
}

// One string per key, because a group is a list of keys and not a text.
std::vector<std::string> characters(std::size_t count, char c) {
    return std::vector<std::string>(count, std::string(1, c));
}

// Takes the left list by value, so the keys are appended to a copy and the order typed is kept.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The groups leave out the closing Enter, which the test itself adds after the last one.
struct PasteCase {
    const char* what;
    std::vector<std::vector<std::string>> groups;  // the keys that reach the buffer together
    int bells;
    std::string line;
};
// Shown by the test output for a case.
void PrintTo(const PasteCase& c, std::ostream* os) {
    *os << c.what << " (" << c.bells << " bells)";
}

class PastedLines : public testing::TestWithParam<PasteCase> {};

// Characters beyond the longest line that come together (a paste, keys typed
// ahead) ring the bell once for the run; each refused key that had to be waited
// for rings it again.
TEST_P(PastedLines, RingTheBellOncePerRunOfRefusedCharacters) {
    const PasteCase& c = GetParam();
    ScriptedBackend script;
    Screen screen;
    const Console ui{screen, script};
    // Each group is queued by a call of its own. Joined into one, two pastes would count as a
    // single run and ring once instead of twice.
    for (const std::vector<std::string>& group : c.groups) script.typeAhead(group);
    script.type(KEY_ENTER);
    EXPECT_EQ(readLine(ui), c.line) << c.what;
    EXPECT_EQ(script.bells, c.bells) << c.what;
}

// The fill is q, so a refused r, x or y that slipped into the line would show.
const std::string FULL(MAX_LINE_LENGTH, 'q');

// Extended keys inside a refused run do not end it, but a Backspace that makes room does. With a
// limit of 255, the last case takes 255 q and refuses the 256th (first bell); Backspace leaves
// 254, a fits, b is refused (second bell), and c belongs to the same run. In the fourth case the
// paste rings once, then x and y once each, which makes 3.
INSTANTIATE_TEST_SUITE_P(
    LineInput, PastedLines,
    testing::Values(
        PasteCase{"a line that just fits", {characters(MAX_LINE_LENGTH, 'q')}, 0, FULL},
        PasteCase{"a long paste", {characters(20000, 'q')}, 1, FULL},
        PasteCase{"two pastes", {characters(300, 'q'), characters(300, 'r')}, 2, FULL},
        PasteCase{
            "a paste, then keys typed one by one", {characters(260, 'q'), {"x"}, {"y"}}, 3, FULL},
        PasteCase{"the line filled by typing, then a paste",
                  {characters(MAX_LINE_LENGTH, 'q'), characters(50, 'r')},
                  1,
                  FULL},
        PasteCase{
            "extended keys inside the refused run",
            {characters(260, 'q') + std::vector<std::string>{KEY_UP, KEY_ESC} + characters(5, 'r')},
            1,
            FULL},
        PasteCase{"Backspace makes room inside the paste",
                  {characters(256, 'q') + std::vector<std::string>{KEY_BACKSPACE, "a", "b", "c"}},
                  2,
                  std::string(MAX_LINE_LENGTH - 1, 'q') + "a"}));

TEST(LineInput, PcCharactersAboveAsciiAreTaken) {
    ScriptedBackend script;
    Screen screen;
    const Console ui{screen, script};
    script.type("\x8e").typeLine("bc");
    // Split in two because a hex escape takes in every hex digit after it: b and c would become
    // part of the number.
    EXPECT_EQ(readLine(ui),
              "\x8e"
              "bc");
}

// For a refused text the value is not compared; the cases put 0 there.
struct NumberCase {
    const char* text;
    bool accepted;
    int value;
};
// Shown by the test output for a case.
void PrintTo(const NumberCase& c, std::ostream* os) {
    *os << "\"" << testing_support::escaped(c.text) << "\" -> "
        << (c.accepted ? std::to_string(c.value) : "refused");
}

class WholeNumbers : public ::testing::TestWithParam<NumberCase> {};

TEST_P(WholeNumbers, AreReadOrRefused) {
    const NumberCase& c = GetParam();
    std::optional<int> got = parseWholeNumber(c.text);
    // Must stop the test on a mismatch, since the next step reads the value out of the optional.
    ASSERT_EQ(got.has_value(), c.accepted) << c.text;
    if (c.accepted) {
        EXPECT_EQ(*got, c.value) << c.text;
    }
}

// The range is that of a signed 16-bit number, and a value outside it is refused, not wrapped:
// 70000 must not come back as 4464. Blank text counts as 0 and spaces around a number are skipped,
// but a space inside it or a sign alone is refused. The long row of nines exceeds even 64 bits.
INSTANTIATE_TEST_SUITE_P(
    Entries, WholeNumbers,
    ::testing::Values(NumberCase{"10", true, 10}, NumberCase{"", true, 0},
                      NumberCase{"   ", true, 0}, NumberCase{" 7 ", true, 7},
                      NumberCase{"-3", true, -3}, NumberCase{"+4", true, 4},
                      NumberCase{"32767", true, 32767}, NumberCase{"-32768", true, -32768},
                      NumberCase{"32768", false, 0}, NumberCase{"70000", false, 0},
                      NumberCase{"-99999", false, 0}, NumberCase{"2.5", false, 0},
                      NumberCase{"3x", false, 0}, NumberCase{"x3", false, 0},
                      NumberCase{"-", false, 0}, NumberCase{"1 2", false, 0},
                      NumberCase{"99999999999999999999999999", false, 0}));

TEST(NumberInput, RefusesWhatIsNotANumberWithRedoFromStart) {
    ScriptedBackend script;
    Screen screen;
    const Console ui{screen, script};
    // The refused entry stays on row 1, the message takes row 2, and the prompt is printed again
    // on row 3 for the second line.
    script.typeLine("3x").typeLine("12");
    EXPECT_EQ(readWholeNumber(ui, "kind"), 12);
    EXPECT_EQ(screen.rowText(1), padded("kind? 3x"));
    EXPECT_EQ(screen.rowText(2), padded("Redo from start"));
    EXPECT_EQ(screen.rowText(3), padded("kind? 12"));
    EXPECT_EQ(screen.cursorRow(), 4);
}

}  // namespace
