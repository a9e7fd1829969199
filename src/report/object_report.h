#pragma once
// The report of all objects of all nine kinds into the report file.
#include "platform/text_file.h"
#include "scenery/object_table.h"

namespace report {

void printObjectReport(platform::TextFile& reportFile, const scenery::ObjectTable& table);

}  // namespace report
