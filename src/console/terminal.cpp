// The terminal's display: terminal modes, colours, drawing the screen model and
// the window size. Everything goes out through the terminal type's control
// strings from terminfo, so the program knows at every moment what the terminal
// shows and what its pen and cursor are, and sends only what changes.
#include "console/terminal.h"

#include <langinfo.h>
#include <locale.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <wchar.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "console/charset.h"
#include "console/terminal_signals.h"

// Last: the terminfo header defines macros (lines, columns, ...) that clash with
// ordinary names.
#include <term.h>

namespace console {

namespace {

// BIOS colours 0..7 are black, blue, green, cyan, red, magenta, brown, light grey;
// the ANSI order has red and blue (and cyan and brown) the other way round.
constexpr int BIOS_TO_ANSI[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// A lone Esc is told from an escape sequence by a 25 ms gap: a terminal sends the
// bytes of a sequence together, and nobody types two keys that fast.
constexpr int DEFAULT_ESC_DELAY = 25;

// A cell of shown_ the terminal may not show: it never equals a model cell.
constexpr Cell UNKNOWN_CELL{0, 0xff, 0xff};
// The blank a coloured erase leaves, and a scroll brings in, when the pen is the
// program's normal colours.
constexpr Cell NORMAL_BLANK{};

// What a scroll of a band costs, counted like a cell drawn (a byte or so): the
// scroll region set and reset, a cursor move and the line feed.
constexpr int SCROLL_COST = 24;

int escDelayFromEnvironment() {
    const char* text = std::getenv("ESCDELAY");
    if (!text || !*text) return DEFAULT_ESC_DELAY;
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (*end != '\0' || value < 0 || value > 10000) return DEFAULT_ESC_DELAY;
    return static_cast<int>(value);
}

// A terminal's padding ("$<5>") is for terminals on slow serial lines; the delay
// itself is not sent, so neither is its notation.
std::string withoutPadding(const char* text) {
    std::string result;
    for (const char* p = text; *p; ++p) {
        if (p[0] == '$' && p[1] == '<') {
            const char* close = std::strchr(p, '>');
            if (close) {
                p = close;
                continue;
            }
        }
        result += *p;
    }
    return result;
}

std::string capability(const char* name) {
    char* text = tigetstr(name);
    // terminfo's tigetstr answers (char*)-1 for a name that is not a string capability.
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    if (!text || text == reinterpret_cast<char*>(-1)) return {};
    return withoutPadding(text);
}

// A control string with its parameters filled in; empty when the terminal lacks it.
std::string filled(const std::string& control, int first, int second = 0) {
    if (control.empty()) return {};
    char* text = tiparm(control.c_str(), first, second);
    return text ? withoutPadding(text) : std::string();
}

// "ESC [ 37 m" and "ESC [ 40 m" said as one "ESC [ 37 ; 40 m", where both are plain
// ANSI select-graphic-rendition sequences.
bool isPlainRendition(const std::string& text) {
    return text.size() > 3 && text.compare(0, 2, "\x1b[") == 0 && text.back() == 'm' &&
           text.find('\x1b', 1) == std::string::npos;
}

}  // namespace

void TerminalBackend::start() {
    if (started_) return;
    if (tcgetattr(STDIN_FILENO, &shellModes_) != 0)
        throw ProgramEnd{1, "The keyboard is not a terminal", 0};
    // Only the categories the program uses come from the environment: the
    // character set (UTF-8 or not, a glyph's width, character classes), the
    // decimal point of printed numbers and the language of system error messages.
    // Loading every category costs a file for each, and memory, for nothing.
    setlocale(LC_CTYPE, "");
    setlocale(LC_NUMERIC, "");
    setlocale(LC_MESSAGES, "");
    utf8_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    escDelay_ = escDelayFromEnvironment();

    terminal_signals::install(shellModes_);
    std::string problem = terminalTypeProblem(std::getenv("TERM"));
    int error = 0;
    if (problem.empty() && setupterm(nullptr, STDOUT_FILENO, &error) != 0)
        problem = "its description cannot be read";
    if (!problem.empty()) {
        terminal_signals::uninstall();
        throw ProgramEnd{1, "Cannot drive this terminal: " + problem, 0};
    }
    started_ = true;

    ControlStrings& t = terminal_;
    t.cup = capability("cup");
    t.hpa = capability("hpa");
    t.vpa = capability("vpa");
    t.cr = capability("cr");
    t.csr = capability("csr");
    t.ind = capability("ind");
    t.indn = capability("indn");
    t.ri = capability("ri");
    t.rin = capability("rin");
    t.il1 = capability("il1");
    t.il = capability("il");
    t.dl1 = capability("dl1");
    t.dl = capability("dl");
    t.el = capability("el");
    t.ech = capability("ech");
    t.ich1 = capability("ich1");
    t.ich = capability("ich");
    t.clear = capability("clear");
    t.sgr0 = capability("sgr0");
    t.setaf = capability("setaf");
    t.setab = capability("setab");
    t.setf = capability("setf");
    t.setb = capability("setb");
    t.bold = capability("bold");
    t.rev = capability("rev");
    t.smcup = capability("smcup");
    t.rmcup = capability("rmcup");
    t.rmkx = capability("rmkx");
    t.bel = capability("bel");
    t.op = capability("op");
    t.backColourErase = tigetflag("bce") > 0;
    t.autoMargin = tigetflag("am") > 0 && tigetflag("xenl") <= 0;
    t.height = std::max(0, tigetnum("lines"));
    t.width = std::max(0, tigetnum("cols"));

    // The program's modes: keys one at a time without echo, Enter as a carriage
    // return, eight-bit input; Ctrl-C, Ctrl-Z and Ctrl-\ stay signals.
    programModes_ = shellModes_;
    programModes_.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    programModes_.c_lflag |= ISIG | NOFLSH;
    programModes_.c_iflag &= static_cast<tcflag_t>(~(ICRNL | ISTRIP));
    programModes_.c_cflag = (programModes_.c_cflag & static_cast<tcflag_t>(~CSIZE)) | CS8;
    programModes_.c_cc[VMIN] = 1;
    programModes_.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSADRAIN, &programModes_);
    setUpColours();

