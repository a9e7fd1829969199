// The pen: a cell's look on the terminal and the control strings that set it.
#include "terminal/pen.h"

#include <algorithm>

namespace terminal {

using console::BLACK;
using console::Cell;
using console::DARK_GREY;
using console::NO_RGB;
using console::WHITE;

namespace {

// "ESC [ 37 m" and "ESC [ 40 m" said as one "ESC [ 37 ; 40 m", where both are plain
// ANSI select-graphic-rendition sequences.
bool isPlainRendition(const std::string& text) {
    return text.size() > 3 && text.compare(0, 2, "\x1b[") == 0 && text.back() == 'm' &&
           text.find('\x1b', 1) == std::string::npos;
}

// setf and setb number the colours the BIOS way: red and blue (and cyan and
// brown) the other way round from ANSI.
int biosNumber(int ansiColour) {
    return (ansiColour & ~5) | ((ansiColour & 1) << 2) | ((ansiColour & 4) >> 2);
}

bool sameLook(const Look& a, const Look& b) {
    return a.fg == b.fg && a.bg == b.bg && a.bold == b.bold && a.reverse == b.reverse &&
           a.underline == b.underline && a.dim == b.dim;
}

// Attributes are switched off only all together, colours with them; so are the
// colours put back to the terminal's own.
bool needsReset(const Look& pen, const Look& look) {
    const bool attributeOff = (pen.bold && !look.bold) || (pen.reverse && !look.reverse) ||
                              (pen.underline && !look.underline) || (pen.dim && !look.dim);
    const bool colourToDefault = (look.fg < 0 && pen.fg >= 0) || (look.bg < 0 && pen.bg >= 0);
    return attributeOff || colourToDefault;
}

// The attributes look has and pen has not, switched on.
std::string attributesOn(const Capabilities& t, const Look& pen, const Look& look) {
    std::string on;
    if (look.bold && !pen.bold) on += t.bold;
    if (look.reverse && !pen.reverse) on += t.rev;
    if (look.underline && !pen.underline) on += t.smul;
    if (look.dim && !pen.dim) on += t.dim;
    return on;
}

// The colours of look that pen has not, set; both in one sequence where they can be.
std::string coloursSet(const Capabilities& t, const Look& pen, const Look& look) {
    const bool ansi = !t.setaf.empty() && !t.setab.empty();
    std::string fg, bg;
    if (look.fg >= 0 && look.fg != pen.fg)
        fg = ansi ? filled(t.setaf, look.fg)
                  : filled(t.setf, biosNumber(look.fg & 7) | (look.fg & 8));
    if (look.bg >= 0 && look.bg != pen.bg)
        bg = ansi ? filled(t.setab, look.bg) : filled(t.setb, biosNumber(look.bg));
    if (!isPlainRendition(fg) || !isPlainRendition(bg)) return fg + bg;
    std::string both(fg, 0, fg.size() - 1);
    both += ';';
    both.append(bg, 2, std::string::npos);
    return both;
}

// The look of a cell on a terminal without colours: the highlight (a light
// background) is reverse video, any other background (the map's tagged objects)
// underlined; a colour of the cell's own shows as nothing, dark grey as dim and
// the other light colours bold.
Look monochromeLook(const Cell& cell, bool hasDim) {
    const int fg = cell.fg & 15, bg = cell.bg & 7;
    Look look;
    look.reverse = bg == WHITE;
    look.underline = bg != BLACK && bg != WHITE;
    if (cell.rgb == NO_RGB) {
        look.dim = fg == DARK_GREY && hasDim;
        look.bold = (fg & 8) != 0 && fg != DARK_GREY;
    }
    look.visible = fg != bg || cell.rgb != NO_RGB;
    return look;
}

}  // namespace

ColourModel colourModelFor(const Capabilities& t, bool noColour) {
    if (noColour) return ColourModel::None;
    const bool ansi = !t.setaf.empty() && !t.setab.empty();
    const bool settable = ansi || (!t.setf.empty() && !t.setb.empty());
    if (!settable || t.pairs <= 0) return ColourModel::None;
    // Only setaf and setab number colours the ANSI way that the model describes.
    if (!ansi) return colourModelOf(std::min(t.colors, 16), t.pairs, false);
    // setaf and setab take 24-bit values where the description says so: RGB as a
    // flag, or as 8 bits for each component.
    const bool direct = t.rgbFlag || t.rgbBits == 8 || t.rgbText == "8/8/8";
    return colourModelOf(t.colors, t.pairs, direct);
}

// The reset of a known pen leaves out the switch back to the standard character
// set that many descriptions put into sgr0 (rmacs, "ESC ( B" on xterm): the program
// never leaves that set, and the whole sgr0 is sent wherever the pen is not known,
// on entering the program's screen among others.
Pen::Pen(const Capabilities& terminal, ColourModel colourModel)
    : terminal_(terminal), colourModel_(colourModel), knownReset_(terminal.sgr0) {
    const std::string& charset = terminal.rmacs;
    const std::size_t at = charset.empty() ? std::string::npos : knownReset_.find(charset);
    if (at != std::string::npos && knownReset_.size() > charset.size())
        knownReset_.erase(at, charset.size());
}

// Every cell gets explicit colours, never the terminal's default ones, so that
// white on black stays white on black on a terminal with a light palette.
Look Pen::lookOf(const Cell& cell) const {
    if (colourModel_ == ColourModel::None) return monochromeLook(cell, !terminal_.dim.empty());
    const int fg = cell.fg & 15, bg = cell.bg & 7;
    Look look;
    look.bg = biosColour(colourModel_, bg).number;
    if (colourModel_ == ColourModel::Eight && 1 + bg * 8 + (fg & 7) >= terminal_.pairs) {
        // No pair for the combination: nothing shows, in the background's colour.
        look.fg = biosColour(colourModel_, bg == 0 ? 7 : 0).number;
        look.visible = false;
        return look;
    }
    // A colour of the cell's own as the nearest the terminal has, where it has more
    // than sixteen; otherwise the nearest of the sixteen that the cell carries.
    const bool own = cell.rgb != NO_RGB && (colourModel_ == ColourModel::Palette256 ||
                                            colourModel_ == ColourModel::Direct);
    const TerminalColour foreground =
        own ? nearestColour(colourModel_, cell.rgb) : biosColour(colourModel_, fg);
    look.fg = foreground.number;
    look.bold = foreground.bold;
    if (colourModel_ == ColourModel::Eight && fg == DARK_GREY && bg != WHITE) {
        // Dark grey would be black in bold, which many terminals show as black: it
        // is light grey, dim where the terminal can.
        look.fg = biosColour(colourModel_, WHITE).number;
        look.bold = false;
        look.dim = !terminal_.dim.empty();
    }
    return look;
}

std::string Pen::change(const Look& from, bool known, const Look& look) const {
    if (known && sameLook(from, look)) return {};
    std::string change;
    Look pen = from;
    if (!known || needsReset(pen, look)) {
        change += known ? knownReset_ : terminal_.sgr0;
        pen = Look{};
    }
    change += attributesOn(terminal_, pen, look);
    change += coloursSet(terminal_, pen, look);
    return change;
}

void Pen::set(std::string& out, const Look& look) {
    out += change(look_, known_, look);
    assume(look);
}

bool Pen::erasesInPen() const {
    return colourModel_ != ColourModel::None && terminal_.bce;
}

bool Pen::erasesToNormalBlank(int windowColumns, int screenColumns) const {
    return erasesInPen() && windowColumns == screenColumns;
}

Look Pen::blankPen(int windowColumns, int screenColumns) const {
    return erasesToNormalBlank(windowColumns, screenColumns) ? lookOf(NORMAL_BLANK) : Look{};
}

bool Pen::scrollPenShows(int windowColumns, int screenColumns) const {
    return erasesToNormalBlank(windowColumns, screenColumns) ||
           windowColumns != console::SCREEN_COLUMNS;
}

}  // namespace terminal
