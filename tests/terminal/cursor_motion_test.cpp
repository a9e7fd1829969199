// The cursor's ways on hand-made terminal descriptions: each case's bytes are
// worked out from the description by hand.
#include "terminal/cursor_motion.h"

#include <gtest/gtest.h>

#include <string>

using terminal::Capabilities;
using terminal::CursorMotion;
using terminal::Place;

namespace {

// An ANSI terminal with every move: the row and column set, moves by a number.
Capabilities ansi() {
    Capabilities t;
    t.cup = "\x1b[%i%p1%d;%p2%dH";
    t.vpa = "\x1b[%i%p1%dd";
    t.hpa = "\x1b[%i%p1%dG";
    // One character each, assigned as a character: GCC 12 warns of a false overlap
    // when a one-character literal is copied in an optimised build.
    t.cr.assign(1, '\r');
    t.cud1.assign(1, '\n');
    t.cuu1 = "\x1b[A";
    t.cuf1 = "\x1b[C";
    t.cub1.assign(1, '\b');
    t.cud = "\x1b[%p1%dB";
    t.cuu = "\x1b[%p1%dA";
    t.cuf = "\x1b[%p1%dC";
    t.cub = "\x1b[%p1%dD";
    t.ri = "\x1bM";
    return t;
}

// A terminal of the address and one-step moves only.
Capabilities stepsOnly() {
    Capabilities t;
    t.cup = "\x1b[%i%p1%d;%p2%dH";
    t.cr.assign(1, '\r');
    t.cud1.assign(1, '\n');
    t.cuu1 = "\x1b[A";
    t.cuf1 = "\x1b[C";
    t.cub1.assign(1, '\b');
    return t;
}

struct MotionCase {
    const char* name;
    Capabilities (*terminal)();
    bool lineFeedDoubles;
    Place from;
    Place to;
    std::string way;
};

const MotionCase CASES[] = {
    {"there already", ansi, false, {3, 5}, {3, 5}, ""},
    {"from nowhere to a first column: the row set after a carriage return",
     ansi,
     false,
     {0, 0},
     {5, 1},
     "\r\x1b[5d"},
    {"from nowhere elsewhere: the address", ansi, false, {0, 0}, {5, 10}, "\x1b[5;10H"},
    {"a row down from the first column: a line feed", ansi, false, {3, 1}, {4, 1}, "\n"},
    {"a line feed sent as two bytes is still the cheapest", ansi, true, {3, 1}, {4, 1}, "\n"},
    {"a row down elsewhere: no line feed, which may return the carriage",
     ansi,
     false,
     {3, 5},
     {4, 5},
     "\x1b[4d"},
    {"back to the first column: a carriage return", ansi, false, {3, 5}, {3, 1}, "\r"},
    {"a row down to the first column where the driver returns the carriage: a line feed",
     ansi,
     true,
     {3, 40},
     {4, 1},
     "\n"},
    {"the same waiting to wrap", ansi, true, {3, 0}, {4, 1}, "\n"},
    {"a row down to the first column where it does not: a carriage return and a line feed",
     ansi,
     false,
     {3, 40},
     {4, 1},
     "\r\n"},
    {"waiting to wrap: the column set outright", ansi, false, {3, 0}, {3, 7}, "\x1b[7G"},
    {"two rows up: the row set, as short as the move by two and the reverse indexes",
     ansi,
     false,
     {10, 5},
     {8, 5},
     "\x1b[8d"},
    {"without a row set or moves by a number a row down elsewhere is the address",
     stepsOnly,
     false,
     {3, 5},
     {4, 5},
     "\x1b[4;5H"},
    {"two line feeds", stepsOnly, false, {3, 1}, {5, 1}, "\n\n"},
    {"two line feeds sent as four bytes", stepsOnly, true, {3, 1}, {5, 1}, "\n\n"},
    {"more steps than are repeated: the address", stepsOnly, false, {3, 1}, {8, 1}, "\x1b[8;1H"},
    {"two columns left: two backspaces", stepsOnly, false, {3, 4}, {3, 2}, "\b\b"},
};

TEST(CursorMotion, TakesTheCheapestWayTheTerminalHas) {
    for (const MotionCase& c : CASES) {
        const CursorMotion motion(c.terminal(), c.lineFeedDoubles, 25, 80);
        EXPECT_EQ(motion.way(c.from, c.to), c.way) << c.name;
    }
}

TEST(CursorMotion, CountsALineFeedTwiceWhereTheDriverSendsItSo) {
    EXPECT_EQ(CursorMotion(ansi(), false, 25, 80).sent("\r\n\n"), 3);
    EXPECT_EQ(CursorMotion(ansi(), true, 25, 80).sent("\r\n\n"), 5);
}

TEST(CursorMotion, AddressesEveryCellOfTheScreen) {
    const CursorMotion motion(ansi(), false, 25, 80);
    EXPECT_EQ(motion.address(1, 1), "\x1b[1;1H");
    EXPECT_EQ(motion.address(25, 80), "\x1b[25;80H");
    // Two cells kept in the same slot of the kept addresses.
    EXPECT_EQ(motion.address(1, 2), "\x1b[1;2H");
    EXPECT_EQ(motion.address(1, 1 + 64), "\x1b[1;65H");
    EXPECT_EQ(motion.address(1, 2), "\x1b[1;2H");
}

}  // namespace
