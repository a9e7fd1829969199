#pragma once
// The object line every listing prints, and the title line of a kind.
#include <string>
#include <string_view>

#include "console/screen.h"
#include "platform/text_file.h"
#include "scenery/object_table.h"

namespace report {

inline constexpr std::string_view OBJECT_LINE_FORMAT = "### ### #####.#### #####.####  #### ";
inline constexpr std::string_view LIST_HEADER = "typ num      north       east range type";
inline constexpr std::string_view KIND_SEPARATOR = "--==##==--";

// Kind, number in kind, north, east and range laid out by OBJECT_LINE_FORMAT.
std::string objectFields(const scenery::ObjectTable& table, int index, int numberInKind);
// objectFields followed by the object's description.
std::string objectLine(const scenery::ObjectTable& table, int index, int numberInKind);

// Title line of kind k as it reads from column 1, without a line end: kind, its
// name at column 5, "total:" at column 15 and the kind's count.
std::string kindTitleText(const scenery::ObjectTable& table, int kind);
// Title line of kind k, with a line end: on the screen, or into a text file.
void kindTitle(console::Screen& screen, const scenery::ObjectTable& table, int kind);
void kindTitle(platform::TextFile& file, const scenery::ObjectTable& table, int kind);

}  // namespace report
