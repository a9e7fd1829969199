#pragma once
// Writing the report file (baseName + ".REP"): the tab stop, the hexadecimal file
// position, and report lines composed before they are written.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/tab_stop.h"
#include "platform/text_file.h"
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
    // The line being written, without a line end.
    const std::string& currentLine() const { return current_; }
    // The finished lines, without line ends.
    const std::vector<std::string>& lines() const { return lines_; }

  private:
    std::vector<std::string> lines_;
    std::string current_;
    int column_ = 1;
};

// The tab stop, for the report file and for report lines composed in memory.
using console::tabTo;

// The file position in four hexadecimal digits and two blanks, at the current
// column, without a line end.
template <class Text>
void printHexPosition(Text& text, std::int32_t position) {
    text.write(scenery::hexPosition(position) + "  ");
}

// Writes finished report lines to the report file, each with its line end.
void writeLines(platform::TextFile& file, const std::vector<std::string>& lines);

}  // namespace report