    for (int pc = 0; pc < 256; ++pc) {
        auto glyph = static_cast<wchar_t>(pcToUnicode(static_cast<std::uint8_t>(pc)));
        // A glyph the locale cannot show in one column would shift the rest of the row.
        glyph_[pc] =
            utf8_ && wcwidth(glyph) == 1 ? glyph : pcToAscii(static_cast<std::uint8_t>(pc));
    }

    resetSequence_ = t.sgr0 + t.op + capability("cnorm") + t.rmcup + "\r\n";
    terminal_signals::arm(resetSequence_);
    std::fflush(stdout);
    enterScreen();
    measureSize();
    shownValid_ = false;
}

void TerminalBackend::shutdown() {
    if (!started_) return;
    started_ = false;
    leaveScreen();
    mouse_ = false;
    tcsetattr(STDIN_FILENO, TCSADRAIN, &shellModes_);
    terminal_signals::uninstall();
    del_curterm(cur_term);
}

// The program's own screen (the alternate screen where the terminal has one),
// the cursor keys in their normal mode, the pen and cursor not yet known.
void TerminalBackend::enterScreen() {
    out_ += terminal_.smcup;
    out_ += terminal_.rmkx;
    out_ += mouseModes(true);
    out_ += terminal_.sgr0;
    penKnown_ = false;
    atRow_ = atColumn_ = 0;
    flushOutput();
}

// Back to the shell's screen: normal colours, the cursor on the bottom row.
void TerminalBackend::leaveScreen() {
    out_ += mouseModes(false);
    out_ += terminal_.sgr0;
    out_ += terminal_.op;
    out_ += filled(terminal_.cup, rows_ - 1, 0);
    out_ += terminal_.rmcup;
    out_ += terminal_.cr.empty() ? std::string("\r") : terminal_.cr;
    out_ += terminal_.rmkx;
    penKnown_ = false;
    atRow_ = atColumn_ = 0;
    flushOutput();
}

void TerminalBackend::flushOutput() {
    std::size_t done = 0;
    while (done < out_.size()) {
        ssize_t n = write(STDOUT_FILENO, out_.data() + done, out_.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
            continue;
        } else {
            // A terminal that has gone away takes nothing more; the hang-up ends
            // the session at the next wait.
            break;
        }
    }
    out_.clear();
}

void TerminalBackend::setUpColours() {
    colours_ = Colours::None;
    const ControlStrings& t = terminal_;
    bool settable = (!t.setaf.empty() && !t.setab.empty()) || (!t.setf.empty() && !t.setb.empty());
    int colours = tigetnum("colors");
    colourPairs_ = tigetnum("pairs");
    if (!settable || colours < 8 || colourPairs_ <= 0) return;
    // The same choice the pairs of colours of a curses program allow: sixteen
    // colours where there are pairs for every combination, else eight with bright
    // foregrounds in bold. Pair 0 is the terminal's own default colours and is
    // never used, so with 64 pairs one combination (light grey on light grey) has
    // none; it shows nothing anyway.
    if (colours >= 16 && colourPairs_ > 16 * 8)
        colours_ = Colours::Sixteen;
    else if (colourPairs_ >= 8 * 8)
        colours_ = Colours::Eight;
}

// How a cell with BIOS colours fg (0..15) on bg (0..7) is drawn. Every cell gets
// explicit colours, never the terminal's default ones, so that white on black
// stays white on black on a terminal with a light palette.
TerminalBackend::Look TerminalBackend::lookOf(const Cell& cell) const {
    const int fg = cell.fg & 15, bg = cell.bg & 7;
    Look look;
    if (colours_ == Colours::Sixteen) {
        look.fg = BIOS_TO_ANSI[fg & 7] + (fg & 8);
        look.bg = BIOS_TO_ANSI[bg];
        return look;
    }
    if (colours_ == Colours::Eight) {
        if (1 + bg * 8 + (fg & 7) >= colourPairs_) {
            look.fg = BIOS_TO_ANSI[bg == 0 ? 7 : 0];
            look.bg = BIOS_TO_ANSI[bg];
            look.visible = false;
            return look;
        }
        look.bold = (fg & 8) != 0;
        look.fg = BIOS_TO_ANSI[fg & 7];
        look.bg = BIOS_TO_ANSI[bg];
        return look;
    }
    // No colours: the highlight (a light background) is reverse video.
    look.reverse = bg != BLACK;
    look.bold = (fg & 8) != 0;
    look.visible = fg != bg;
    return look;
}

void TerminalBackend::setPen(const Look& look) {
    const ControlStrings& t = terminal_;
    if (penKnown_ && pen_.fg == look.fg && pen_.bg == look.bg && pen_.bold == look.bold &&
        pen_.reverse == look.reverse)
        return;
    // Attributes are switched off only all together, colours with them.
    if (!penKnown_ || (pen_.bold && !look.bold) || (pen_.reverse && !look.reverse)) {
        out_ += t.sgr0;
        pen_ = Look{};
        penKnown_ = true;
    }
    if (look.bold && !pen_.bold) out_ += t.bold;
    if (look.reverse && !pen_.reverse) out_ += t.rev;
    std::string fg, bg;
    const bool ansi = !t.setaf.empty() && !t.setab.empty();
    // setf and setb number the colours the BIOS way.
    auto bios = [](int ansiColour) {
        return (ansiColour & ~5) | ((ansiColour & 1) << 2) | ((ansiColour & 4) >> 2);
    };
    if (look.fg >= 0 && look.fg != pen_.fg)
        fg = ansi ? filled(t.setaf, look.fg) : filled(t.setf, bios(look.fg & 7) | (look.fg & 8));
    if (look.bg >= 0 && look.bg != pen_.bg)
        bg = ansi ? filled(t.setab, look.bg) : filled(t.setb, bios(look.bg));
    if (isPlainRendition(fg) && isPlainRendition(bg)) {
        out_.append(fg, 0, fg.size() - 1);
        out_ += ';';
        out_.append(bg, 2, std::string::npos);
    } else {
        out_ += fg;
        out_ += bg;
    }
    pen_ = look;
}

// The cheapest way from where the cursor is to (row, column) (1-based): nothing,
// rewriting the few cells in between when they look like the pen, a carriage
// return, a column or row move, or the full cursor address.
void TerminalBackend::moveTo(int row, int column) {
    const ControlStrings& t = terminal_;
    if (atRow_ == row && atColumn_ == column) return;
    if (atRow_ == row && atColumn_ > 0 && column > atColumn_ && column - atColumn_ <= 4 &&
        row <= SCREEN_ROWS && penKnown_) {
        bool same = true;
        for (int c = atColumn_; c < column && same; ++c) {
            const Cell& cell = shown_[row - 1][c - 1];
            same = cell != UNKNOWN_CELL && lookOf(cell) == pen_ && cellAt(row, c) == cell;
        }
        if (same) {
            for (int c = atColumn_; c < column; ++c) putCell(shown_[row - 1][c - 1]);
            return;
        }
    }
    std::string best = filled(t.cup, row - 1, column - 1);
    auto consider = [&best](std::string way) {
        if (!way.empty() && way.size() < best.size()) best = std::move(way);
    };
    if (atRow_ == row && atColumn_ > 0) {
        if (column == 1) consider(t.cr.empty() ? std::string("\r") : t.cr);
        consider(filled(t.hpa, column - 1));
    }
    if (atColumn_ == column && atRow_ > 0) consider(filled(t.vpa, row - 1));
    // A carriage return puts the cursor in the first column from wherever it is,
    // even waiting to wrap after the last column; the row is then set outright.
    if (column == 1 && !t.vpa.empty())
        consider((t.cr.empty() ? std::string("\r") : t.cr) + filled(t.vpa, row - 1));
    out_ += best;
    atRow_ = row;
    atColumn_ = column;
}

// Writes one cell at the cursor in the pen set for it.
void TerminalBackend::putCell(const Cell& cell) {
    Look look = lookOf(cell);
    wchar_t glyph = look.visible ? glyph_[cell.ch] : L' ';
    if (utf8_)
        appendUtf8(out_, static_cast<char32_t>(glyph));
    else
        out_ += static_cast<char>(glyph);
    // In the last column the cursor waits for the next character to wrap, or has
    // wrapped already: where it is, is not known.
    if (atColumn_ >= columns_ || atColumn_ <= 0)
        atRow_ = atColumn_ = 0;
    else
        ++atColumn_;
}

// The model's rows that the terminal shows already, but some rows higher or lower
// within a band (the list window after a Down, an Up or a page): the band is
// scrolled on the terminal, where that costs less than drawing its rows again.
bool TerminalBackend::scrollsInRegion() const {
    const ControlStrings& t = terminal_;
    return !t.csr.empty() && !t.cup.empty() && !t.ind.empty() && !t.ri.empty();
}

bool TerminalBackend::scrollsByLines() const {
    const ControlStrings& t = terminal_;
    return (!t.il1.empty() || !t.il.empty()) && (!t.dl1.empty() || !t.dl.empty());
}

bool TerminalBackend::erasesToNormalBlank() const {
    return colours_ != Colours::None && terminal_.backColourErase && columns_ == SCREEN_COLUMNS;
}

void TerminalBackend::scrollMovedRows() {
    if (!scrollsInRegion() && !scrollsByLines()) return;
    constexpr int N = SCREEN_ROWS;
    // The model's rows, copied once: the costs below compare every row with every other.
    Cell model[N][SCREEN_COLUMNS];
    for (int r = 0; r < N; ++r)
        for (int c = 0; c < SCREEN_COLUMNS; ++c) model[r][c] = cellAt(r + 1, c + 1);
    // differ[r][s]: cells in which model row r differs from shown row s (0-based).
    // Each stretch of changed cells costs a cursor move (some six bytes) on top.
    auto cost = [this, &model](int r, int s) {
        int count = 0, gap = SCREEN_COLUMNS;
        for (int c = 0; c < SCREEN_COLUMNS; ++c) {
            if (model[r][c] == shown_[s][c]) {
                ++gap;
                continue;
            }
            count += gap > 4 ? 7 : 1 + gap;
            gap = 0;
        }
        return count;
    };
    int differ[N][N];
    int changed = 0;
    for (int r = 0; r < N; ++r) {
        differ[r][r] = cost(r, r);
        changed += differ[r][r];
    }
    // A scroll costs SCROLL_COST at least and saves at most what drawing the rows
    // in place costs: with fewer changes than that (a typed character, a moved
    // highlight) no band is worth scrolling.
    if (changed <= SCROLL_COST) return;
    int blankCost[N];  // model row r against the blank a scroll brings in
    const bool normalBlank = erasesToNormalBlank();
    for (int r = 0; r < N; ++r) {
        blankCost[r] = 0;
        for (int c = 0; c < SCREEN_COLUMNS; ++c)
            blankCost[r] += !normalBlank || model[r][c] != NORMAL_BLANK;
        for (int s = 0; s < N; ++s)
            if (s != r) differ[r][s] = cost(r, s);
    }
    // Prefix sums: in place, moved by k, and the blanks.
    int same[N + 1] = {}, blanks[N + 1] = {};
    for (int r = 0; r < N; ++r) {
        same[r + 1] = same[r] + differ[r][r];
        blanks[r + 1] = blanks[r] + blankCost[r];
    }
    int bestGain = 0, bestTop = 0, bestBottom = 0, bestBy = 0;
    for (int k = 1; k < N; ++k) {
        // up[r]: model row r shows shown row r + k; down[r]: shown row r - k.
        int up[N + 1] = {}, down[N + 1] = {};
        for (int r = 0; r < N; ++r) {
            up[r + 1] = up[r] + (r + k < N ? differ[r][r + k] : SCREEN_COLUMNS);
            down[r + 1] = down[r] + (r - k >= 0 ? differ[r][r - k] : SCREEN_COLUMNS);
        }
        for (int top = 0; top + k < N; ++top) {
            for (int bottom = top + k; bottom < N; ++bottom) {
                const int now = same[bottom + 1] - same[top];
                // Up: rows top..bottom-k come from below, bottom-k+1..bottom are new.
                int upCost = up[bottom - k + 1] - up[top] + blanks[bottom + 1] -
                             blanks[bottom - k + 1] + SCROLL_COST;
                // Down: rows top+k..bottom come from above, top..top+k-1 are new.
                int downCost =
                    down[bottom + 1] - down[top + k] + blanks[top + k] - blanks[top] + SCROLL_COST;
                if (now - upCost > bestGain) {
                    bestGain = now - upCost;
                    bestTop = top, bestBottom = bottom, bestBy = k;
                }
                if (now - downCost > bestGain) {
                    bestGain = now - downCost;
                    bestTop = top, bestBottom = bottom, bestBy = -k;
                }
            }
        }
    }
    if (bestBy != 0) scrollBand(bestTop + 1, bestBottom + 1, bestBy);
}

// Scrolls rows top..bottom (1-based) of the terminal up by `by` rows (down for a
// negative `by`), and shown_ with them.
void TerminalBackend::scrollBand(int top, int bottom, int by) {
    const ControlStrings& t = terminal_;
    const int k = std::abs(by);
    const bool normalBlank = erasesToNormalBlank();
    // The rows brought in are erased in the pen's background where the terminal
    // erases so; elsewhere they come in the terminal's own blank and are drawn.
    if (normalBlank) setPen(lookOf(NORMAL_BLANK));
    auto repeat = [this, k](const std::string& one, const std::string& many) {
        if (k > 1 && !many.empty())
            out_ += filled(many, k);
        else
            for (int i = 0; i < k; ++i) out_ += one;
    };
    // The scroll is done the cheaper of two ways the terminal may have: within a
    // scroll region, or by lines deleted and inserted.
    const int fromRow = atRow_, fromColumn = atColumn_;
    const std::size_t mark = out_.size();
    std::string regionWay;
    if (scrollsInRegion()) {
        // Setting the scroll region may move the cursor anywhere.
        out_ += filled(t.csr, top - 1, bottom - 1);
        atRow_ = atColumn_ = 0;
        if (by > 0) {
            moveTo(bottom, 1);
            repeat(t.ind, t.indn);
        } else {
            moveTo(top, 1);
            repeat(t.ri, t.rin);
        }
        out_ += filled(t.csr, 0, rows_ - 1);
        regionWay = out_.substr(mark);
        out_.resize(mark);
    }
    int lineRow = 0;
    if (scrollsByLines()) {
        // Lines deleted at one end of the band and as many inserted at the other;
        // the rows below the band end where they were. The cursor stays at the
        // start of the rows inserted.
        atRow_ = fromRow;
        atColumn_ = fromColumn;
        auto deleteLines = [&] { repeat(t.dl1.empty() ? filled(t.dl, 1) : t.dl1, t.dl); };
        auto insertLines = [&] { repeat(t.il1.empty() ? filled(t.il, 1) : t.il1, t.il); };
        if (by > 0) {
            moveTo(top, 1);
            deleteLines();
            moveTo(bottom - k + 1, 1);
            insertLines();
        } else {
            moveTo(bottom - k + 1, 1);
            deleteLines();
            moveTo(top, 1);
            insertLines();
        }
        lineRow = atRow_;
        if (!regionWay.empty() && regionWay.size() <= out_.size() - mark) {
            out_.resize(mark);
            lineRow = 0;
        }
    }
    if (lineRow == 0) out_ += regionWay;
    atRow_ = lineRow;
    atColumn_ = lineRow == 0 ? 0 : 1;
    const Cell brought = normalBlank ? NORMAL_BLANK : UNKNOWN_CELL;
    if (by > 0) {
        for (int r = top; r <= bottom - k; ++r)
            std::copy(shown_[r + k - 1], shown_[r + k - 1] + SCREEN_COLUMNS, shown_[r - 1]);
        for (int r = bottom - k + 1; r <= bottom; ++r)
            std::fill(shown_[r - 1], shown_[r - 1] + SCREEN_COLUMNS, brought);
    } else {
        for (int r = bottom; r >= top + k; --r)
            std::copy(shown_[r - k - 1], shown_[r - k - 1] + SCREEN_COLUMNS, shown_[r - 1]);
        for (int r = top; r < top + k; ++r)
            std::fill(shown_[r - 1], shown_[r - 1] + SCREEN_COLUMNS, brought);
    }
}

// Draws the cells of one row that differ from what the terminal shows. A changed
// stretch of blanks in one colour is erased rather than written, where the
// terminal erases in the pen's background.
void TerminalBackend::drawRow(int row) {
    const ControlStrings& t = terminal_;
    Cell* shown = shown_[row - 1];
    const bool erase = colours_ != Colours::None && t.backColourErase;
    int c = 1;
    while (c <= SCREEN_COLUMNS) {
        const Cell& cell = cellAt(row, c);
        if (cell == shown[c - 1]) {
            ++c;
            continue;
        }
        // The bottom right cell of a terminal that wraps at once: writing it would
        // scroll the screen, so the cell is put in before the one on its left.
        if (t.autoMargin && row == rows_ && c == columns_) {
            if (c > 1 && (!t.ich1.empty() || !t.ich.empty())) {
                moveTo(row, c - 1);
                setPen(lookOf(cell));
                putCell(cell);
                moveTo(row, c - 1);
                out_ += t.ich1.empty() ? filled(t.ich, 1) : t.ich1;
                const Cell& left = cellAt(row, c - 1);
                setPen(lookOf(left));
                putCell(left);
                shown[c - 2] = left;
                atRow_ = atColumn_ = 0;
            }
            shown[c - 1] = cell;
            ++c;
            continue;
        }
        int blanks = 0;
        if (erase && cell.ch == ' ')
            while (c + blanks <= SCREEN_COLUMNS && cellAt(row, c + blanks) == cell) ++blanks;
        if (blanks > 0 && c + blanks > SCREEN_COLUMNS && columns_ == SCREEN_COLUMNS &&
            !t.el.empty() && !(t.autoMargin && row == rows_)) {
            moveTo(row, c);
            setPen(lookOf(cell));
            out_ += t.el;
            std::fill(shown + c - 1, shown + SCREEN_COLUMNS, cell);
            break;
        }
        if (blanks > 8 && !t.ech.empty()) {
            moveTo(row, c);
            setPen(lookOf(cell));
            out_ += filled(t.ech, blanks);
            std::fill(shown + c - 1, shown + c - 1 + blanks, cell);
            c += blanks;
            continue;
        }
        moveTo(row, c);
        setPen(lookOf(cell));
        putCell(cell);
        shown[c - 1] = cell;
        ++c;
    }
}

// Before the whole screen is drawn again: the terminal's screen erased. Where the
// terminal erases in the pen's colours and the window is just the program's
// size, it is erased in the normal colours and only the other cells are drawn.
void TerminalBackend::clearForRepaint() {
    const ControlStrings& t = terminal_;
    const bool normalBlank = colours_ != Colours::None && t.backColourErase &&
                             columns_ == SCREEN_COLUMNS && rows_ == SCREEN_ROWS && !t.clear.empty();
    if (normalBlank) {
        setPen(lookOf(NORMAL_BLANK));
    } else {
        // Outside the 80 x 25 screen the window keeps the terminal's own blank.
        out_ += t.sgr0;
        pen_ = Look{};
        penKnown_ = true;
    }
    out_ += t.clear;
    atRow_ = atColumn_ = 0;
    for (auto& row : shown_)
        std::fill(row, row + SCREEN_COLUMNS, normalBlank ? NORMAL_BLANK : UNKNOWN_CELL);
    shownValid_ = true;
}

void TerminalBackend::drawModel() {
    if (!started_ || tooSmall_) return;
    bool changed = !shownValid_;
    if (!shownValid_)
        clearForRepaint();
    else
        scrollMovedRows();
    // A scroll may leave the cursor at the start of the rows it brought in: that
    // row is drawn first, from where the cursor is.
    const int first = atColumn_ == 1 && atRow_ >= 1 && atRow_ <= SCREEN_ROWS ? atRow_ : 0;
    if (first != 0) drawRow(first);
    for (int r = 1; r <= SCREEN_ROWS; ++r)
        if (r != first) drawRow(r);
    changed = changed || !out_.empty();
    int row = cursorRow(), column = cursorColumn();
    if (!changed && row == shownRow_ && column == shownColumn_) return;
    shownRow_ = row;
    shownColumn_ = column;
    moveTo(row, column);
    flushOutput();
}

void TerminalBackend::drawTooSmallMessage() {
    std::string sentences[] = {
        "Scenshift needs a window of at least " + std::to_string(SCREEN_COLUMNS) + " columns and " +
            std::to_string(SCREEN_ROWS) + " rows.",
        "This one has " + std::to_string(columns_) + " columns and " + std::to_string(rows_) +
            " rows.",
        "Please make the window larger; the program goes on by itself.",
    };
    const ControlStrings& t = terminal_;
    Look look = lookOf(NORMAL_BLANK);
    // The whole window in white on black: erased so where the terminal erases in
    // the pen's colours, else filled with blanks.
    setPen(look);
    std::string blankRow(static_cast<std::size_t>(columns_), ' ');
    if (colours_ != Colours::None && t.backColourErase && !t.clear.empty()) {
        out_ += t.clear;
    } else {
        out_ += t.clear;
        for (int r = 1; r <= rows_; ++r) {
            atRow_ = atColumn_ = 0;
            moveTo(r, 1);
            // The last cell of a terminal that wraps at once would scroll it.
            out_.append(blankRow, 0, blankRow.size() - (t.autoMargin && r == rows_ ? 1 : 0));
        }
    }
    atRow_ = atColumn_ = 0;
    // Word-wrapped to the width there is, a blank row between the sentences.
    int row = 1;
    for (const std::string& line : sentences) {
        std::size_t start = 0;
        while (start < line.size() && row <= rows_) {
            std::size_t width = static_cast<std::size_t>(columns_);
            std::size_t end =
                line.size() - start <= width ? line.size() : line.rfind(' ', start + width);
            if (end == std::string::npos || end <= start)
                end = std::min(line.size(), start + width);
            // The last cell of a terminal that wraps at once would scroll it.
            if (t.autoMargin && row == rows_ && end - start == width) --end;
            atRow_ = atColumn_ = 0;
            moveTo(row++, 1);
            out_.append(line, start, end - start);
            start = end;
            while (start < line.size() && line[start] == ' ') ++start;
        }
        ++row;
    }
    atRow_ = atColumn_ = 0;
    moveTo(1, 1);
    flushOutput();
    messageShown_ = true;
}

void TerminalBackend::measureSize() {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
        rows_ = size.ws_row;
        columns_ = size.ws_col;
    } else {
        rows_ = terminal_.height > 0 ? terminal_.height : SCREEN_ROWS;
        columns_ = terminal_.width > 0 ? terminal_.width : SCREEN_COLUMNS;
    }
    tooSmall_ = rows_ < SCREEN_ROWS || columns_ < SCREEN_COLUMNS;
}

