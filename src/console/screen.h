#pragma once
// The 80 x 25 text screen as the program sees it: a grid of cells holding PC
// character-set bytes and BIOS colours, a cursor, and an output window (a band of
// rows) that scrolls at its bottom. The terminal backend only ever displays this
// model; tests read it back.
#include <cstdint>
#include <string>
#include <string_view>

namespace console {

constexpr int SCREEN_ROWS = 25;
constexpr int SCREEN_COLUMNS = 80;

// BIOS colour numbers used by the program.
constexpr int BLACK = 0;
constexpr int WHITE = 7;
constexpr int DARK_GREY = 8;

// No colour of a cell's own: its foreground is the BIOS colour alone.
constexpr std::uint32_t NO_RGB = 0xffffffff;

struct Cell {
    std::uint8_t ch = ' ';
    std::uint8_t fg = WHITE;  // 0..15
    std::uint8_t bg = BLACK;  // 0..7
    // A foreground colour of the cell's own (0xRRGGBB), drawn in the nearest colour
    // a terminal of more than sixteen colours has; fg is then the nearest of the
    // sixteen, for the others. On a terminal without colours it shows as nothing.
    std::uint32_t rgb = NO_RGB;
    bool operator==(const Cell&) const = default;
};

// Puts the screen back to its start: all cells blank in white on black, the
// cursor at row 1 column 1, the window rows 1..24, normal colours.
void resetScreen();

// Clears the output window in the current colours; the cursor goes to the
// window's top left. The ordinary window clears the whole screen, row 25 included.
void clearWindow();
// Moves the cursor; rows 1..25, columns 1..80 (out-of-range values are clamped).
void locate(int row, int column);
int cursorRow();
int cursorColumn();
void setColours(int foreground, int background);
int foregroundColour();
int backgroundColour();
// Prints PC character-set bytes at the cursor in the current colours. After
// column 80 the text continues on the next row; a wrap or line end on the last
// row of the output window scrolls the window up by one row. On a row below the
// window (row 25) nothing scrolls: the cursor stays on that row.
void print(std::string_view text);
// print(text) followed by a line end.
void printLine(std::string_view text = {});
// Restricts the output window to rows top..bottom and puts the cursor on its first row.
void setWindow(int top, int bottom);
// The ordinary window, rows 1..24; the cursor goes to row 1.
void resetWindow();
int windowTop();
int windowBottom();
// Moves the print position to column c, printing blanks in the colours in force;
// when the cursor is already past c, a line end comes first.
void tabTo(int column);
// Blanks rows first..last (in normal colours); the other rows and the cursor stay.
void clearRows(int first, int last);
// Puts one cell as it is at (row, column), inside the screen; the cursor stays.
void putCell(int row, int column, const Cell& cell);
// Sounds the console bell.
void bell();

// Reading the model back (backends, tests).
const Cell& cellAt(int row, int column);
// The 80 cells of a row (1..25), columns 1..80 one after the other.
const Cell* rowCells(int row);
// The 80 characters of a row as PC bytes.
std::string rowText(int row);
// The whole screen as 25 lines of text, '\n' separated, for test failure messages.
std::string screenDump();
// How often the bell has sounded since the last resetScreen().
int bellCount();
// How often the output window has scrolled since the last resetScreen().
std::uint64_t scrollCount();
// Bumped on every change of a cell, so a backend can tell whether to redraw.
std::uint64_t screenGeneration();

}  // namespace console
