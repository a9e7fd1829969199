#pragma once
// The report file of the session (baseName + ".REP") and the tab stop used on it
// and on the screen.
#include <string>
#include <string_view>

#include "console/files.h"

namespace report {

// The program-wide report file; opened and closed by the session start.
inline console::TextFile ReportFile;

// Moves the print position to column c, writing blanks; when already past c, a
// line end comes first and then c - 1 blanks.
void tabTo(console::TextFile& file, int column);
// The same on the screen, in the colours in force.
void tabTo(int column);

// Text composed in memory with the report file's column rules, to be handed to a
// TextFile in one piece (writeTo). Long reports are written this way so that
// they cost one system call instead of several per line.
class ReportText {
  public:
    void write(std::string_view part) {
        text_ += part;
        column_ += static_cast<int>(part.size());
    }
    void endLine() {
        text_ += "\r\n";
        column_ = 1;
    }
    int column() const { return column_; }
    const std::string& text() const { return text_; }
    void reserve(std::size_t size) { text_.reserve(size); }
    // Appends the text to file; the file's column counter ends where this one does.
    void writeTo(console::TextFile& file) const;

  private:
    std::string text_;
    int column_ = 1;
};

void tabTo(ReportText& out, int column);

}  // namespace report
