#pragma once
// The real terminal behind the console. The screen it is given is drawn with the
// terminal's own control strings from terminfo: only the cells that changed since
// the last present, rows that moved up or down as scrolls of their bands, in one
// write per present. The keyboard is read straight from the terminal and decoded
// into the program's key texts. Signals, resizes
// and Ctrl-Z are handled at the backend's waits, so the program itself never
// sees them, except as a ProgramEnd for the signals that end it.
#include <termios.h>

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "console/backend.h"
#include "console/screen.h"
#include "platform/program_end.h"
#include "terminal/band_choice.h"
#include "terminal/capabilities.h"
#include "terminal/colour_model.h"
#include "terminal/cursor_motion.h"
#include "terminal/draw_order.h"
#include "terminal/pen.h"
#include "terminal/scroll.h"

namespace terminal {

class TerminalBackend : public console::Backend {
  public:
    TerminalBackend() = default;
    TerminalBackend(const TerminalBackend&) = delete;
    TerminalBackend& operator=(const TerminalBackend&) = delete;
    ~TerminalBackend() override { shutdown(); }

    // Takes the terminal over (locale, terminal modes, colours, signal handlers). Throws
    // ProgramEnd with a message when the terminal cannot be driven.
    void start();
    // Gives the terminal back as it was found: line mode and echo, cursor
    // visible, colours reset, the shell's screen. Safe to call more than once.
    void shutdown();

    void present(const console::Screen& screen) override;
    std::string readKey(int timeoutMilliseconds) override;
    void ringBell(const console::Screen& screen) override;
    void sleep(int milliseconds) override;
    long long now() override;
    void setMouseReporting(bool on) override;
    void followWindow(console::WindowSize least) override;
    // How the terminal numbers its colours (known once started).
    ColourModel colourModel() const { return pen_.colourModel(); }
    console::WindowSize windowSize() const override { return {rows_, columns_}; }

  private:
    enum class Woke { Timeout, Keyboard, Signal };

    // A cell of shown_ the terminal may not show: it never equals a model cell.
    static constexpr console::Cell UNKNOWN_CELL{0, 0xff, 0xff};
    // A row of shown_ a scroll has brought in the terminal's own blank (in a window
    // wider than the program's screen, where it is erased before it is drawn): it
    // never equals a model cell either.
    static constexpr console::Cell DEFAULT_BLANK{' ', 0xfe, 0xfe};

