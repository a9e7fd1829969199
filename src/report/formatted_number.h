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

}  // namespace report
