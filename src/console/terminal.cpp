// The terminal's display: curses set-up, colours, drawing the screen model and
// the window size.
#include "console/terminal.h"

#include <langinfo.h>
#include <locale.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <wchar.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "console/charset.h"
#include "console/terminal_signals.h"

// Last: curses defines macros (KEY_UP, timeout, erase, ...) that clash with ordinary names.
#define NCURSES_WIDECHAR 1
#include <curses.h>

namespace console {

namespace {

// BIOS colours 0..7 are black, blue, green, cyan, red, magenta, brown, light grey;
// the ANSI order has red and blue (and cyan and brown) the other way round.
constexpr short BIOS_TO_ANSI[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                   COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// A lone Esc is told from an escape sequence by a 25 ms gap: a terminal sends the
// bytes of a sequence together, and nobody types two keys that fast.
constexpr int DEFAULT_ESC_DELAY = 25;

int escDelayFromEnvironment() {
    const char* text = std::getenv("ESCDELAY");
    if (!text || !*text) return DEFAULT_ESC_DELAY;
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (*end != '\0' || value < 0 || value > 10000) return DEFAULT_ESC_DELAY;
    return static_cast<int>(value);
}

std::string capability(const char* name) {
    char* text = tigetstr(name);
    if (!text || text == reinterpret_cast<char*>(-1)) return {};
    return text;
}

struct Look {
    attr_t attributes = A_NORMAL;
    short pair = 0;
    bool visible = true;  // false: foreground and background alike, nothing to see
};

}  // namespace

void TerminalBackend::start() {
    if (started_) return;
    if (tcgetattr(STDIN_FILENO, &shellModes_) != 0)
        throw ProgramEnd{1, "The keyboard is not a terminal", 0};
    setlocale(LC_ALL, "");
    utf8_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    escDelay_ = escDelayFromEnvironment();

    // Our handlers go in first: curses installs its own only where it finds none.
    terminal_signals::install(shellModes_);
    std::string problem = terminalTypeProblem(std::getenv("TERM"));
    SCREEN* screen = problem.empty() ? newterm(nullptr, stdout, stdin) : nullptr;
    if (!screen) {
        terminal_signals::uninstall();
        if (problem.empty()) problem = "curses cannot start on it";
        throw ProgramEnd{1, "Cannot drive this terminal: " + problem, 0};
    }
    curses_ = screen;
    started_ = true;

    // Output only: curses never reads the keyboard (keypad off), and cbreak keeps
    // Ctrl-C, Ctrl-Z and Ctrl-\ as signals.
    cbreak();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, FALSE);
    meta(stdscr, TRUE);
    // Curses would otherwise stop a refresh half way when a key is waiting.
    typeahead(-1);
    scrollok(stdscr, FALSE);
    idlok(stdscr, TRUE);
    leaveok(stdscr, FALSE);
    setUpColours();

    for (int pc = 0; pc < 256; ++pc) {
        auto glyph = static_cast<wchar_t>(pcToUnicode(static_cast<std::uint8_t>(pc)));
        // A glyph the locale cannot show in one column would shift the rest of the row.
        glyph_[pc] =
            utf8_ && wcwidth(glyph) == 1 ? glyph : pcToAscii(static_cast<std::uint8_t>(pc));
    }

