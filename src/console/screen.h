#pragma once
// A text screen as the program sees it: a grid of cells holding PC character-set
// bytes and BIOS colours, a cursor, the colours text is printed in, and an output
// window (a band of rows) that scrolls at its bottom. The classic screens draw on
// one of 80 x 25; a screen may have any size. The terminal only ever displays a
// screen it is given; tests read it back.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace console {

// The size of the classic screens.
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

class Screen {
  public:
    // A screen of rows x columns (at least 2 x 1), as reset() leaves it.
    explicit Screen(int rows = SCREEN_ROWS, int columns = SCREEN_COLUMNS);

    int rows() const { return rows_; }
    int columns() const { return columns_; }

    // Puts the screen back to its start: all cells blank in white on black, the
    // cursor at row 1 column 1, the window all rows but the last, normal colours.
    void reset();

    // Clears the output window in the current colours; the cursor goes to the
    // window's top left. The ordinary window clears the whole screen, the last
    // row included.
    void clearWindow();
    // Moves the cursor; rows 1..rows(), columns 1..columns() (out-of-range values
    // are clamped).
    void locate(int row, int column);
    int cursorRow() const { return row_; }
    int cursorColumn() const { return column_; }
    void setColours(int foreground, int background);
    int foregroundColour() const { return fg_; }
    int backgroundColour() const { return bg_; }
    // Prints PC character-set bytes at the cursor in the current colours. After
    // the last column the text continues on the next row; a wrap or line end on
    // the last row of the output window scrolls the window up by one row. On a row
    // below the window nothing scrolls: the cursor stays on that row.
    void print(std::string_view text);
    // print(text) followed by a line end.
    void printLine(std::string_view text = {});
    // Restricts the output window to rows top..bottom and puts the cursor on its
    // first row.
    void setWindow(int top, int bottom);
    // The ordinary window, all rows but the last; the cursor goes to row 1.
    void resetWindow();
    int windowTop() const { return top_; }
    int windowBottom() const { return bottom_; }
    // Moves the print position to column c, printing blanks in the colours in
    // force; when the cursor is already past c, a line end comes first.
    void tabTo(int column);
    // Blanks rows first..last in the current colours; the other rows and the
    // cursor stay.
    void clearRows(int first, int last);
    // Puts one cell as it is at (row, column), inside the screen; the cursor stays.
    void putCell(int row, int column, const Cell& cell);

    // Reading the screen back (the terminal, tests).
    const Cell& cellAt(int row, int column) const;
    // The cells of a row (1..rows()), columns 1..columns() one after the other.
    const Cell* rowCells(int row) const;
    // The characters of a row as PC bytes.
    std::string rowText(int row) const;
    // The whole screen as lines of text, '\n' separated, for test failure messages.
    std::string dump() const;
    // How often the output window has scrolled since the last reset().
    std::uint64_t scrollCount() const { return scrolls_; }

  private:
    Cell* rowAt(int row);
    Cell blank() const;
    void fillRows(int first, int last, Cell cell);
    void scrollWindow();
    void lineEnd();

    int rows_;
    int columns_;
    std::vector<Cell> cells_;  // row by row, 0-based
    int row_ = 1;
    int column_ = 1;
    int fg_ = WHITE;
    int bg_ = BLACK;
    int top_ = 1;
    int bottom_ = 1;
    std::uint64_t scrolls_ = 0;
};

}  // namespace console
