// Terminal input bytes -> the program's key texts.
#include "terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "console/keys.h"
#include "support/fixtures.h"

using namespace console;
using namespace terminal;

namespace {

using Keys = std::vector<std::string>;

// A readable form of a key list for failure messages: printable keys as they
// are, others as hex, extended keys as 00:scan.
std::string show(const Keys& keys) {
    std::string out;
    char buffer[32];
    for (const std::string& k : keys) {
        if (!out.empty()) out += ' ';
        if (std::optional<MouseEvent> e = mouseEvent(k)) {
            std::snprintf(buffer, sizeof buffer, "mouse%c%d@%d,%d", e->press ? 'M' : 'm', e->button,
                          e->row, e->column);
        } else if (k.size() == 2 && k[0] == '\0') {
            std::snprintf(buffer, sizeof buffer, "00:%d", static_cast<unsigned char>(k[1]));
        } else if (k.size() == 1 && k[0] > 32 && k[0] < 127) {
            std::snprintf(buffer, sizeof buffer, "'%c'", k[0]);
        } else {
            std::snprintf(buffer, sizeof buffer, "%02x", static_cast<unsigned char>(k[0]));
        }
        out += buffer;
    }
    return "[" + out + "]";
}

Keys decodeAll(const std::string& bytes, bool timePassed = true) {
    std::string pending = bytes;
    Keys keys = takeKeys(pending, timePassed);
    return keys;
}

struct SequenceCase {
    const char* terminal;
    std::string bytes;
    Keys keys;
};
// Shown by the test output for a case.
void PrintTo(const SequenceCase& c, std::ostream* os) {
    *os << c.terminal << ": \"" << testing_support::escaped(c.bytes) << "\"";
}

class KeySequences : public testing::TestWithParam<SequenceCase> {};

TEST_P(KeySequences, DecodeToThePcKey) {
    const SequenceCase& c = GetParam();
    // Complete sequences decode the same whether or not the Esc delay has passed.
    for (bool timePassed : {false, true}) {
        std::string pending = c.bytes;
        Keys keys = takeKeys(pending, timePassed);
        EXPECT_EQ(show(keys), show(c.keys)) << c.terminal << (timePassed ? " (late)" : "");
        EXPECT_EQ(pending, "") << c.terminal;
    }
}

const std::string S = "\x1b";

INSTANTIATE_TEST_SUITE_P(
    Terminals, KeySequences,
    testing::Values(
        // Cursor keys: CSI form (normal mode), SS3 form (application mode).
        SequenceCase{"xterm up", S + "[A", {KEY_UP}},
        SequenceCase{"xterm down", S + "[B", {KEY_DOWN}},
        SequenceCase{"xterm right", S + "[C", {KEY_RIGHT}},
        SequenceCase{"xterm left", S + "[D", {KEY_LEFT}},
        SequenceCase{"application up", S + "OA", {KEY_UP}},
        SequenceCase{"application down", S + "OB", {KEY_DOWN}},
        SequenceCase{"application right", S + "OC", {KEY_RIGHT}},
        SequenceCase{"application left", S + "OD", {KEY_LEFT}},
        // Shift with an arrow is a key of its own, in both forms.
        SequenceCase{"xterm shift-up", S + "[1;2A", {KEY_SHIFT_UP}},
        SequenceCase{"xterm shift-down", S + "[1;2B", {KEY_SHIFT_DOWN}},
        SequenceCase{"xterm shift-right", S + "[1;2C", {KEY_SHIFT_RIGHT}},
        SequenceCase{"xterm shift-left", S + "[1;2D", {KEY_SHIFT_LEFT}},
        SequenceCase{"no first parameter shift-up", S + "[;2A", {KEY_SHIFT_UP}},
        SequenceCase{"old xterm shift-up", S + "O2A", {KEY_SHIFT_UP}},
        SequenceCase{"old xterm shift-left", S + "O2D", {KEY_SHIFT_LEFT}},
        // Other modifiers are ignored, and Shift with any key but an arrow:
        // Ctrl-Up, Shift-Home and Alt-PgDn are Up, Home and PgDn.
        SequenceCase{"xterm ctrl-up", S + "[1;5A", {KEY_UP}},
        SequenceCase{"xterm ctrl-shift-up", S + "[1;6A", {KEY_UP}},
        SequenceCase{"xterm modifier 12", S + "[1;12A", {KEY_UP}},
        SequenceCase{"a count, not a modifier", S + "[2A", {KEY_UP}},
        SequenceCase{"xterm shift-home", S + "[1;2H", {KEY_HOME}},
        SequenceCase{"xterm shift-pgdn", S + "[6;2~", {KEY_PGDN}},
        SequenceCase{"xterm alt-pgdn", S + "[6;3~", {KEY_PGDN}},
        SequenceCase{"old xterm ctrl-down", S + "O5B", {KEY_DOWN}},
        SequenceCase{"old xterm shift-home", S + "O2H", {KEY_HOME}},
        // Home and End in every form.
        SequenceCase{"xterm home", S + "[H", {KEY_HOME}},
        SequenceCase{"xterm end", S + "[F", {KEY_END}},
        SequenceCase{"xterm app home", S + "OH", {KEY_HOME}},
        SequenceCase{"xterm app end", S + "OF", {KEY_END}},
        SequenceCase{"tmux/screen/linux home", S + "[1~", {KEY_HOME}},
        SequenceCase{"tmux/screen/linux end", S + "[4~", {KEY_END}},
        SequenceCase{"rxvt home", S + "[7~", {KEY_HOME}},
        SequenceCase{"rxvt end", S + "[8~", {KEY_END}},
        // Editing block.
        SequenceCase{"insert", S + "[2~", {KEY_INS}}, SequenceCase{"delete", S + "[3~", {KEY_DEL}},
        SequenceCase{"page up", S + "[5~", {KEY_PGUP}},
        SequenceCase{"page down", S + "[6~", {KEY_PGDN}},
        // Function keys.
        SequenceCase{"xterm F1", S + "OP", {functionKey(1)}},
        SequenceCase{"xterm F2", S + "OQ", {functionKey(2)}},
        SequenceCase{"xterm F3", S + "OR", {functionKey(3)}},
        SequenceCase{"xterm F4", S + "OS", {functionKey(4)}},
        SequenceCase{"xterm shift-F1", S + "[1;2P", {functionKey(1)}},
        SequenceCase{"vt220 F1", S + "[11~", {functionKey(1)}},
        SequenceCase{"vt220 F4", S + "[14~", {functionKey(4)}},
        SequenceCase{"F5", S + "[15~", {functionKey(5)}},
        SequenceCase{"F6", S + "[17~", {functionKey(6)}},
        SequenceCase{"F7", S + "[18~", {functionKey(7)}},
        SequenceCase{"F8", S + "[19~", {functionKey(8)}},
        SequenceCase{"F9", S + "[20~", {functionKey(9)}},
        SequenceCase{"F10", S + "[21~", {functionKey(10)}},
        SequenceCase{"linux F1", S + "[[A", {functionKey(1)}},
        SequenceCase{"linux F3", S + "[[C", {functionKey(3)}},
        SequenceCase{"linux F5", S + "[[E", {functionKey(5)}},
        SequenceCase{"shift-tab", S + "[Z", {extendedKey(15)}},
        // Keypad in application mode.
        SequenceCase{"keypad enter", S + "OM", {KEY_ENTER}},
        SequenceCase{"keypad digits", S + "Op" + S + "Oy" + S + "Om", {"0", "9", "-"}},
        // Control keys.
        SequenceCase{"backspace DEL", "\x7f", {KEY_BACKSPACE}},
        SequenceCase{"backspace ^H", "\x08", {KEY_BACKSPACE}},
        SequenceCase{"enter CR", "\r", {KEY_ENTER}}, SequenceCase{"enter LF", "\n", {KEY_ENTER}},
        SequenceCase{"tab", "\t", {KEY_TAB}}, SequenceCase{"ctrl-a", "\x01", {"\x01"}},
        SequenceCase{"ctrl-space (NUL) is no key", std::string(1, '\0'), {}},
        // Text.
        SequenceCase{"ascii", "aZ9 ~", {"a", "Z", "9", " ", "~"}},
        SequenceCase{"latin letters", "\xc3\xa9\xc3\x84\xc3\xbc", {"\x82", "\x8e", "\x81"}},
        SequenceCase{"three-byte UTF-8", "\xe2\x95\x90\xe2\x96\x91", {"\xcd", "\xb0"}},
        SequenceCase{"no-break space", "\xc2\xa0", {"\xff"}},
        SequenceCase{"euro sign is not in the PC set",
                     "a\xe2\x82\xac"
                     "b",
                     {"a", "b"}},
        SequenceCase{"emoji is not in the PC set",
                     "\xf0\x9f\x98\x80"
                     "x",
                     {"x"}},
        // A pasted arrow glyph must not become a control key (it is byte 24).
        SequenceCase{"arrow glyph typed",
                     "\xe2\x86\x91"
                     "a",
                     {"a"}},
        SequenceCase{"bullet glyph typed", "\xe2\x80\xa2", {}},
        // Invalid UTF-8 is dropped byte by byte, the rest still decodes.
        SequenceCase{"stray continuation",
                     "\x80"
                     "a",
                     {"a"}},
        SequenceCase{"overlong slash",
                     "\xc0\xaf"
                     "b",
                     {"b"}},
        SequenceCase{"surrogate",
                     "\xed\xa0\x80"
                     "c",
                     {"c"}},
        SequenceCase{"lead without continuation",
                     "\xc3"
                     "d",
                     {"d"}},
        SequenceCase{"beyond unicode",
                     "\xf5\x80\x80\x80"
                     "e",
                     {"e"}},
        // Unknown sequences are swallowed whole; their tails never become text.
        SequenceCase{"focus in", S + "[I" + "a", {"a"}},
        SequenceCase{"bracketed paste", S + "[200~" + "ab" + S + "[201~", {"a", "b"}},
        SequenceCase{"mouse report", S + "[<0;12;5M" + "x", {"x"}},
        SequenceCase{"device attributes", S + "[?62;22c", {}},
        SequenceCase{"unknown tilde", S + "[99~" + S + "[~", {}},
        SequenceCase{"intermediate byte", S + "[1 q" + "z", {"z"}},
        SequenceCase{"F12 of the enhanced keyboard", S + "[24~", {extendedKey(134)}},
        SequenceCase{"unknown SS3", S + "Oz" + "k", {"k"}},
        SequenceCase{"unknown linux", S + "[[Z", {}},
        // A sequence broken by a control byte: the broken start goes, the byte stays.
        SequenceCase{"interrupted by Esc", S + "[1" + S + "[B", {KEY_DOWN}},
        SequenceCase{"interrupted by Enter", S + "[5\r", {KEY_ENTER}},
        SequenceCase{"arrows and text",
                     S + "[A" + "1" + S + "OB" + S + "[6~" + "\r",
                     {KEY_UP, "1", KEY_DOWN, KEY_PGDN, KEY_ENTER}}));

struct AltCase {
    std::string bytes;
    Keys keys;
};
// Shown by the test output for a case.
void PrintTo(const AltCase& c, std::ostream* os) {
    *os << "\"" << testing_support::escaped(c.bytes) << "\"";
}

class AltKeys : public testing::TestWithParam<AltCase> {};

// Esc and a key with no Esc delay between them are Alt with that key: one
// extended key with the PC keyboard's scan code, or nothing at all, never an Esc
// and the key on its own.
TEST_P(AltKeys, AreOneExtendedKeyOrNone) {
    const AltCase& c = GetParam();
    for (bool timePassed : {false, true}) {
        std::string pending = c.bytes;
        EXPECT_EQ(show(takeKeys(pending, timePassed)), show(c.keys))
            << show({c.bytes}) << (timePassed ? " (late)" : "");
        EXPECT_EQ(pending, "");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Decoder, AltKeys,
    testing::Values(
        // The top row: Alt+1 .. Alt+9, Alt+0, Alt+-, Alt+=.
        AltCase{S + "1", {extendedKey(0x78)}}, AltCase{S + "3", {extendedKey(0x7A)}},
        AltCase{S + "9", {extendedKey(0x80)}}, AltCase{S + "0", {extendedKey(0x81)}},
        AltCase{S + "-", {extendedKey(0x82)}}, AltCase{S + "=", {extendedKey(0x83)}},
        // Letters by their row, in either case (Alt with Shift is the same key).
        AltCase{S + "q", {extendedKey(0x10)}}, AltCase{S + "P", {extendedKey(0x19)}},
        AltCase{S + "a", {extendedKey(0x1E)}}, AltCase{S + "l", {extendedKey(0x26)}},
        AltCase{S + "Z", {extendedKey(0x2C)}}, AltCase{S + "m", {extendedKey(0x32)}},
        AltCase{S + "x", {extendedKey(0x2D)}}, AltCase{S + "N", {extendedKey(0x31)}},
        // Alt with other characters is dropped whole: its second half is no key.
        AltCase{S + "!", {}}, AltCase{S + " ", {}}, AltCase{S + "\r", {}}, AltCase{S + "\x7f", {}},
        AltCase{S + "\t", {}}, AltCase{S + "\xc3\xa9", {}},
        // Alt with a cursor key, as Esc and the key's sequence.
        AltCase{S + S + "[B", {}}, AltCase{S + S + "OA", {}}, AltCase{S + S + "[6~", {}},
        // Around other keys, in one read.
        AltCase{"a" + S + "3" + "b", {"a", extendedKey(0x7A), "b"}}, AltCase{S + S + "a", {"a"}},
        AltCase{S + "[B" + S + "9" + S + "[A", {KEY_DOWN, extendedKey(0x80), KEY_UP}}));

// A lone Esc typed ahead of a key, on its own: the Esc delay passes between them,
// and the Esc key and the key come out apart.
TEST(LoneEsc, AheadOfAKeyAfterTheDelayIsTheEscKey) {
    const std::pair<std::string, Keys> nextKeys[] = {
        {"3", {"3"}}, {"9", {"9"}}, {"x", {"x"}}, {S + "[B", {KEY_DOWN}}};
    for (const auto& [next, keys] : nextKeys) {
        std::string pending = "a" + S;
        EXPECT_EQ(show(takeKeys(pending, false)), show({"a"}));
        EXPECT_EQ(show(takeKeys(pending, true)), show({KEY_ESC}));
        pending += next;
        EXPECT_EQ(show(takeKeys(pending, false)), show(keys));
        EXPECT_EQ(pending, "");
    }
}

// The Esc key and an escape sequence start alike: it takes the Esc delay (no
// further byte) to tell them apart.
TEST(LoneEsc, WaitsForTheDelayThenIsTheEscKey) {
    std::string pending = S;
    EXPECT_TRUE(takeKeys(pending, false).empty());
    EXPECT_EQ(pending, S);
    EXPECT_EQ(show(takeKeys(pending, true)), show({KEY_ESC}));
    EXPECT_EQ(pending, "");
}

TEST(LoneEsc, AfterKeysIsHeldBackAlone) {
    std::string pending = "ab" + S;
    EXPECT_EQ(show(takeKeys(pending, false)), show({"a", "b"}));
    EXPECT_EQ(pending, S);
}

struct SplitCase {
    const char* what;
    std::vector<std::string> reads;  // what each read of the terminal brought
    Keys keys;
};
// Shown by the test output for a case.
void PrintTo(const SplitCase& c, std::ostream* os) {
    *os << c.what;
}

class SplitReads : public testing::TestWithParam<SplitCase> {};

// Sequences that arrive over several reads (a slow line, a loaded machine) are
// kept until complete, and only the complete key comes out.
TEST_P(SplitReads, AreJoinedBeforeDecoding) {
    const SplitCase& c = GetParam();
    std::string pending;
    Keys keys;
    for (std::size_t i = 0; i < c.reads.size(); ++i) {
        pending += c.reads[i];
        for (std::string& k : takeKeys(pending, false)) keys.push_back(k);
    }
    EXPECT_EQ(show(keys), show(c.keys)) << c.what;
    EXPECT_EQ(pending, "") << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Decoder, SplitReads,
    testing::Values(SplitCase{"after Esc", {S, "[A"}, {KEY_UP}},
                    SplitCase{"after introducer", {S + "[", "6~"}, {KEY_PGDN}},
                    SplitCase{"in the parameters", {S + "[1", "5", "~"}, {functionKey(5)}},
                    SplitCase{"SS3", {S + "O", "B"}, {KEY_DOWN}},
                    SplitCase{"linux F2", {S + "[", "[", "B"}, {functionKey(2)}},
                    SplitCase{"with a modifier", {S + "[1;", "5C"}, {KEY_RIGHT}},
                    SplitCase{"UTF-8 character", {"\xe2", "\x95", "\x90"}, {"\xcd"}},
                    SplitCase{
                        "text then a split sequence", {"x" + S + "[", "D"}, {"x", KEY_LEFT}}));

struct UnfinishedCase {
    const char* what;
    std::string bytes;
    Keys before;             // the keys ahead of the unfinished sequence
    std::string unfinished;  // what waits for the rest
};

class UnfinishedAfterTheDelay : public testing::TestWithParam<UnfinishedCase> {};

// When the Esc delay passes in the middle of a sequence it will never be finished
// (Alt-[ sends ESC [ and nothing more): it is dropped, and its tail does not wait
// to swallow the next key typed.
TEST_P(UnfinishedAfterTheDelay, IsDropped) {
    const UnfinishedCase& c = GetParam();
    std::string pending = c.bytes;
    EXPECT_EQ(show(takeKeys(pending, false)), show(c.before)) << c.what;
    EXPECT_EQ(pending, c.unfinished) << c.what;
    EXPECT_EQ(show(takeKeys(pending, true)), show({})) << c.what;
    EXPECT_EQ(pending, "") << c.what;
    pending += "a";
    EXPECT_EQ(show(takeKeys(pending, false)), show({"a"})) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Decoder, UnfinishedAfterTheDelay,
    testing::Values(UnfinishedCase{"CSI", S + "[", {}, S + "["},
                    UnfinishedCase{"CSI parameters", S + "[1;5", {}, S + "[1;5"},
                    UnfinishedCase{"SS3", S + "O", {}, S + "O"},
                    UnfinishedCase{"linux", S + "[[", {}, S + "[["},
                    UnfinishedCase{"UTF-8", "\xe2\x95", {}, "\xe2\x95"},
                    UnfinishedCase{"Alt with Esc", S + S, {}, S + S},
                    UnfinishedCase{"Alt with UTF-8", S + "\xc3", {}, S + "\xc3"},
                    UnfinishedCase{"Alt with a sequence", S + S + "[", {}, S + S + "["},
                    UnfinishedCase{"text first", "q" + S + "[", {"q"}, S + "["}));

// An overlong sequence (line noise) is dropped whole, its tail never read as text,
// and the same whether it comes in one read or in many; what of it waits between
// reads stays small, and the Esc delay ends it.
TEST(Decoder, AnEndlessSequenceIsNotWaitedForForEver) {
    const std::string noise = S + "[" + std::string(40, '1');
    EXPECT_EQ(show(decodeAll(noise + "~b", false)), show({"b"}));
    EXPECT_EQ(show(decodeAll(noise + " q" + "b", false)), show({"b"}));
    EXPECT_EQ(show(decodeAll(noise + " 1b", false)), show({"1", "b"}));

    std::string pending = noise;
    EXPECT_TRUE(takeKeys(pending, false).empty());
    for (int i = 0; i < 100; ++i) {
        pending += "1111111111";
        EXPECT_TRUE(takeKeys(pending, false).empty());
        EXPECT_LE(pending.size(), 34u);
    }
    pending += " 1b";  // an intermediate, then a parameter byte: the run is broken
    EXPECT_EQ(show(takeKeys(pending, false)), show({"1", "b"}));

    pending = noise + std::string(500, ' ');
    EXPECT_TRUE(takeKeys(pending, false).empty());
    pending += "1b";
    EXPECT_EQ(show(takeKeys(pending, false)), show({"1", "b"}));

    pending = noise;
    EXPECT_TRUE(takeKeys(pending, false).empty());
    EXPECT_TRUE(takeKeys(pending, true).empty());
    EXPECT_EQ(pending, "");
}

TEST(Decoder, ReportsTheBytesItTakes) {
    EXPECT_EQ(decodeKey(S + "[6~x", false).length, 4u);
    EXPECT_EQ(decodeKey(S + "[6~x", false).key, KEY_PGDN);
    EXPECT_EQ(decodeKey(S + "[", false).length, 0u);
    EXPECT_EQ(decodeKey("", true).length, 0u);
    DecodedKey unknown = decodeKey(S + "[I", false);
    EXPECT_EQ(unknown.length, 3u);
    EXPECT_EQ(unknown.key, "");
}

TEST(Decoder, AFloodOfArrowsDecodesInOrder) {
    std::string bytes;
    Keys expected;
    for (int i = 0; i < 5000; ++i) {
        bytes += i % 3 == 0 ? S + "[B" : (i % 3 == 1 ? S + "OA" : std::string(" "));
        expected.push_back(i % 3 == 0 ? KEY_DOWN : (i % 3 == 1 ? KEY_UP : " "));
    }
    EXPECT_EQ(decodeAll(bytes, false), expected);
}

struct MouseCase {
    const char* what;
    std::string bytes;
    Keys keys;  // with mouse reports on
};

class MouseReports : public testing::TestWithParam<MouseCase> {};

// SGR mouse reports: with the mouse on, mouse keys for the reports that fit the
// key text; with it off (every screen but the map) dropped whole, as before.
TEST_P(MouseReports, AreMouseKeysOnlyWithTheMouseOn) {
    const MouseCase& c = GetParam();
    for (bool timePassed : {false, true}) {
        std::string pending = c.bytes;
        EXPECT_EQ(show(takeKeys(pending, timePassed, true)), show(c.keys)) << c.what;
        EXPECT_EQ(pending, "") << c.what;
        pending = c.bytes;
        Keys withoutMouse;
        for (const std::string& k : c.keys)
            if (!mouseEvent(k)) withoutMouse.push_back(k);
        EXPECT_EQ(show(takeKeys(pending, timePassed, false)), show(withoutMouse)) << c.what;
        EXPECT_EQ(pending, "") << c.what;
    }
}

MouseEvent press(int button, int row, int column) {
    return {button, row, column, true};
}
MouseEvent release(int button, int row, int column) {
    return {button, row, column, false};
}

INSTANTIATE_TEST_SUITE_P(
    Decoder, MouseReports,
    testing::Values(
        MouseCase{"press", S + "[<0;10;5M", {mouseKey(press(0, 5, 10))}},
        MouseCase{"release", S + "[<0;10;5m", {mouseKey(release(0, 5, 10))}},
        MouseCase{"third button", S + "[<2;1;1M", {mouseKey(press(2, 1, 1))}},
        MouseCase{"drag with Ctrl", S + "[<48;80;25M", {mouseKey(press(48, 25, 80))}},
        MouseCase{"wheel up", S + "[<64;40;9M", {mouseKey(press(64, 9, 40))}},
        MouseCase{"wheel down", S + "[<65;40;9M", {mouseKey(press(65, 9, 40))}},
        MouseCase{"the largest", S + "[<255;255;255M", {mouseKey(press(255, 255, 255))}},
        MouseCase{"between keys",
                  "a" + S + "[<0;3;4M" + S + "[A" + S + "[<0;3;4m" + "b",
                  {"a", mouseKey(press(0, 4, 3)), KEY_UP, mouseKey(release(0, 4, 3)), "b"}},
        // Reports the key text cannot hold, or that are not mouse reports, are none.
        MouseCase{"column past 255", S + "[<0;256;5M", {}},
        MouseCase{"row past 255", S + "[<0;5;1000000M", {}},
        MouseCase{"button past 255", S + "[<256;5;5M", {}},
        MouseCase{"column 0", S + "[<0;0;5M", {}}, MouseCase{"two numbers", S + "[<0;5M", {}},
        MouseCase{"four numbers", S + "[<0;5;5;5M", {}},
        MouseCase{"a number missing", S + "[<0;;5M", {}}, MouseCase{"no numbers", S + "[<M", {}},
        MouseCase{"another final byte", S + "[<0;5;5A", {}},
        MouseCase{"a second private mark", S + "[<0;5<;5M", {}},
        MouseCase{"not private", S + "[0;5;5M", {}},
        MouseCase{"other private sequences", S + "[?0;5;5M" + "x", {"x"}}));

TEST(MouseReports, SplitOverReadsComeOutWhole) {
    const std::string report = S + "[<0;12;7M";
    for (std::size_t cut = 1; cut < report.size(); ++cut) {
        std::string pending = report.substr(0, cut);
        Keys keys = takeKeys(pending, false, true);
        pending += report.substr(cut);
        for (std::string& k : takeKeys(pending, false, true)) keys.push_back(k);
        EXPECT_EQ(show(keys), show({mouseKey(press(0, 7, 12))})) << cut;
    }
}

}  // namespace
