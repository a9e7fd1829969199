#pragma once
// Numbers laid out by a format of '#' positions, an optional point and literal
// characters, such as "### ### #####.#### #####.####  #### ".
#include <initializer_list>
#include <string>
#include <string_view>

namespace report {

// Fills the numeric fields of format with values, in order; literal characters are
// copied. A value with decimals is first cut to 16 significant digits (half-up),
// then rounded half-up at the field's last decimal; it is right-aligned, its sign
// inside the field, with at least one digit before the point. A value that does
// not fit is written in full with "%" in front, and the field grows.
std::string formatNumbers(std::string_view format, std::initializer_list<double> values);

// A north or east field of the object line.
inline constexpr std::string_view COORDINATE_FORMAT = "#####.####";
// A north or east value laid out by COORDINATE_FORMAT.
std::string coordinateText(double value);

// The text without blanks at either end.
std::string trimmed(std::string text);

}  // namespace report