    // drawing.cpp: the cursor's ways, cells, scrolls and the order of the steps.
    // The cheapest control string (or cells rewritten) that puts the cursor at
    // (row, column) from (fromRow, fromColumn), and going there from where it is.
    std::string cursorMove(int fromRow, int fromColumn, int row, int column) const;
    void moveTo(int row, int column);
    // The cursor's place and pen now, kept as a place it can come back to in this
    // present (visits_).
    void noteVisit();
    // Goes to (row, column): where the cursor was before in this present in the pen
    // it has now, by saving the cursor there after the fact and restoring it here,
    // where that is shorter than the way from here; else as moveTo.
    void returnTo(int row, int column);
    // Back to where this present began, in the pen it began with, by the restore.
    void restoreStart();
    void appendGlyph(std::string& text, const console::Cell& cell) const;
    // The bytes text takes on the line.
    int sent(const std::string& text) const;
    void putCell(const console::Cell& cell);
    // Rows of cells (0-based rows and columns): what the terminal shows, or the
    // screen's cells copied once for a draw.
    // (Named height and width: terminfo's header takes "lines" and "columns".)
    struct Grid {
        int height = 0;
        int width = 0;
        std::vector<console::Cell> cells;
        void resize(int rows, int columnCount, console::Cell fill) {
            height = rows;
            width = columnCount;
            cells.assign(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columnCount),
                         fill);
        }
        std::size_t start(int r) const {
            return static_cast<std::size_t>(r) * static_cast<std::size_t>(width);
        }
        console::Cell* operator[](int r) { return &cells[start(r)]; }
        const console::Cell* operator[](int r) const { return &cells[start(r)]; }
    };
    static int widthOf(const console::Screen& screen) { return screen.columns(); }
    using Rows = Grid;
    // Takes screen as the one to show; a size other than the last one's is drawn
    // afresh.
    void show(const console::Screen& screen);
    std::vector<Band> bandsToScroll(const Rows& model) const;
    // The scrolls of bands on this terminal, in the window as it is now.
    Scroller scroller() const;
    // Scrolls the band on the terminal, and shown_ with it.
    void scrollBand(const Band& band);
    // Whether the blank row a scroll brings in is already a normal blank (white on
    // black): the terminal erases in the pen's background.
    bool erasesToNormalBlank() const;
    // Whether the rows a scroll brings in end as normal blanks: erased so by the
    // scroll itself, or, in a window wider than the program's screen, erased after
    // it cell by cell up to the screen's last column (Scroller::erasedAfter).
    bool bringsNormalBlank() const;
    // What shown_ holds for the rows a scroll brings in.
    console::Cell broughtBlank() const;
    // The costs of drawing the rows, for the choice of bands: each row in place,
    // whether a row that changed is shown in another row already, and each row
    // over every other and over a blank a scroll brings in.
    RowCosts inPlaceCosts(const Rows& model) const;
    bool shownElsewhere(const Rows& model, const RowCosts& costs) const;
    void addMovedCosts(const Rows& model, RowCosts& costs) const;
    // Draws the cells of a row that differ from what the terminal shows, from
    // column first to column last (1-based).
    void drawRow(int row, int first, int last);
    void eraseBroughtRow(int row);
    void putBottomRightCell(int row, int column);
    int eraseBlanks(int row, int column);
    // A step of bringing the terminal up to date: a band scrolled or a row drawn,
    // with where it begins and ends, and the looks it begins and ends in.
    struct Step {
        int band = -1;         // an index into the bands, or -1 for a row
        int row = 0;           // the row drawn (1-based)
        int from = 0, to = 0;  // the row's columns drawn
        Place in;              // row 0: it begins anywhere
        Place out;             // as atRow_ and atColumn_ after it
        Look inLook, outLook;
    };
    void bringUpToDate(const Rows& model, const std::vector<Band>& bands);
    // What the terminal shows once the bands are scrolled; bandOf takes the band
    // of each row in one.
    Grid afterScrolls(const std::vector<Band>& bands, std::vector<int>& bandOf) const;
    void addBandSteps(const std::vector<Band>& bands, std::vector<Step>& steps,
                      OrderCosts& order) const;
    void addRowSteps(const Rows& model, const Grid& after, const std::vector<int>& bandOf,
                     std::vector<Step>& steps, OrderCosts& order) const;
    // A row's changed cells to draw: the row (1-based), its first and last changed
    // column, the columns drawRow goes over, and whether the row is erased first
    // (one in the terminal's own blank).
    struct RowPart {
        int row = 0;
        int first = 0, last = 0;
        int from = 0, to = 0;
        bool erasedFirst = false;
    };
    std::vector<RowPart> rowParts(const Rows& model, const Grid& after,
                                  std::size_t bandSteps) const;
    std::vector<RowPart> wholeRows(const Rows& model, const Grid& after) const;
    // The stretches of a row's changed cells (first and last column) that are
    // drawn in one look each.
    std::vector<std::pair<int, int>> partsOfRow(const console::Cell* model,
                                                const console::Cell* after) const;
    Step rowStep(const Rows& model, const RowPart& part) const;
    void weighOrder(const std::vector<Step>& steps, OrderCosts& order) const;
    // Rows whose cells moved a column left or right (the map panned east or west),
    // shifted with a character deleted or inserted at their start, where that
    // leaves fewer cells to draw; shown_ and after then hold what they show.
    void shiftRows(const Rows& model, Grid& after, const std::vector<int>& bandOf);
    void clearForRepaint();
    void drawModel();
    void drawTooSmallMessage();
    void blankWindow();
    int writeWrapped(const std::string& text, int row);

    // terminal.cpp: the terminal's modes, its screen, the output and the window.
    // The steps of start(): the locale's character set, the terminal's modes,
    // the glyphs the PC characters are shown as.
    void takeLocale();
    void enterProgramModes();
    void setUpGlyphs();
    void enterScreen();
    void leaveScreen();
    void flushOutput();
    void measureSize();
    void repaintAll();
    void suspend();
    void resume();

    // mouse.cpp: the mouse modes, on while mouse_ (and the terminal ours).
    std::string mouseModes(bool on) const;

