/*
 * Copies finished report lines to the report file in order, ending each.
 */
#include "report/report_file.h"

namespace report {

void writeLines(platform::TextFile& file, const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        file.write(line);
        file.endLine();
    }
}

}  // namespace report
