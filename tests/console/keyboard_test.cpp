// Keys, line input and number input through the scripted console.
#include "console/keyboard.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "console/clock.h"
#include "console/keys.h"
#include "console/screen.h"
#include "console/scripted.h"
#include "support/fixtures.h"

using namespace console;

namespace {

std::string padded(const std::string& text) {
    return text + std::string(80 - text.size(), ' ');
}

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

TEST(Polling, AKeyReachesTheBufferOnlyWhenTheProgramWaits) {
    ScriptedBackend script;
    script.type("a");
    EXPECT_EQ(pollKey(0), "");    // a glance finds nothing typed yet
    EXPECT_EQ(pollKey(50), "a");  // waiting lets it arrive
    EXPECT_EQ(pollKey(50), "");
    EXPECT_EQ(script.clock, 50);
}

TEST(Polling, KeysTypedAheadWaitInTheBuffer) {
    ScriptedBackend script;
    script.typeAhead({"1", "2"});
    EXPECT_EQ(waitKey(), "1");
    EXPECT_EQ(pollKey(0), "2");
}

TEST(Polling, KeysTypedDuringAPauseStayInTheBuffer) {
    ScriptedBackend script;
    script.typeAhead({"x", "y"});
    pause(2000);
    EXPECT_EQ(script.clock, 2000);
    EXPECT_EQ(pollKey(0), "x");
    EXPECT_EQ(waitKey(), "y");
}

TEST(Polling, WaitingWithAnEmptyScriptStopsTheRun) {
    ScriptedBackend script;
    EXPECT_THROW(waitKey(), ScriptExhausted);
}

TEST(LineInput, EchoesAtTheCursorInTheCurrentColoursAndEndsOnTheNextRow) {
    ScriptedBackend script;
    locate(3, 38);
    setColours(BLACK, WHITE);
    script.typeLine("abc");
    EXPECT_EQ(readLine(), "abc");
    EXPECT_EQ(rowText(3).substr(37, 4), "abc ");
    EXPECT_EQ(cellAt(3, 39), (Cell{'b', 0, 7}));
    EXPECT_EQ(cursorRow(), 4);
    EXPECT_EQ(cursorColumn(), 1);
}

TEST(LineInput, BackspaceRemovesTheLastCharacterFromLineAndScreen) {
    ScriptedBackend script;
    script.typeText("abx")
        .type(KEY_BACKSPACE)
        .typeText("c")
        .type(KEY_BACKSPACE)
        .type(KEY_BACKSPACE)
        .type(KEY_BACKSPACE)
        .type(KEY_BACKSPACE)
        .typeLine("z");
    EXPECT_EQ(readLine(), "z");
    EXPECT_EQ(rowText(1), padded("z"));
}

TEST(LineInput, BackspaceWorksAcrossTheWrapAtColumn80) {
    ScriptedBackend script;
    locate(1, 79);
    script.typeText("abc").type(KEY_BACKSPACE).type(KEY_BACKSPACE).typeLine("");
    EXPECT_EQ(readLine(), "a");
    EXPECT_EQ(rowText(1).substr(78), "a ");
    EXPECT_EQ(rowText(2), padded(""));
}

TEST(LineInput, ControlAndExtendedKeysAreIgnored) {
    ScriptedBackend script;
    script.type("a")
        .type(KEY_ESC)
        .type(KEY_UP)
        .type(KEY_TAB)
        .type(std::string(1, '\x01'))
        .type(functionKey(3))
        .type("\x7f")
        .typeLine("b");
    EXPECT_EQ(readLine(), "ab");
    EXPECT_EQ(rowText(1), padded("ab"));
}

TEST(LineInput, RefusesCharactersBeyondTheLongestLineWithTheBell) {
    ScriptedBackend script;
    script.typeLine(std::string(MAX_LINE_LENGTH + 5, 'q'));
    EXPECT_EQ(readLine(), std::string(MAX_LINE_LENGTH, 'q'));
    EXPECT_EQ(bellCount(), 5);
}

std::vector<std::string> characters(std::size_t count, char c) {
    return std::vector<std::string>(count, std::string(1, c));
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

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
    for (const std::vector<std::string>& group : c.groups) script.typeAhead(group);
    script.type(KEY_ENTER);
    EXPECT_EQ(readLine(), c.line) << c.what;
    EXPECT_EQ(bellCount(), c.bells) << c.what;
}

const std::string FULL(MAX_LINE_LENGTH, 'q');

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
    script.type("\x8e").typeLine("bc");
    EXPECT_EQ(readLine(),
              "\x8e"
              "bc");
}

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
    ASSERT_EQ(got.has_value(), c.accepted) << c.text;
    if (c.accepted) {
        EXPECT_EQ(*got, c.value) << c.text;
    }
}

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
    script.typeLine("3x").typeLine("12");
    EXPECT_EQ(readNumber("kind"), 12);
    EXPECT_EQ(rowText(1), padded("kind? 3x"));
    EXPECT_EQ(rowText(2), padded("Redo from start"));
    EXPECT_EQ(rowText(3), padded("kind? 12"));
    EXPECT_EQ(cursorRow(), 4);
}

}  // namespace
