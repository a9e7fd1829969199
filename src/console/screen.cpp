/*
 * Keeps a grid of character cells in memory and prints into it as a text console does, wrapping at
 * the right edge and scrolling a band of rows. Wraps and line ends both go through lineEnd, which
 * decides between moving down and scrolling. Rows and columns count from 1, and positions from
 * callers are clamped, clipped or ignored when outside, so the cursor stays on a cell.
 */
#include "console/screen.h"

#include <algorithm>
#include <cstdio>

#include "console/tab_stop.h"

namespace console {

// At least two rows, because the ordinary window leaves out the last row and still needs one of
// its own.
Screen::Screen(int rows, int columns)
    : rows_(std::max(rows, 2)),
      columns_(std::max(columns, 1)),
      cells_(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(columns_)) {
    reset();
}

void Screen::reset() {
    std::fill(cells_.begin(), cells_.end(), Cell{});
    row_ = column_ = 1;
    fg_ = WHITE;
    bg_ = BLACK;
    top_ = 1;
    bottom_ = rows_ - 1;
    scrolls_ = 0;
}

// row must be 1..rows_ and is not checked here. With 80 columns, row 3 starts at index 160.
Cell* Screen::rowAt(int row) {
    return &cells_[static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(columns_)];
}

Cell Screen::blank() const {
    return Cell{' ', static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_)};
}

void Screen::fillRows(int first, int last, Cell cell) {
    for (int r = std::max(first, 1); r <= std::min(last, rows_); ++r)
        std::fill_n(rowAt(r), columns_, cell);
}

void Screen::scrollWindow() {
    // Goes from the top down, so each row is copied up before it is overwritten. A window of one
    // row skips the loop and is just blanked.
    for (int r = top_; r < bottom_; ++r) std::copy_n(rowAt(r + 1), columns_, rowAt(r));
    std::fill_n(rowAt(bottom_), columns_, blank());
    ++scrolls_;
}

// A line end: the next row, scrolling the window when the cursor is on its last
// row. Rows below the window never scroll; the cursor stays there.
void Screen::lineEnd() {
    column_ = 1;
    // With 25 rows and a window of 5..10, a line end on row 10 scrolls, on row 12 moves to 13, and
    // on row 25 stays.
    if (row_ == bottom_)
        scrollWindow();
    else if (row_ < rows_)
        ++row_;
}

void Screen::clearWindow() {
    const bool ordinary = top_ == 1 && bottom_ == rows_ - 1;
    fillRows(top_, ordinary ? rows_ : bottom_, blank());
    row_ = top_;
    column_ = 1;
}

void Screen::locate(int row, int column) {
    row_ = std::clamp(row, 1, rows_);
    column_ = std::clamp(column, 1, columns_);
}

void Screen::setColours(int foreground, int background) {
    fg_ = foreground & 15;
    bg_ = background & 7;
}

void Screen::print(std::string_view text) {
    for (char ch : text) {
        Cell& cell = rowAt(row_)[column_ - 1];
        cell.ch = static_cast<std::uint8_t>(ch);
        cell.fg = static_cast<std::uint8_t>(fg_);
        cell.bg = static_cast<std::uint8_t>(bg_);
        // Wraps at once when the last column is filled, so a line end after exactly a full row
        // leaves an empty row.
        if (++column_ > columns_) lineEnd();
    }
}

void Screen::printLine(std::string_view text) {
    print(text);
    lineEnd();
}

void Screen::setWindow(int top, int bottom) {
    top_ = std::clamp(top, 1, rows_);
    // Clamped against the new top, so 20 and 10 give the one-row window 20..20.
    bottom_ = std::clamp(bottom, top_, rows_);
    row_ = top_;
    column_ = 1;
}

void Screen::resetWindow() {
    setWindow(1, rows_ - 1);
}

void Screen::tabTo(int column) {
    // The screen as the text the tab stop writes to: its cursor column, print and
    // a line end.
    struct ScreenText {
        Screen& screen;
        int column() const { return screen.cursorColumn(); }
        void write(const std::string& text) { screen.print(text); }
        void endLine() { screen.printLine(); }
    } text{*this};
    // Qualified, because plain tabTo would find this member function.
    console::tabTo(text, column);
}

void Screen::clearRows(int first, int last) {
    fillRows(first, last, blank());
}

void Screen::putCell(int row, int column, const Cell& cell) {
    if (row < 1 || row > rows_ || column < 1 || column > columns_) return;
    rowAt(row)[column - 1] = cell;
}

const Cell& Screen::cellAt(int row, int column) const {
    return rowCells(row)[std::clamp(column, 1, columns_) - 1];
}

const Cell* Screen::rowCells(int row) const {
    return &cells_[static_cast<std::size_t>(std::clamp(row, 1, rows_) - 1) *
                   static_cast<std::size_t>(columns_)];
}

std::string Screen::rowText(int row) const {
    std::string text;
    for (int c = 1; c <= columns_; ++c) text += static_cast<char>(cellAt(row, c).ch);
    return text;
}

std::string Screen::dump() const {
    std::string dump;
    for (int r = 1; r <= rows_; ++r) {
        std::string line;
        std::string marks;
        for (int c = 1; c <= columns_; ++c) {
            const Cell& cell = cellAt(r, c);
            line += cell.ch >= 32 && cell.ch < 127 ? static_cast<char>(cell.ch) : '?';
            marks += cell.bg != BLACK ? '^' : ' ';
        }
        char label[16];
        std::snprintf(label, sizeof label, "%2d|", r);
        dump += label + line + "|\n";
        // The marks line appears only for rows with a background other than black; its
        // three-character lead matches the label up to row 99.
        if (marks.find('^') != std::string::npos) dump += "  |" + marks + "|\n";
    }
    return dump;
}

}  // namespace console
