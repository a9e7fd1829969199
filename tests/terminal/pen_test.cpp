// The pen on hand-made terminal descriptions: the look of cells under each colour
// model and the bytes that change the pen, each worked out by hand.
#include "terminal/pen.h"

#include <gtest/gtest.h>

#include <string>

using console::Cell;
using terminal::Capabilities;
using terminal::ColourModel;
using terminal::colourModelFor;
using terminal::Look;
using terminal::Pen;

namespace {

// The attributes of an ANSI terminal, without colours or dim.
Capabilities monochrome() {
    Capabilities t;
    t.sgr0 = "\x1b[m";
    t.bold = "\x1b[1m";
    t.rev = "\x1b[7m";
    t.smul = "\x1b[4m";
    return t;
}

// An ANSI terminal of eight colours that erases in the pen's background (as the
// Linux console).
Capabilities eight() {
    // Starts from the monochrome description, so sgr0, bold, rev and smul stay as they are there
    // and only dim, the colours and bce are added.
    Capabilities t = monochrome();
    t.dim = "\x1b[2m";
    t.setaf = "\x1b[3%p1%dm";
    t.setab = "\x1b[4%p1%dm";
    t.colors = 8;
    t.pairs = 64;
    t.bce = true;
    return t;
}

// As xterm: sgr0 also puts the standard character set back (rmacs, "ESC ( B").
Capabilities charsetInReset() {
    Capabilities t = eight();
    // The rmacs string stands whole at the front of sgr0, which lets the pen leave it out of a
    // reset: "\x1b(B\x1b[m" without its first three bytes is "\x1b[m".
    t.sgr0 = "\x1b(B\x1b[m";
    t.rmacs = "\x1b(B";
    return t;
}

// As the Linux console: rmacs (shift in) is not part of sgr0.
Capabilities charsetApart() {
    Capabilities t = eight();
    t.sgr0 = "\x1b[m\x0f";
    // This string occurs nowhere in the sgr0 above, so there is nothing to cut out and a reset has
    // to go out whole, shift in included.
    t.rmacs = "\x1b[10m";
    return t;
}

// A terminal of 256 colours numbered in one parameter; the attributes, sgr0 and bce come from the
// eight-colour description. The pairs are 256 * 256 = 0x10000.
Capabilities palette256() {
    Capabilities t = eight();
    t.setaf = "\x1b[38;5;%p1%dm";
    t.setab = "\x1b[48;5;%p1%dm";
    t.colors = 256;
    t.pairs = 0x10000;
    return t;
}

Capabilities direct() {
    Capabilities t = palette256();
    // The one parameter is a colour as 0xRRGGBB, which the string itself splits by division and
    // masking: 0xff8000 gives 0xff8000 / 65536 = 255, then 0xff80 & 255 = 128, then 0, so
    // "\x1b[38;2;255;128;0m".
    t.setaf = "\x1b[38;2;%p1%{65536}%/%d;%p1%{256}%/%{255}%&%d;%p1%{255}%&%dm";
    t.colors = 0x1000000;
    t.rgbText = "8/8/8";
    return t;
}

// Colours set the BIOS way (setf and setb), by a description of 256 colours.
Capabilities biosNumbered() {
    Capabilities t = monochrome();
    t.setf = "\x1b[3%p1%dm";
    t.setb = "\x1b[4%p1%dm";
    // Claims 256 colours although setaf and setab are absent, so that the model has to be held to
    // sixteen by the way colours are set and not by their number.
    t.colors = 256;
    t.pairs = 0x10000;
    return t;
}

// Colours in a Look carry ANSI numbers (red 1, blue 4), unlike those of a Cell, where blue is 1
// and red 4. The attributes keep their defaults.
Look look(int fg, int bg) {
    Look l;
    l.fg = fg;
    l.bg = bg;
    return l;
}

// Takes its Look by value and returns the changed copy, as the helpers below do, so calls can be
// nested: withReverse(withBold(look(7, 0))).
Look withBold(Look l) {
    l.bold = true;
    return l;
}

Look withDim(Look l) {
    l.dim = true;
    return l;
}

Look withReverse(Look l) {
    l.reverse = true;
    return l;
}

Look withUnderline(Look l) {
    l.underline = true;
    return l;
}

Look invisible(Look l) {
    l.visible = false;
    return l;
}

TEST(ColourModelFor, FollowsTheDescriptionAndTheUsersWish) {
    struct Case {
        const char* name;
        // A plain function pointer, so that a case can name a description above or a lambda of the
        // test; such a lambda must capture nothing, or it would not convert.
        Capabilities (*terminal)();
        bool noColour;
        ColourModel model;
    };
    auto rgbBits = [] {
        Capabilities t = direct();
        // With the text form left in, the description would count as direct colour by that alone
        // and the case would not show that the bits are read.
        t.rgbText.clear();
        t.rgbBits = 8;
        return t;
    };
    auto rgbFlag = [] {
        Capabilities t = direct();
        t.rgbText.clear();
        t.rgbFlag = true;
        return t;
    };
    auto foregroundOnly = [] {
        Capabilities t = eight();
        // The number of colours stays at eight, so the missing background string is what decides
        // this case.
        t.setab.clear();
        return t;
    };
    auto noPairs = [] {
        Capabilities t = eight();
        t.pairs = -1;
        return t;
    };
    // The user's wish comes in as a plain bool, so these cases do not depend on the environment
    // the tests run in.
    const Case cases[] = {
        {"no colours", monochrome, false, ColourModel::None},
        {"eight colours", eight, false, ColourModel::Eight},
        {"eight colours, NO_COLOR", eight, true, ColourModel::None},
        {"256 colours", palette256, false, ColourModel::Palette256},
        {"RGB as 8/8/8", direct, false, ColourModel::Direct},
        {"RGB as 8 bits", rgbBits, false, ColourModel::Direct},
        {"RGB as a flag", rgbFlag, false, ColourModel::Direct},
        {"setf and setb: sixteen colours at most", biosNumbered, false, ColourModel::Sixteen},
        {"a foreground only", foregroundOnly, false, ColourModel::None},
        {"no pairs", noPairs, false, ColourModel::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(colourModelFor(c.terminal(), c.noColour), c.model) << c.name;
}

TEST(Pen, GivesEachCellTheLookItsColoursHaveOnTheTerminal) {
    struct Case {
        const char* name;
        Capabilities (*terminal)();
        // Given outright and not derived from the description, so a fault in colourModelFor cannot
        // upset these cases.
        ColourModel model;
        Cell cell;
        Look look;
    };
    auto monochromeWithDim = [] {
        Capabilities t = monochrome();
        t.dim = "\x1b[2m";
        return t;
    };
    // Cells hold character, foreground, background and, where given, a colour of their own as
    // 0xRRGGBB. Light red 12 is 8 + red 4; red is ANSI 1, hence 9. For 0xff8000 the nearest steps
    // of the cube are 5, 2 and 0 (0x80 is closest to 135), so 16 + 36 * 5 + 6 * 2 + 0 = 208. With
    // eight colours the cell's own 0x00ff00 is passed over and its foreground 4 gives ANSI 1.
    const Case cases[] = {
        {"no colours: the highlight in reverse video",
         monochrome,
         ColourModel::None,
         {'A', 0, 7},
         withReverse(Look{})},
        {"no colours: a tagged object's background underlined, its light letter bold",
         monochrome,
         ColourModel::None,
         {'A', 15, 1},
         withBold(withUnderline(Look{}))},
        {"no colours: a letter in its background's colour shows nothing",
         monochrome,
         ColourModel::None,
         {'A', 7, 7},
         invisible(withReverse(Look{}))},
        {"no colours: dark grey as nothing without dim",
         monochrome,
         ColourModel::None,
         {'A', 8, 0},
         Look{}},
        {"no colours: dark grey dim",
         monochromeWithDim,
         ColourModel::None,
         {'A', 8, 0},
         withDim(Look{})},
        {"no colours: a colour of the cell's own neither bold nor hidden",
         monochrome,
         ColourModel::None,
         {'A', 12, 0, 0xff0000},
         Look{}},
        {"eight: the normal colours", eight, ColourModel::Eight, {'A', 7, 0}, look(7, 0)},
        {"eight: a light foreground in bold, blue as ANSI 4",
         eight,
         ColourModel::Eight,
         {'A', 15, 1},
         withBold(look(7, 4))},
        {"eight: dark grey as light grey, dim",
         eight,
         ColourModel::Eight,
         {'A', 8, 0},
         withDim(look(7, 0))},
        {"eight: dark grey on the highlight as black in bold",
         eight,
         ColourModel::Eight,
         {'A', 8, 7},
         withBold(look(0, 7))},
        {"eight: light grey on light grey has no pair: nothing shows",
         eight,
         ColourModel::Eight,
         {'A', 7, 7},
         invisible(look(0, 7))},
        {"eight: a colour of the cell's own as the sixteen's colour",
         eight,
         ColourModel::Eight,
         {'A', 4, 0, 0x00ff00},
         look(1, 0)},
        {"256: light red on blue", palette256, ColourModel::Palette256, {'A', 12, 1}, look(9, 4)},
        {"256: a colour of the cell's own as the nearest of the cube",
         palette256,
         ColourModel::Palette256,
         {'A', 12, 0, 0xff8000},
         look(208, 0)},
        {"direct: a light colour by its value",
         direct,
         ColourModel::Direct,
         {'A', 15, 0},
         look(0xffffff, 0)},
        {"direct: a dark colour through the palette",
         direct,
         ColourModel::Direct,
         {'A', 2, 0},
         look(2, 0)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Pen(c.terminal(), c.model).lookOf(c.cell), c.look) << c.name;
}

TEST(Pen, ChangesFromOneLookToAnotherWithTheFewestBytes) {
    struct Case {
        const char* name;
        Capabilities (*terminal)();
        Look from;
        // Whether the terminal is known to be in the look "from". When false, "from" must count
        // for nothing: the first case has equal looks and still expects a full reset.
        bool known;
        Look to;
        std::string change;
    };
    // Foreground and background changed together share one sequence: "\x1b[37;40m" is 8 bytes
    // where "\x1b[37m\x1b[40m" would be 10. An attribute goes off only through sgr0, which drops
    // the colours too, so they have to follow it. With BIOS numbering the look's red foreground 1
    // goes out as 4 and its blue background 4 as 1, hence "34;41".
    const Case cases[] = {
        {"not known: reset first", eight, look(7, 0), false, look(7, 0), "\x1b[m\x1b[37;40m"},
        {"the same look: nothing", eight, look(7, 0), true, look(7, 0), ""},
        {"whether it shows is no part of the pen", eight, look(7, 0), true, invisible(look(7, 0)),
         ""},
        {"the background alone", eight, look(7, 0), true, look(7, 4), "\x1b[44m"},
        {"attributes added", eight, look(7, 0), true, withReverse(withBold(look(7, 0))),
         "\x1b[1m\x1b[7m"},
        {"an attribute off: reset, the colours again", eight, withBold(look(7, 0)), true,
         look(7, 0), "\x1b[m\x1b[37;40m"},
        {"back to the terminal's own colours: reset alone", eight, look(7, 0), true, Look{},
         "\x1b[m"},
        {"256 colours in one sequence", palette256, look(7, 0), true, look(208, 4),
         "\x1b[38;5;208;48;5;4m"},
        {"BIOS numbering: ANSI red and blue swapped", biosNumbered, look(7, 0), true, look(1, 4),
         "\x1b[34;41m"},
        {"not known: the whole reset, character set included", charsetInReset, look(7, 0), false,
         look(7, 0), "\x1b(B\x1b[m\x1b[37;40m"},
        {"known: the reset without the character set", charsetInReset, look(7, 0), true, Look{},
         "\x1b[m"},
        {"a character set reset that is no part of sgr0: sgr0 whole", charsetApart, look(7, 0),
         true, Look{}, "\x1b[m\x0f"},
    };
    for (const Case& c : cases) {
        // The pen can be const because change works from the looks it is handed, not from a look
        // kept in the pen.
        const Pen pen(c.terminal(), colourModelFor(c.terminal(), false));
        EXPECT_EQ(pen.change(c.from, c.known, c.to), c.change) << c.name;
    }
}

// Follows one pen through a run of calls, where set both appends to the string and remembers the
// look; each step relies on the state the one before left.
TEST(Pen, KeepsThePenTheTerminalIsSetTo) {
    Pen pen(eight(), ColourModel::Eight);
    std::string out;
    // A new pen does not know the terminal's state, so this first call sends the reset as well;
    // the second, for the same look, adds nothing.
    pen.set(out, look(7, 0));
    pen.set(out, look(7, 0));
    EXPECT_EQ(out, "\x1b[m\x1b[37;40m");
    // After this the same look has to be sent in full again, which is why the expected string
    // holds the sequence twice.
    pen.forget();
    pen.set(out, look(7, 0));
    EXPECT_EQ(out, "\x1b[m\x1b[37;40m\x1b[m\x1b[37;40m");
    // Reset by other means: the colours alone then.
    pen.assume(Look{});
    // Empties what has piled up so far, so that the next expectation covers the last call alone.
    out.clear();
    pen.set(out, look(7, 0));
    EXPECT_EQ(out, "\x1b[37;40m");
}

TEST(Pen, MakesBlanksInThePenTheWindowNeeds) {
    struct Case {
        const char* name;
        Capabilities (*terminal)();
        ColourModel model;
        int windowColumns;
        int screenColumns;
        bool normalBlank;
        Look blankPen;
        bool scrollPenShows;
    };
    auto noErase = [] {
        Capabilities t = eight();
        // Differs from the eight-colour description in bce alone, so differing results at equal
        // widths and model come from how the terminal erases.
        t.bce = false;
        return t;
    };
    // An erase yields the normal blank here only when three things meet: bce, a colour model and
    // equal widths. In a wider window the pen still shows in scrolled rows, but the blank's pen is
    // then Look{}, the terminal's own colours, and not grey on black.
    const Case cases[] = {
        {"erases in the pen, the window the screen's width", eight, ColourModel::Eight, 80, 80,
         true, look(7, 0), true},
        {"erases in the pen, a wider window", eight, ColourModel::Eight, 100, 80, false, Look{},
         true},
        {"erases in the pen, a map as wide as the window", eight, ColourModel::Eight, 100, 100,
         true, look(7, 0), true},
        {"erases in the pen, without colours", eight, ColourModel::None, 80, 80, false, Look{},
         false},
        {"erases in the default colours", noErase, ColourModel::Eight, 80, 80, false, Look{},
         false},
        {"erases in the default colours, a map as wide as the window", noErase, ColourModel::Eight,
         100, 100, false, Look{}, true},
    };
    for (const Case& c : cases) {
        // The model is handed over separately, which allows a terminal that has bce and eight
        // colours to be tried with colours switched off.
        const Pen pen(c.terminal(), c.model);
        EXPECT_EQ(pen.erasesToNormalBlank(c.windowColumns, c.screenColumns), c.normalBlank)
            << c.name;
        EXPECT_EQ(pen.blankPen(c.windowColumns, c.screenColumns), c.blankPen) << c.name;
        EXPECT_EQ(pen.scrollPenShows(c.windowColumns, c.screenColumns), c.scrollPenShows) << c.name;
    }
}

}  // namespace
