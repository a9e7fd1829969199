#include "console/screen.h"

#include <algorithm>
#include <cstdio>

#include "console/backend.h"
#include "console/tab_stop.h"

namespace console {

namespace {

struct ScreenState {
    Cell cells[SCREEN_ROWS + 1][SCREEN_COLUMNS + 1];  // 1-based
    int row = 1;
    int column = 1;
    int fg = WHITE;
    int bg = BLACK;
    int top = 1;
    int bottom = SCREEN_ROWS - 1;
    int bells = 0;
    std::uint64_t scrolls = 0;
    std::uint64_t generation = 0;
};

ScreenState screen;

Cell blank() {
    return Cell{' ', static_cast<std::uint8_t>(screen.fg), static_cast<std::uint8_t>(screen.bg)};
}

void fillRows(int first, int last, Cell cell) {
    for (int r = std::max(first, 1); r <= std::min(last, SCREEN_ROWS); ++r)
        for (int c = 1; c <= SCREEN_COLUMNS; ++c) screen.cells[r][c] = cell;
    ++screen.generation;
}

void scrollWindow() {
    for (int r = screen.top; r < screen.bottom; ++r)
        for (int c = 1; c <= SCREEN_COLUMNS; ++c) screen.cells[r][c] = screen.cells[r + 1][c];
    for (int c = 1; c <= SCREEN_COLUMNS; ++c) screen.cells[screen.bottom][c] = blank();
    ++screen.scrolls;
    ++screen.generation;
}

// A line end: the next row, scrolling the window when the cursor is on its last
// row. Rows below the window (row 25) never scroll; the cursor stays there.
void lineEnd() {
    screen.column = 1;
    if (screen.row == screen.bottom)
        scrollWindow();
    else if (screen.row < SCREEN_ROWS)
        ++screen.row;
}

}  // namespace

void resetScreen() {
    screen = ScreenState{};
    fillRows(1, SCREEN_ROWS, Cell{});
}

void clearWindow() {
    bool ordinary = screen.top == 1 && screen.bottom == SCREEN_ROWS - 1;
    fillRows(screen.top, ordinary ? SCREEN_ROWS : screen.bottom, blank());
    screen.row = screen.top;
    screen.column = 1;
}

void locate(int row, int column) {
    screen.row = std::clamp(row, 1, SCREEN_ROWS);
    screen.column = std::clamp(column, 1, SCREEN_COLUMNS);
}

int cursorRow() {
    return screen.row;
}
int cursorColumn() {
    return screen.column;
}

void setColours(int foreground, int background) {
    screen.fg = foreground & 15;
    screen.bg = background & 7;
}

int foregroundColour() {
    return screen.fg;
}
int backgroundColour() {
    return screen.bg;
}

void print(std::string_view text) {
    for (char ch : text) {
        Cell& cell = screen.cells[screen.row][screen.column];
        cell.ch = static_cast<std::uint8_t>(ch);
        cell.fg = static_cast<std::uint8_t>(screen.fg);
        cell.bg = static_cast<std::uint8_t>(screen.bg);
        if (++screen.column > SCREEN_COLUMNS) lineEnd();
    }
    if (!text.empty()) ++screen.generation;
}

void printLine(std::string_view text) {
    print(text);
    lineEnd();
}

void setWindow(int top, int bottom) {
    screen.top = std::clamp(top, 1, SCREEN_ROWS);
    screen.bottom = std::clamp(bottom, screen.top, SCREEN_ROWS);
    screen.row = screen.top;
    screen.column = 1;
}

void resetWindow() {
    setWindow(1, SCREEN_ROWS - 1);
}

int windowTop() {
    return screen.top;
}
int windowBottom() {
    return screen.bottom;
}

void clearRows(int first, int last) {
    fillRows(first, last, blank());
}

void putCell(int row, int column, const Cell& cell) {
    if (row < 1 || row > SCREEN_ROWS || column < 1 || column > SCREEN_COLUMNS) return;
    Cell& at = screen.cells[row][column];
    if (at == cell) return;
    at = cell;
    ++screen.generation;
}

void bell() {
    ++screen.bells;
    backend().ringBell();
}

const Cell& cellAt(int row, int column) {
    return screen.cells[std::clamp(row, 1, SCREEN_ROWS)][std::clamp(column, 1, SCREEN_COLUMNS)];
}

const Cell* rowCells(int row) {
    return &screen.cells[std::clamp(row, 1, SCREEN_ROWS)][1];
}

std::string rowText(int row) {
    std::string text;
    for (int c = 1; c <= SCREEN_COLUMNS; ++c) text += static_cast<char>(cellAt(row, c).ch);
    return text;
}

std::string screenDump() {
    std::string dump;
    for (int r = 1; r <= SCREEN_ROWS; ++r) {
        std::string line;
        for (int c = 1; c <= SCREEN_COLUMNS; ++c) {
            const Cell& cell = cellAt(r, c);
            char ch = cell.ch >= 32 && cell.ch < 127 ? static_cast<char>(cell.ch) : '?';
            line += ch;
        }
        std::string marks;
        for (int c = 1; c <= SCREEN_COLUMNS; ++c) marks += cellAt(r, c).bg != BLACK ? '^' : ' ';
        char label[8];
        std::snprintf(label, sizeof label, "%2d|", r);
        dump += label + line + "|\n";
        if (marks.find('^') != std::string::npos) dump += "  |" + marks + "|\n";
    }
    return dump;
}

int bellCount() {
    return screen.bells;
}
std::uint64_t scrollCount() {
    return screen.scrolls;
}
std::uint64_t screenGeneration() {
    return screen.generation;
}

void tabTo(int column) {
    // The screen as the text the tab stop writes to: its cursor column, print and
    // a line end.
    struct ScreenText {
        static int column() { return cursorColumn(); }
        static void write(const std::string& text) { print(text); }
        static void endLine() { printLine(); }
    } text;
    tabTo(text, column);
}

}  // namespace console