void TerminalBackend::repaintAll() {
    if (!started_) return;
    shownValid_ = false;
    penKnown_ = false;
    atRow_ = atColumn_ = 0;
    if (tooSmall_) {
        drawTooSmallMessage();
        return;
    }
    messageShown_ = false;
    drawModel();
}

void TerminalBackend::present() {
    serviceSignals();
    waitUntilLargeEnough();
    drawModel();
}

void TerminalBackend::ringBell() {
    // The text that goes with the bell ("D O N E !") is shown first.
    drawModel();
    out_ += terminal_.bel.empty() ? std::string("\a") : terminal_.bel;
    flushOutput();
}

void TerminalBackend::suspend() {
    terminal_signals::disarm();
    leaveScreen();
    tcsetattr(STDIN_FILENO, TCSADRAIN, &shellModes_);
    terminal_signals::stopProcess();
    // SIGCONT has come: its note is taken by resume() below.
    terminal_signals::take();
    resume();
}

void TerminalBackend::resume() {
    // The shell (or whoever stopped us) may have changed the terminal's modes.
    tcsetattr(STDIN_FILENO, TCSADRAIN, &programModes_);
    terminal_signals::arm(resetSequence_);
    enterScreen();
    measureSize();
    repaintAll();
}

}  // namespace console
