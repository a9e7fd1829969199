// The tab stop on the report file and on the screen.
#include "report/report_file.h"

#include <string>

#include "console/screen.h"

namespace report {

namespace {

template <class Output>
void tabOn(Output& out, int column) {
    int current = out.column();
    if (current > column) {
        out.endLine();
        current = 1;
    }
    if (current < column) out.write(std::string(static_cast<std::size_t>(column - current), ' '));
}

}  // namespace

void tabTo(console::TextFile& file, int column) {
    tabOn(file, column);
}

void tabTo(ReportText& out, int column) {
    tabOn(out, column);
}

void ReportText::writeTo(console::TextFile& file) const {
    // Everything up to the last line end goes in one write; the line end itself
    // through endLine, so the file's column counter starts again at 1. What
    // follows it (an unfinished line) goes in a second write and counts on.
    const std::size_t lastEnd = text_.rfind("\r\n");
    if (lastEnd == std::string::npos) {
        file.write(text_);
        return;
    }
    file.write(std::string_view(text_).substr(0, lastEnd));
    file.endLine();
    file.write(std::string_view(text_).substr(lastEnd + 2));
}

void tabTo(int column) {
    int current = console::cursorColumn();
    if (current > column) {
        console::printLine();
        current = 1;
    }
    if (current < column)
        console::print(std::string(static_cast<std::size_t>(column - current), ' '));
}

}  // namespace report