    resetSequence_ =
        capability("sgr0") + capability("op") + capability("cnorm") + capability("rmcup") + "\r\n";
    terminal_signals::arm(resetSequence_);
    measureSize();
    werase(stdscr);
    shownValid_ = false;
}

void TerminalBackend::shutdown() {
    if (!started_) return;
    started_ = false;
    endwin();
    tcsetattr(STDIN_FILENO, TCSADRAIN, &shellModes_);
    terminal_signals::uninstall();
    delscreen(static_cast<SCREEN*>(curses_));
    curses_ = nullptr;
    std::fflush(stdout);
}

void TerminalBackend::setUpColours() {
    colours_ = Colours::None;
    if (!has_colors() || start_color() != OK) return;
    colourPairs_ = COLOR_PAIRS;
    if (COLORS >= 16 && COLOR_PAIRS > 16 * 8) {
        colours_ = Colours::Sixteen;
        for (int bg = 0; bg < 8; ++bg)
            for (int fg = 0; fg < 16; ++fg)
                init_pair(static_cast<short>(1 + bg * 16 + fg),
                          static_cast<short>(BIOS_TO_ANSI[fg & 7] + (fg & 8)), BIOS_TO_ANSI[bg]);
    } else if (COLORS >= 8 && COLOR_PAIRS >= 8 * 8) {
        // Eight colours (screen, the Linux console): bright foregrounds are bold.
        // Pair 0 is the terminal's own default colours and is never used, so one
        // combination (light grey on light grey) has no pair; it shows nothing anyway.
        colours_ = Colours::Eight;
        for (int bg = 0; bg < 8; ++bg)
            for (int fg = 0; fg < 8; ++fg)
                if (1 + bg * 8 + fg < COLOR_PAIRS)
                    init_pair(static_cast<short>(1 + bg * 8 + fg), BIOS_TO_ANSI[fg],
                              BIOS_TO_ANSI[bg]);
    }
}

namespace {

// How a cell with BIOS colours fg (0..15) on bg (0..7) is drawn. Every cell gets
// an explicit pair, never the terminal's default colours, so that white on black
// stays white on black on a terminal with a light palette.
Look lookFor(int fg, int bg, bool sixteen, bool eight, int pairs) {
    Look look;
    if (sixteen) {
        look.pair = static_cast<short>(1 + bg * 16 + fg);
        return look;
    }
    if (eight) {
        if (fg & 8) look.attributes |= A_BOLD;
        int pair = 1 + bg * 8 + (fg & 7);
        if (pair >= pairs) {
            look = Look{};
            look.pair = static_cast<short>(1 + bg * 8 + (bg == 0 ? 7 : 0));
            look.visible = false;
            return look;
        }
        look.pair = static_cast<short>(pair);
        return look;
    }
    // No colours: the highlight (a light background) is reverse video.
    if (bg != BLACK) look.attributes |= A_REVERSE;
    if (fg & 8) look.attributes |= A_BOLD;
    look.visible = fg != bg;
    return look;
}

}  // namespace

void TerminalBackend::drawCell(int row, int column, const Cell& cell) {
    Look look = lookFor(cell.fg & 15, cell.bg & 7, colours_ == Colours::Sixteen,
                        colours_ == Colours::Eight, colourPairs_);
    wchar_t text[2] = {look.visible ? glyph_[cell.ch] : L' ', L'\0'};
    cchar_t drawn;
    setcchar(&drawn, text, look.attributes, look.pair, nullptr);
    // The bottom right cell of a 25-row terminal reports an error (the cursor
    // cannot move past it) but is drawn.
    mvwadd_wch(stdscr, row - 1, column - 1, &drawn);
}

void TerminalBackend::drawModel() {
    if (!started_ || tooSmall_) return;
    bool changed = !shownValid_;
    for (int r = 0; r < SCREEN_ROWS; ++r) {
        for (int c = 0; c < SCREEN_COLUMNS; ++c) {
            const Cell& cell = cellAt(r + 1, c + 1);
            if (shownValid_ && cell == shown_[r][c]) continue;
            drawCell(r + 1, c + 1, cell);
            shown_[r][c] = cell;
            changed = true;
        }
    }
    shownValid_ = true;
    int row = cursorRow(), column = cursorColumn();
    if (!changed && row == shownRow_ && column == shownColumn_) return;
    shownRow_ = row;
    shownColumn_ = column;
    wmove(stdscr, row - 1, column - 1);
    wrefresh(stdscr);
}

void TerminalBackend::drawTooSmallMessage() {
    std::string lines[] = {
        "Scenshift needs a window of at least " + std::to_string(SCREEN_COLUMNS) + " columns and " +
            std::to_string(SCREEN_ROWS) + " rows.",
        "This one has " + std::to_string(columns_) + " columns and " + std::to_string(rows_) +
            " rows.",
        "Please make the window larger; the program goes on by itself.",
    };
    Look look = lookFor(WHITE, BLACK, colours_ == Colours::Sixteen, colours_ == Colours::Eight,
                        colourPairs_);
    wbkgdset(stdscr, ' ' | COLOR_PAIR(look.pair));
    werase(stdscr);
    wattr_set(stdscr, look.attributes, look.pair, nullptr);
    // Word-wrapped to the width there is, a blank row between the sentences.
    int row = 0;
    for (const std::string& line : lines) {
        std::size_t start = 0;
        while (start < line.size() && row < rows_) {
            std::size_t width = static_cast<std::size_t>(columns_);
            std::size_t end =
                line.size() - start <= width ? line.size() : line.rfind(' ', start + width);
            if (end == std::string::npos || end <= start)
                end = std::min(line.size(), start + width);
            mvwaddnstr(stdscr, row++, 0, line.c_str() + start, static_cast<int>(end - start));
            start = end;
            while (start < line.size() && line[start] == ' ') ++start;
        }
        ++row;
    }
    wattr_set(stdscr, A_NORMAL, 0, nullptr);
    wbkgdset(stdscr, ' ');
    wmove(stdscr, 0, 0);
    wrefresh(stdscr);
    messageShown_ = true;
}

void TerminalBackend::measureSize() {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
        rows_ = size.ws_row;
        columns_ = size.ws_col;
    } else {
        rows_ = LINES;
        columns_ = COLS;
    }
    if (rows_ != LINES || columns_ != COLS) resizeterm(rows_, columns_);
    tooSmall_ = rows_ < SCREEN_ROWS || columns_ < SCREEN_COLUMNS;
}

void TerminalBackend::repaintAll() {
    if (!started_) return;
    shownValid_ = false;
    clearok(curscr, TRUE);
    if (tooSmall_) {
        drawTooSmallMessage();
        return;
    }
    // Outside the 80 x 25 screen the window keeps the terminal's own blank.
    messageShown_ = false;
    werase(stdscr);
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
    beep();
}

void TerminalBackend::suspend() {
    terminal_signals::disarm();
    endwin();
    tcsetattr(STDIN_FILENO, TCSADRAIN, &shellModes_);
    terminal_signals::stopProcess();
    // SIGCONT has come: its note is taken by resume() below.
    terminal_signals::take();
    resume();
}

void TerminalBackend::resume() {
    // The shell (or whoever stopped us) may have changed the terminal's modes.
    reset_prog_mode();
    terminal_signals::arm(resetSequence_);
    measureSize();
    repaintAll();
}

}  // namespace console
