// Bands scrolled on hand-made terminal descriptions: the bytes of each case are
// worked out from the description by hand, and what a band is weighed at is the
// length of what it sends.
#include "terminal/scroll.h"

#include <gtest/gtest.h>

#include <string>

using terminal::Band;
using terminal::Capabilities;
using terminal::ColourModel;
using terminal::CursorMotion;
using terminal::Look;
using terminal::Pen;
using terminal::Place;
using terminal::Scroller;

namespace {

// Cursor moves of an ANSI terminal: the address, the carriage return, line feed
// and a row up.
Capabilities movesOnly() {
    Capabilities t;
    t.cup = "\x1b[%i%p1%d;%p2%dH";
    // One character each, assigned as a character: GCC 12 warns of a false overlap
    // when a one-character literal is copied in an optimised build.
    t.cr.assign(1, '\r');
    t.cud1.assign(1, '\n');
    t.cuu1 = "\x1b[A";
    return t;
}

// As xterm: a scroll region with index and reverse index by a number, lines
// inserted and deleted one or a number at a time, the row set and moves by a
// number, erased cells in the pen's background and erased by their number.
Capabilities full() {
    Capabilities t = movesOnly();
    t.vpa = "\x1b[%i%p1%dd";
    t.cud = "\x1b[%p1%dB";
    t.cuu = "\x1b[%p1%dA";
    t.csr = "\x1b[%i%p1%d;%p2%dr";
    t.ind.assign(1, '\n');
    t.indn = "\x1b[%p1%dS";
    t.ri = "\x1bM";
    t.rin = "\x1b[%p1%dT";
    t.il1 = "\x1b[L";
    t.il = "\x1b[%p1%dL";
    t.dl1 = "\x1b[M";
    t.dl = "\x1b[%p1%dM";
    t.ech = "\x1b[%p1%dX";
    t.bce = true;
    t.sgr0 = "\x1b[m";
    t.setaf = "\x1b[3%p1%dm";
    t.setab = "\x1b[4%p1%dm";
    t.colors = 8;
    t.pairs = 64;
    return t;
}

// As the VT100: a scroll region with index and reverse index one row at a time, no
// row set, no lines inserted or deleted.
Capabilities regionOnly() {
    Capabilities t = movesOnly();
    t.csr = "\x1b[%i%p1%d;%p2%dr";
    t.ind.assign(1, '\n');
    t.ri = "\x1bM";
    return t;
}

// Lines inserted and deleted one at a time, no scroll region.
Capabilities oneLineAtATime() {
    Capabilities t = movesOnly();
    t.il1 = "\x1b[L";
    t.dl1 = "\x1b[M";
    return t;
}

// Lines inserted and deleted by a number only, the row set; no scroll region.
Capabilities linesByNumber() {
    Capabilities t = movesOnly();
    t.vpa = "\x1b[%i%p1%dd";
    t.il = "\x1b[%p1%dL";
    t.dl = "\x1b[%p1%dM";
    return t;
}

// As xterm, but lines inserted and deleted one at a time only.
Capabilities fullOneLineAtATime() {
    Capabilities t = full();
    t.il.clear();
    t.dl.clear();
    return t;
}

// As the VT100, with lines deleted one at a time, and inserted and erased by six
// bytes: scrolled within a region or by lines, a band may send as much either way.
Capabilities regionAndLongInsert() {
    Capabilities t = regionOnly();
    t.dl1 = "\x1b[M";
    t.il1 = "\x1b[L\x1b[K";
    return t;
}

// Index and reverse index, but neither a scroll region nor lines inserted or
// deleted: only the whole screen could scroll.
Capabilities indexOnly() {
    Capabilities t = movesOnly();
    t.ind.assign(1, '\n');
    t.ri = "\x1bM";
    return t;
}

struct ScrollCase {
    const char* name;
    Capabilities (*terminal)();
    bool lineFeedDoubles;
    Band band;  // 0-based rows
    Place from;
    std::string bytes;  // the pen as the scroll needs it already
    Place after;
    int cost;  // from a cursor not known
};

const ScrollCase CASES[] = {
    {"up by lines: deleted at the top, inserted at the bottom, moved by a number",
     full,
     false,
     {4, 9, 1},
     {},
     "\r\x1b[5d\x1b[M\x1b[5B\x1b[L",
     {10, 1},
     15},
    {"down by lines: deleted at the bottom, inserted at the top, the row set",
     full,
     false,
     {4, 9, -1},
     {},
     "\r\x1b[10d\x1b[M\x1b[5d\x1b[L",
     {5, 1},
     16},
    {"the whole screen up by three from its top: lines by a number, no first move",
     full,
     false,
     {0, 24, 3},
     {1, 1},
     "\x1b[3M\x1b[23d\x1b[3L",
     {23, 1},
     18},
    {"lines one at a time cost more than the region scrolled by a number",
     fullOneLineAtATime,
     false,
     {4, 19, 5},
     {},
     "\x1b[5;20r\r\x1b[20d\x1b[5S\x1b[1;25r",
     {},
     24},
    {"where both ways send as much, the scroll region",
     regionAndLongInsert,
     false,
     {4, 9, 1},
     {},
     "\x1b[5;10r\x1b[10;1H\n\x1b[1;25r",
     {},
     22},
    {"the region scrolled up one row at a time, placed by the address",
     regionOnly,
     false,
     {4, 9, 2},
     {3, 7},
     "\x1b[5;10r\x1b[10;1H\n\n\x1b[1;25r",
     {},
     23},
    {"a line feed that goes out as two bytes counts as two",
     regionOnly,
     true,
     {4, 9, 2},
     {},
     "\x1b[5;10r\x1b[10;1H\n\n\x1b[1;25r",
     {},
     25},
    {"the region scrolled down one row at a time",
     regionOnly,
     false,
     {4, 9, -2},
     {},
     "\x1b[5;10r\x1b[5;1H\x1bM\x1bM\x1b[1;25r",
     {},
     24},
    {"lines one at a time, the rows between by line feeds",
     oneLineAtATime,
     false,
     {2, 6, 2},
     {3, 1},
     "\x1b[M\x1b[M\n\n\n\x1b[L\x1b[L",
     {6, 1},
     21},
    {"lines by a number, one of them",
     linesByNumber,
     false,
     {2, 6, -1},
     {},
     "\r\x1b[7d\x1b[1M\x1b[3d\x1b[1L",
     {3, 1},
     17},
};

TEST(Scroller, SendsTheCheaperWayTheTerminalHas) {
    for (const ScrollCase& c : CASES) {
        const Capabilities terminal = c.terminal();
        const CursorMotion motion(terminal, c.lineFeedDoubles, 25, 80);
        const Scroller scroller(terminal, motion, {25, 80}, {25, 80});
        // The pen is the blank's already, so only the scroll itself is sent.
        Pen pen(terminal, ColourModel::None);
        pen.assume(Look{});
        Place cursor = c.from;
        EXPECT_EQ(scroller.scroll(c.band, cursor, pen), c.bytes) << c.name;
        EXPECT_EQ(cursor, c.after) << c.name;
        // Weighed at what it sends from a cursor not known.
        Place nowhere;
        const std::string fromNowhere = scroller.scroll(c.band, nowhere, pen);
        EXPECT_EQ(scroller.cost(c.band, pen), c.cost) << c.name;
        EXPECT_EQ(scroller.cost(c.band, pen), motion.sent(fromNowhere)) << c.name;
    }
}

TEST(Scroller, WeighsEveryBandAtWhatItsScrollSends) {
    // In a window taller than the screen, where the region is set back to rows
    // the screen does not have.
    for (Capabilities (*description)() : {full, regionOnly, oneLineAtATime, linesByNumber}) {
        const Capabilities terminal = description();
        const CursorMotion motion(terminal, true, 25, 80);
        const Scroller scroller(terminal, motion, {30, 80}, {25, 80});
        Pen pen(terminal, ColourModel::None);
        pen.assume(Look{});
        for (int top = 0; top < 25; ++top) {
            for (int bottom = top + 1; bottom < 25; ++bottom) {
                for (int k = 1; k <= bottom - top; ++k) {
                    for (const Band band : {Band{top, bottom, k}, Band{top, bottom, -k}}) {
                        Place nowhere;
                        const std::string bytes = scroller.scroll(band, nowhere, pen);
                        ASSERT_EQ(scroller.cost(band, pen), motion.sent(bytes))
                            << band.top << ".." << band.bottom << " by " << band.by;
                    }
                }
            }
        }
    }
}

TEST(Scroller, ScrollsOnlyWithARegionOrLinesInsertedAndDeleted) {
    struct Case {
        const char* name;
        Capabilities (*terminal)();
        bool inRegion;
        bool byLines;
    };
    const Case cases[] = {
        {"both", full, true, true},
        {"a region", regionOnly, true, false},
        {"lines one at a time", oneLineAtATime, false, true},
        {"lines by a number", linesByNumber, false, true},
        {"index and reverse index only", indexOnly, false, false},
    };
    for (const Case& c : cases) {
        const Capabilities terminal = c.terminal();
        const CursorMotion motion(terminal, false, 25, 80);
        const Scroller scroller(terminal, motion, {25, 80}, {25, 80});
        EXPECT_EQ(scroller.inRegion(), c.inRegion) << c.name;
        EXPECT_EQ(scroller.byLines(), c.byLines) << c.name;
        EXPECT_EQ(scroller.canScroll(), c.inRegion || c.byLines) << c.name;
    }
    const Capabilities terminal = indexOnly();
    const CursorMotion motion(terminal, false, 25, 80);
    EXPECT_EQ(Scroller(terminal, motion, {25, 80}, {25, 80}).cheapest(Pen()), 0);
}

TEST(Scroller, WeighsTheEraseOfTheRowsItBringsIntoAWiderWindow) {
    struct Case {
        const char* name;
        bool bce;
        bool ech;
        ColourModel model;
        int windowColumns;
        bool erasedAfter;
    };
    const Case cases[] = {
        {"erases in the pen, a wider window", true, true, ColourModel::Eight, 100, true},
        {"erases in the pen, the screen's width", true, true, ColourModel::Eight, 80, false},
        {"erases in the default colours", false, true, ColourModel::Eight, 100, false},
        {"without colours", true, true, ColourModel::None, 100, false},
        {"cannot erase cells by their number", true, false, ColourModel::Eight, 100, false},
    };
    for (const Case& c : cases) {
        Capabilities terminal = full();
        terminal.bce = c.bce;
        if (!c.ech) terminal.ech.clear();
        const CursorMotion motion(terminal, false, 25, 80);
        const Scroller scroller(terminal, motion, {30, c.windowColumns}, {25, 80});
        const Pen pen(terminal, c.model);
        EXPECT_EQ(scroller.erasedAfter(pen), c.erasedAfter) << c.name;
        // Up by two within rows 5 to 10: "\r\x1b[5d\x1b[2M\x1b[9d\x1b[2L" (17 bytes),
        // and each row brought in erased by "\x1b[80X".
        EXPECT_EQ(scroller.cost(Band{4, 9, 2}, pen), c.erasedAfter ? 17 + 2 * 5 : 17) << c.name;
    }
    const Capabilities terminal = full();
    const CursorMotion motion(terminal, false, 25, 80);
    EXPECT_EQ(Scroller(terminal, motion, {30, 100}, {25, 80}).eraseRow(), "\x1b[80X");
}

TEST(Scroller, SetsThePenOfTheBlankItBringsInWhereItShows) {
    struct Case {
        const char* name;
        bool bce;
        int windowColumns;
        bool penKnown;
        Look pen;
        std::string before;  // what comes before the scroll's moves
        Look after;
    };
    Look blue;
    blue.fg = 7;
    blue.bg = 4;
    Look normal;
    normal.fg = 7;
    normal.bg = 0;
    const Case cases[] = {
        {"erases in the pen: the normal colours", true, 80, true, blue, "\x1b[40m", normal},
        {"the pen not known: reset first", true, 80, false, blue, "\x1b[m\x1b[37;40m", normal},
        {"a wider window: the terminal's own colours", true, 100, true, blue, "\x1b[m", Look{}},
        {"erases in the default colours: the pen as it is", false, 80, true, blue, "", blue},
    };
    for (const Case& c : cases) {
        Capabilities terminal = full();
        terminal.bce = c.bce;
        const CursorMotion motion(terminal, false, 25, 80);
        const Scroller scroller(terminal, motion, {25, c.windowColumns}, {25, 80});
        Pen pen(terminal, ColourModel::Eight);
        if (c.penKnown) pen.assume(c.pen);
        Place cursor;
        EXPECT_EQ(scroller.scroll(Band{4, 9, 1}, cursor, pen),
                  c.before + "\r\x1b[5d\x1b[M\x1b[5B\x1b[L")
            << c.name;
        EXPECT_TRUE(pen.known()) << c.name;
        EXPECT_EQ(pen.look(), c.after) << c.name;
    }
}

}  // namespace
