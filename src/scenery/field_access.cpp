#include "scenery/field_access.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <utility>

#include "scenery/layout.h"

namespace scenery {

namespace {

// Little-endian value of count bytes at position; bytes outside the file read as 0.
std::uint32_t readUnsigned(Scenery& scenery, std::int64_t position, int count) {
    std::uint8_t bytes[4] = {0, 0, 0, 0};
    scenery.read(position, bytes, count);
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = (value << 8) | bytes[i];
    return value;
}

// Writes the low count bytes of value, little-endian. The file never changes its
// length: the bytes of a field that would lie outside it (a record cut short by
// the end of a truncated file) are not written.
void writeUnsigned(Scenery& scenery, std::int64_t position, std::uint32_t value, int count) {
    std::uint8_t bytes[4];
    for (int i = 0; i < count; ++i) bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
    scenery.write(position, bytes, count);
}

constexpr double INT32_LOW = std::numeric_limits<std::int32_t>::min();
constexpr double INT32_HIGH = std::numeric_limits<std::int32_t>::max();

// Nearest whole number, ties to the even one, held to the 32-bit range: a value
// too large for a correction comes out as the largest one of its sign.
std::int32_t roundToInt32(double value) {
    if (std::isnan(value)) return 0;
    if (value >= INT32_HIGH + 0.5) return std::numeric_limits<std::int32_t>::max();
    if (value <= INT32_LOW - 0.5) return std::numeric_limits<std::int32_t>::min();
    double whole = std::floor(value);
    const double rest = value - whole;
    if (rest > 0.5 || (rest == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
    if (whole > INT32_HIGH) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(whole);
}

// numerator / denominator (denominator > 0) rounded to the nearest, ties to even.
std::int64_t roundedQuotient(std::int64_t numerator, std::int64_t denominator) {
    std::int64_t quotient = numerator / denominator;
    std::int64_t remainder = numerator % denominator;
    const std::int64_t step = remainder < 0 ? -1 : 1;
    const std::int64_t twice = 2 * (remainder < 0 ? -remainder : remainder);
    if (twice > denominator || (twice == denominator && quotient % 2 != 0)) quotient += step;
    return quotient;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Hexadecimal or octal digits after the ampersand prefix, up to the first that is
// not one; the value is held at 2^40 once it grows past it, far beyond any 32-bit
// number.
std::uint64_t basedValue(std::string_view digits, int base) {
    constexpr std::uint64_t cap = std::uint64_t{1} << 40;
    std::uint64_t value = 0;
    for (char c : digits) {
        int d;
        if (isDigit(c)) {
            d = c - '0';
        } else if (c >= 'A' && c <= 'F') {
            d = c - 'A' + 10;
        } else if (c >= 'a' && c <= 'f') {
            d = c - 'a' + 10;
        } else {
            break;
        }
        if (d >= base) break;
        value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(d);
        if (value > cap) value = cap;
    }
    return value;
}

// The based number rounded to a 32-bit one.
std::int32_t readBased(std::string_view digits, int base) {
    return roundToInt32(static_cast<double>(basedValue(digits, base)));
}

// The digits of a number from i on, with those after a point: the digits without
// the point, and in decimals how many came after it; i ends after them.
std::string readMantissa(std::string_view s, std::size_t& i, std::int64_t& decimals) {
    std::string digits;
    while (i < s.size() && isDigit(s[i])) digits += s[i++];
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i])) {
            digits += s[i++];
            ++decimals;
        }
    }
    return digits;
}

// An exponent from i on, if one opens there: only the capitals E and D open one
// (a lower-case e or d ends the number), then a sign and digits, capped; i ends
// after it.
std::int64_t readExponent(std::string_view s, std::size_t& i) {
    std::int64_t exponent = 0;
    if (i >= s.size() || (s[i] != 'E' && s[i] != 'D')) return exponent;
    ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    while (i < s.size() && isDigit(s[i])) {
        exponent = exponent * 10 + (s[i++] - '0');
        if (exponent > 1'000'000'000) exponent = 1'000'000'000;
    }
    return negative ? -exponent : exponent;
}

// digits x 10^scale with the sign, rounded to a 32-bit number; far beyond it the
// nearest limit.
std::int32_t scaledNumber(std::string digits, std::int64_t scale, bool negative) {
    const std::size_t firstSignificant = digits.find_first_not_of('0');
    if (firstSignificant == std::string::npos) return 0;
    digits.erase(0, firstSignificant);
    // value = digits * 10^scale, and 10^(order-1) <= value < 10^order.
    const std::int64_t order = static_cast<std::int64_t>(digits.size()) + scale;
    if (order > 12)
        return negative ? std::numeric_limits<std::int32_t>::min()
                        : std::numeric_limits<std::int32_t>::max();
    if (order < -2) return 0;  // below 0.001: rounds to 0
    const std::string text = digits + "e" + std::to_string(scale);
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return roundToInt32(negative ? -value : value);
}

// Sign, digits, point and digits, exponent (E or D); stops at the first character
// that cannot continue the number.
std::int32_t readDecimal(std::string_view s) {
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    std::int64_t decimals = 0;
    const std::string digits = readMantissa(s, i, decimals);
    if (digits.empty()) return 0;
    const std::int64_t exponent = readExponent(s, i);
    return scaledNumber(digits, exponent - decimals, negative);
}

// A number read from text as the correction entry reads it: blanks, tabs, CR and
// LF count nowhere; "&H" starts a hexadecimal number, "&" or "&O" an octal one;
// text without a number reads as 0. The result is rounded to a 32-bit number.
std::int32_t readDecimalOrBased(std::string_view text) {
    std::string s;
    for (char c : text) {
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') s += c;
    }
    if (!s.empty() && s[0] == '&') {
        std::string_view rest = std::string_view(s).substr(1);
        if (!rest.empty() && (rest[0] == 'H' || rest[0] == 'h'))
            return readBased(rest.substr(1), 16);
        if (!rest.empty() && (rest[0] == 'O' || rest[0] == 'o')) rest.remove_prefix(1);
        return readBased(rest, 8);
    }
    return readDecimal(s);
}

// The 16.16 value of a whole part and four decimal digits (0 to 9999) that take
// the sign given: the sum kept to single precision, 24 significant bits, rounded
// to nearest. Only four decimals count; digits * 65536 / 10000 is never a tie. The
// exact sum fits a 64-bit integer, so converting it rounds only once.
std::int32_t fixedPoint(std::int32_t whole, std::int32_t decimals, bool negative) {
    const std::int64_t fraction = roundedQuotient(std::int64_t{decimals} * FIXED_ONE, 10000);
    const std::int64_t exact = std::int64_t{whole} * FIXED_ONE + (negative ? -fraction : fraction);
    const float single = static_cast<float>(exact);
    return roundToInt32(static_cast<double>(single));
}

// The first four decimals as a number of ten-thousandths, missing ones read as 0.
std::int32_t fourDecimals(std::string_view decimals) {
    return readDecimalOrBased((std::string(decimals) + "0000").substr(0, 4));
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Where the digits of a based number (after "&", "&H" or "&O") start, and the base.
std::size_t basedDigits(std::string_view s, int& base) {
    base = 8;
    if (s.size() > 1 && (s[1] == 'H' || s[1] == 'h')) {
        base = 16;
        return 2;
    }
    return s.size() > 1 && (s[1] == 'O' || s[1] == 'o') ? 2 : 1;
}

bool isDigitOf(char c, int base) {
    int d = -1;
    if (isDigit(c)) d = c - '0';
    if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    return d >= 0 && d < base;
}

// The end of the digits from i on, counted into digits.
std::size_t skipDigits(std::string_view s, std::size_t i, std::size_t& digits) {
    while (i < s.size() && isDigit(s[i])) ++i, ++digits;
    return i;
}

}  // namespace

int readByte(Scenery& scenery, std::int32_t position) {
    return static_cast<int>(readUnsigned(scenery, position, 1));
}

int readWord(Scenery& scenery, std::int32_t position) {
    return static_cast<int>(readUnsigned(scenery, position, 2));
}

std::int32_t sectionStart(const Scenery& scenery, int kind) {
    if (kind < 1 || kind > KIND_COUNT) return 0;
    return scenery.SectionTable[static_cast<std::size_t>(kind)];
}

std::int32_t nextRecord(Scenery& scenery, std::int32_t position) {
    std::uint8_t bytes[3] = {0, 0, 0};
    scenery.read(position, bytes, 3);
    if (bytes[0] != static_cast<std::uint8_t>(OBJECT_MARK)) return 0;
    const auto length = static_cast<std::int16_t>(bytes[1] | (bytes[2] << 8));
    const std::int64_t next = std::int64_t{position} + length;
    // A position that a 32-bit offset cannot hold holds no record either.
    if (next < std::numeric_limits<std::int32_t>::min() ||
        next > std::numeric_limits<std::int32_t>::max())
        return 0;
    return static_cast<std::int32_t>(next);
}

double readLongCoordinate(Scenery& scenery, std::int32_t position) {
    // Values read this way sit the single-precision 0.00005 above the exact grid
    // position; the wrap test comes after that lift.
    constexpr double bias = static_cast<double>(0.00005f);
    const auto fixed = static_cast<std::int32_t>(readUnsigned(scenery, position, 4));
    double v = (fixed / static_cast<double>(FIXED_ONE) + GRID_ORIGIN) + bias;
    if (v < 0) v += GRID_SIZE;
    return v;
}

double readWordCoordinate(Scenery& scenery, std::int32_t position) {
    const auto whole = static_cast<std::int16_t>(readUnsigned(scenery, position, 2));
    double v = static_cast<double>(whole) + GRID_ORIGIN;
    if (v < 0) v += GRID_SIZE;
    return v;
}

int runwayHeading(int low, int high) {
    const std::int64_t angle = (low & 0xFF) + 256 * (high & 0xFF);
    return static_cast<int>(angle * 45 / 8192);
}

std::int32_t parseCoordinate(std::string_view text) {
    const bool negative = text.find('-') != std::string_view::npos;
    const std::size_t point = text.find('.');
    if (point == std::string_view::npos) return fixedPoint(readDecimalOrBased(text), 0, negative);
    return fixedPoint(readDecimalOrBased(text.substr(0, point)),
                      fourDecimals(text.substr(point + 1)), negative);
}

namespace {

std::string notANumberText(const std::string& quoted) {
    return quoted + " is not one number in grid units (such as 12.5, -3, 1E2, &H10)";
}

// One complete number found in a typed text, and what its value is read from.
struct ScannedNumber {
    std::string_view number;                     // the text without the blanks around it
    double written = 0;                          // its value as written
    int base = 10;                               // 16 or 8 for the &H and &O forms
    std::size_t digitsFrom = 0;                  // where a based number's digits start
    std::size_t point = std::string_view::npos;  // where a decimal point is
};

// What keeps "&H", "&O" or "&" and the digits after it from being one whole number
// of that base, nothing when it is one.
std::optional<std::string> basedProblem(ScannedNumber& n, const std::string& quoted) {
    n.digitsFrom = basedDigits(n.number, n.base);
    const std::string_view digits = n.number.substr(n.digitsFrom);
    if (digits.empty()) return notANumberText(quoted);
    for (char c : digits)
        if (!isDigitOf(c, n.base)) return notANumberText(quoted);
    n.written = static_cast<double>(basedValue(digits, n.base));
    return std::nullopt;
}

// What keeps the text from being one decimal number (sign, digits, a point and
// digits, an exponent after a whole number), nothing when it is one.
std::optional<std::string> decimalProblem(ScannedNumber& n, const std::string& quoted) {
    const std::string_view s = n.number;
    std::size_t i = s[0] == '+' || s[0] == '-' ? 1 : 0;
    std::size_t digits = 0;
    i = skipDigits(s, i, digits);
    if (i < s.size() && s[i] == '.') {
        n.point = i;
        i = skipDigits(s, i + 1, digits);
    }
    if (digits == 0) return notANumberText(quoted);
    if (i < s.size() && (s[i] == 'E' || s[i] == 'D')) {
        // The dialog reads the digits after a decimal point on their own, so an
        // exponent there would not scale the whole number.
        if (n.point != std::string_view::npos)
            return quoted + ": an exponent goes with a whole number only (35E1, not 3.5E2)";
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        std::size_t exponentDigits = 0;
        i = skipDigits(s, i, exponentDigits);
        if (exponentDigits == 0) return notANumberText(quoted);
    }
    if (i != s.size()) return notANumberText(quoted);
    std::string number(s);
    std::replace(number.begin(), number.end(), 'D', 'E');
    n.written = std::strtod(number.c_str(), nullptr);
    return std::nullopt;
}

// The one scanner of a typed number: the number it is, or why it is not one.
struct Scan {
    std::optional<ScannedNumber> number;
    std::string problem;
};
Scan scan(std::string_view text) {
    const std::string quoted = quotedText(text);
    // Blanks around the number are left out; inside it they would change what the
    // dialog reads (the first four decimals are counted blanks included).
    std::size_t first = 0, end = text.size();
    while (first < end && isBlank(text[first])) ++first;
    while (end > first && isBlank(text[end - 1])) --end;
    ScannedNumber n;
    n.number = text.substr(first, end - first);
    if (n.number.empty()) return {std::nullopt, notANumberText(quoted)};
    std::optional<std::string> problem =
        n.number[0] == '&' ? basedProblem(n, quoted) : decimalProblem(n, quoted);
    if (problem) return {std::nullopt, std::move(*problem)};
    return {n, {}};
}

}  // namespace

std::string quotedText(std::string_view text) {
    // Built by appending: GCC 12 sees a false overlap in "'" + text + "'".
    std::string quoted = "'";
    quoted.append(text);
    quoted += '\'';
    return quoted;
}

NumberReading scanNumber(std::string_view text) {
    Scan found = scan(text);
    if (!found.number) return {std::nullopt, std::move(found.problem)};
    return {found.number->written, {}};
}

CorrectionReading readCorrection(std::string_view text) {
    Scan found = scan(text);
    if (!found.number) return {std::nullopt, std::move(found.problem)};
    const ScannedNumber& n = *found.number;
    // The range on the number as written, before the dialog's rounding.
    if (!(n.written > -32768.5 && n.written < 32768))
        return {std::nullopt,
                quotedText(text) + " is beyond what a correction holds (-32768 to 32767.9999)"};
    const std::string_view s = n.number;
    if (n.base != 10) return {fixedPoint(readBased(s.substr(n.digitsFrom), n.base), 0, false), {}};
    const bool negative = s[0] == '-';
    if (n.point == std::string_view::npos) return {fixedPoint(readDecimal(s), 0, negative), {}};
    return {fixedPoint(readDecimal(s.substr(0, n.point)), fourDecimals(s.substr(n.point + 1)),
                       negative),
            {}};
}

void addToLongField(Scenery& scenery, std::int32_t position, int offset, std::int32_t correction) {
    const std::int64_t at = std::int64_t{position} + offset;
    const std::uint32_t sum = readUnsigned(scenery, at, 4) + static_cast<std::uint32_t>(correction);
    writeUnsigned(scenery, at, sum, 4);
}

void addToWordField(Scenery& scenery, std::int32_t position, int offset, std::int32_t correction) {
    const std::int64_t at = std::int64_t{position} + offset;
    // Whole units only: the division truncates toward zero.
    const std::int32_t units = correction / FIXED_ONE;
    const std::uint32_t sum = readUnsigned(scenery, at, 2) + static_cast<std::uint32_t>(units);
    writeUnsigned(scenery, at, sum, 2);
}

MoveResult moveRecord(Scenery& scenery, std::int32_t position, int kind, int code,
                      std::int32_t northCorrection, std::int32_t eastCorrection) {
    if (!isMovable(kind)) return MoveResult::refused;
    // Whole-unit words get the correction's whole part, truncated toward zero.
    const std::int32_t northUnits = northCorrection / FIXED_ONE;
    const std::int32_t eastUnits = eastCorrection / FIXED_ONE;
    const MoveFields m = moveFields(kind, code);
    struct Field {
        int offset;
        int width;
        std::int32_t amount;  // what is added: whole units for a word, the correction for a long
    };
    Field fields[6]{};
    const int count = m.count;
    for (int f = 0; f < count; ++f) {
        const MoveField& field = m.field[static_cast<std::size_t>(f)];
        const std::int32_t correction = field.north ? northCorrection : eastCorrection;
        const std::int32_t units = field.north ? northUnits : eastUnits;
        fields[f] = {field.offset, field.width, field.width == 2 ? units : correction};
    }

    // The fields do not overlap and all lie in the record's first 36 bytes. They are
    // added to in one copy of the bytes from the first field to the end of the last
    // and go back to the file in one write, so a process killed during a move leaves
    // each record either wholly moved or untouched. The bytes between the fields are
    // written back as they were read.
    int first = fields[0].offset, end = first;
    for (int f = 0; f < count; ++f) {
        first = std::min(first, fields[f].offset);
        end = std::max(end, fields[f].offset + fields[f].width);
    }
    std::uint8_t bytes[40];
    const std::int64_t at = std::int64_t{position} + first;
    scenery.read(at, bytes, end - first);
    for (int f = 0; f < count; ++f) {
        std::uint8_t* field = bytes + (fields[f].offset - first);
        std::uint32_t value = 0;
        for (int i = fields[f].width - 1; i >= 0; --i) value = (value << 8) | field[i];
        value += static_cast<std::uint32_t>(fields[f].amount);  // wraps in the field's width
        for (int i = 0; i < fields[f].width; ++i)
            field[i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
    scenery.write(at, bytes, end - first);
    return MoveResult::moved;
}

}  // namespace scenery