    // input.cpp: waiting, reading, signals.
    Woke waitFor(bool keyboard, int timeoutMilliseconds);
    void readInput(bool keep);
    void readWaiting();
    // Reads what the keyboard has waiting now and drops it.
    void dropWaiting();
    void decodePending();
    void serviceSignals();
    void waitUntilLargeEnough();

    bool started_ = false;
    termios shellModes_{};
    termios programModes_{};
    std::string resetSequence_;  // what puts the terminal back, written in an emergency
    bool utf8_ = false;
    bool lineFeedDoubles_ = false;  // the terminal driver sends "\n" as "\r\n"
    int escDelay_ = 25;
    wchar_t glyph_[256] = {};

    bool hasMouse_ = false;  // the description has mouse reports (kmous)

    // The terminal's description.
    Capabilities terminal_;

    // The cursor's ways on this terminal, for the screen shown.
    CursorMotion motion_;

    // Bytes for the terminal, written at the end of a present.
    std::string out_;
    // What the terminal is set to: the pen, and the cursor (row and column 0 when
    // not known, e.g. after a scroll; the column alone 0 after the last column,
    // where the cursor waits to wrap).
    Pen pen_;
    int atRow_ = 0;
    int atColumn_ = 0;

    // Whether the cursor can be saved and restored (sc, rc): the terminal has both,
    // and its switch to the program's own screen and back does not save and
    // restore the cursor the same way, which a save of ours would overwrite.
    bool savesCursor_ = false;
    // DEC's save of the cursor (ESC 7) keeps its rendition with its place, and its
    // restore (ESC 8) brings both back: a frame can end where it began, in the pen
    // it began with, by the restore.
    bool restoresPen_ = false;
    // This present ends by restoring the cursor saved where it began (visits_'s
    // first); until then no other save is made.
    bool restoreAtEnd_ = false;
    // Places the cursor was at in this present (its column known), each with the
    // pen it had there and the length of out_ then: where the cursor can be saved
    // after the fact. Only until out_ is written.
    struct Visit {
        int row = 0;
        int column = 0;
        Look look;
        std::size_t at = 0;
    };
    std::vector<Visit> visits_;

    // The window's size, and the screen shown in it (none before the first present)
    // with its size.
    int rows_ = console::SCREEN_ROWS;
    int columns_ = console::SCREEN_COLUMNS;
    const console::Screen* screen_ = nullptr;
    int modelRows_ = console::SCREEN_ROWS;
    int modelColumns_ = console::SCREEN_COLUMNS;
    // The least window while the screen follows the window (followWindow), 0 x 0
    // while the window must hold the screen.
    console::WindowSize least_{0, 0};
    // The size the window must have at least, and whether it has less
    // (input.cpp, apart from terminfo's macros of the same names).
    bool following() const;
    int neededRows() const;
    int neededColumns() const;
    bool windowTooSmall() const;
    bool tooSmall_ = false;
    bool messageShown_ = false;  // the too-small message is on the terminal

    // What the terminal shows: the screen as last presented. A cell the terminal
    // may show otherwise (after a repaint without a coloured erase) is UNKNOWN_CELL.
    Grid shown_;
    bool shownValid_ = false;
    int shownRow_ = 0;
    int shownColumn_ = 0;

    // Keyboard bytes not yet decoded (an unfinished sequence) and when the last came.
    std::string pending_;
    long long pendingSince_ = 0;
    std::deque<std::string> keys_;
    bool mouse_ = false;  // mouse reports asked for
};

// Why the terminal type named by TERM cannot show the program's screen (unknown,
// or unable to place the cursor), or the empty text when it can. When it can, its
// description stays loaded as terminfo's current terminal, for the caller to use
// and to free with del_curterm.
std::string terminalTypeProblem(const char* type);

// Runs program on the terminal: starts the backend and hands it over, and on every
// way out (a return, a ProgramEnd, an exception) gives the terminal back, shows
// the message on stderr and ends the process as the ProgramEnd asks, re-raising
// the signal that ended it. Never returns. The screens program shows must outlive
// it: the last one shown is sent once more as the terminal is given back.
[[noreturn]] void runOnTerminal(const std::function<void(console::Backend&)>& program);

// Ends the process the way end asks: with its signal's default action, or its status.
[[noreturn]] void endProcess(const platform::ProgramEnd& end);

}  // namespace terminal
