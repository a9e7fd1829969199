#pragma once
// Writing the report file (baseName + ".REP"): the tab stop, the hexadecimal file
// position, and report lines composed before they are written.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/files.h"
#include "scenery/number_text.h"

namespace report {

// Report text composed in memory with the column counting of the report file:
// the finished lines, and the line being written.
class ReportLines {
  public:
    void write(std::string_view text) {
        current_ += text;
        column_ += static_cast<int>(text.size());
    }
    void endLine() {
        lines_.push_back(std::move(current_));
        current_.clear();
        column_ = 1;
    }
    int column() const { return column_; }
    // The finished lines, without line ends.
    const std::vector<std::string>& lines() const { return lines_; }

  private:
    std::vector<std::string> lines_;
    std::string current_;
    int column_ = 1;
};

// Moves the print position to column c, writing blanks; when already past c, a
// line end comes first and then c - 1 blanks. For the report file and for report
// lines composed in memory.
template <class Text>
void tabTo(Text& text, int column) {
    int current = text.column();
    if (current > column) {
        text.endLine();
        current = 1;
    }
    if (current < column) text.write(std::string(static_cast<std::size_t>(column - current), ' '));
}

// The file position in four hexadecimal digits and two blanks, at the current
// column, without a line end.
template <class Text>
void printHexPosition(Text& text, std::int32_t position) {
    text.write(scenery::hexPosition(position) + "  ");
}

// Writes finished report lines to the report file, each with its line end.
void writeLines(console::TextFile& file, const std::vector<std::string>& lines);

}  // namespace report
