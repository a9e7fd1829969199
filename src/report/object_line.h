#pragma once
// The object line every listing prints, the kind title, the page pause and the
// report of all objects.
#include <string>
#include <string_view>

#include "console/files.h"

namespace report {

inline constexpr std::string_view OBJECT_LINE_FORMAT = "### ### #####.#### #####.####  #### ";
inline constexpr std::string_view LIST_HEADER = "typ num      north       east range type";
inline constexpr std::string_view KIND_SEPARATOR = "--==##==--";

// The object's number within its kind (1 for the first object of every kind).
int numberInKind(int index);
// Kind, number in kind, north, east and range laid out by OBJECT_LINE_FORMAT.
std::string objectFields(int index, int numberInKind);
// objectFields followed by the object's description.
std::string objectLine(int index, int numberInKind);

// Title line of kind k as it reads from column 1, without a line end: kind, its
// name at column 5, "total:" at column 15 and the kind's count.
std::string kindTitleText(int kind);
// Title line of kind k, with a line end: on the screen, or into a text file.
void kindTitle(int kind);
void kindTitle(console::TextFile& file, int kind);

// The page pause of the screen listing: "Press any key to continue" on row 24, one
// key, then a cleared screen with LIST_HEADER on row 1.
void waitForKeyAndRepeatHeader();

// The report of all objects of all nine kinds into ReportFile.
void printObjectReport();

}  // namespace report
