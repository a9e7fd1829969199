// Fuzz target: the correction entry (north or east, as typed in the move dialog or
// given to the move subcommand) on any text. The sanitizers trap on undefined
// behaviour; the value is a 32-bit fixed-point number by its type. Checked,
// trapping otherwise: blanks, tabs, CRs and LFs put into the text where the entry
// ignores them leave the value as it is. That is anywhere in the whole part
// (before the first '.') and anywhere after the first four characters that follow
// it: the decimals are the four characters after the point, blanks among them
// included (so "1. 5" reads as 1.05, not 1.5). And the strict reading of the
// command line and the map agrees with the dialog's on every text it takes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "scenery/field_access.h"

namespace {

void check(bool condition) {
    if (!condition) __builtin_trap();
}

constexpr char BLANKS[] = {' ', '\t', '\r', '\n'};
constexpr std::size_t DECIMALS = 4;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    // The first byte says where the blanks go and which ones; the rest is the text.
    const std::uint8_t choice = data[0];
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::int32_t value = scenery::parseCoordinate(text);

    const std::size_t point = text.find('.');
    const std::size_t wholeEnd = point == std::string::npos ? text.size() : point;
    // Places where a blank is ignored: 0 .. wholeEnd, and from point + 1 + DECIMALS on.
    std::size_t places = wholeEnd + 1;
    const std::size_t tailStart =
        point == std::string::npos ? text.size() + 1 : point + 1 + DECIMALS;
    if (tailStart <= text.size()) places += text.size() - tailStart + 1;
    for (int round = 0; round < 3; ++round) {
        std::size_t index = (choice * 7u + static_cast<unsigned>(round) * 131u + size) % places;
        std::size_t at = index <= wholeEnd ? index : tailStart + (index - wholeEnd - 1);
        std::string blanks(1 + (choice >> 6), BLANKS[(choice + round) % 4]);
        std::string spaced = text;
        spaced.insert(at, blanks);
        check(scenery::parseCoordinate(spaced) == value);
    }
    // Every blank and line end in the text taken out.
    std::string bare;
    bool blankInDecimals = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool blank = c == ' ' || c == '\t' || c == '\r' || c == '\n';
        if (blank && point != std::string::npos && i > point && i <= point + DECIMALS)
            blankInDecimals = true;
        if (!blank) bare += c;
    }
    if (!blankInDecimals) check(scenery::parseCoordinate(bare) == value);

    // A text the strict reading takes is a complete number: the dialog reads the
    // same value from it once the blanks around it are gone, and any text is
    // either taken or given a reason.
    const scenery::CorrectionReading reading = scenery::readCorrection(text);
    check(reading.value.has_value() != !reading.problem.empty());
    if (reading.value) {
        const std::size_t from = text.find_first_not_of(" \t\r\n");
        const std::size_t to = text.find_last_not_of(" \t\r\n");
        check(*reading.value == scenery::parseCoordinate(text.substr(from, to - from + 1)));
    }
    return 0;
}
