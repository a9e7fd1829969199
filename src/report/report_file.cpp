// The tab stop on the report file and on the screen.
#include "report/report_file.h"

#include <string>

#include "console/screen.h"

namespace report {

namespace {

}  // namespace

void tabTo(console::TextFile& file, int column) {
    int current = file.column();
    if (current > column) {
        file.endLine();
        current = 1;
    }
    if (current < column) file.write(std::string(static_cast<std::size_t>(column - current), ' '));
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
