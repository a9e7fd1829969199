// Numbers laid out by a '#' format. The digits always come from the exact value
// of the double (its full binary expansion written in decimal), never from a
// shortest round-trip form, so that the two rounding stages see the same digits
// for the same stored coordinate on every run.
#include "report/formatted_number.h"

#include <bit>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace report {
namespace {

// Significant decimal digits of a non-negative value: value = 0.digits x 10^exponent.
// digits has no leading zero; an empty digits is the value 0.
struct Digits {
    std::string digits;
    int exponent = 0;
};

// The decimal expansion of a value: the digits before the point (no leading
// zeros) and those after it.
struct Expansion {
    std::string whole;
    std::string fraction;
};

std::string wholeDigits(std::uint64_t value) {
    char buffer[24];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return {buffer, end};
}

// a = mantissa / 2^k with a whole part below 2^53: the fraction numerator over
// 2^k times 10 stays below 2^128, so each fraction digit comes out exactly, until
// the limits are reached.
Expansion exactFraction(std::uint64_t mantissa, int k, int maxSignificant, int maxFraction) {
    Expansion e;
    const std::uint64_t wholePart = k >= 64 ? 0 : mantissa >> k;
    if (wholePart != 0) e.whole = wholeDigits(wholePart);
    using u128 = unsigned __int128;
    const u128 mask = (u128{1} << k) - 1;
    u128 rest = u128{mantissa} & mask;
    int significant = static_cast<int>(e.whole.size());
    while (rest != 0 && static_cast<int>(e.fraction.size()) < maxFraction &&
           significant < maxSignificant) {
        rest *= 10;
        const char digit = static_cast<char>('0' + static_cast<int>(rest >> k));
        rest &= mask;
        e.fraction.push_back(digit);
        if (significant > 0 || digit != '0') ++significant;
    }
    return e;
}

// Very large or very small values: the C library writes the complete expansion
// when asked for every fraction digit there is (k of them), so nothing is rounded.
Expansion libraryExpansion(double a, int exponent) {
    Expansion e;
    const int precision = exponent < 0 ? -exponent : 0;
    std::vector<char> buffer(static_cast<std::size_t>(precision) + 330);
    std::snprintf(buffer.data(), buffer.size(), "%.*f", precision, a);
    std::string_view text(buffer.data());
    const auto point = text.find('.');
    e.whole = std::string(text.substr(0, point));
    if (e.whole == "0") e.whole.clear();
    if (point != std::string_view::npos) e.fraction = std::string(text.substr(point + 1));
    return e;
}

// The expansion of a (finite, > 0), with at least the digits the limits let count.
Expansion decimalExpansion(double a, int maxSignificant, int maxFraction) {
    const auto bits = std::bit_cast<std::uint64_t>(a);
    const int biased = static_cast<int>((bits >> 52) & 0x7ff);
    std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
    int exponent;  // a = mantissa * 2^exponent
    if (biased == 0) {
        exponent = -1074;
    } else {
        mantissa |= std::uint64_t{1} << 52;
        exponent = biased - 1075;
    }
    // Whole number below 2^64.
    if (exponent >= 0 && exponent <= 11) return {wholeDigits(mantissa << exponent), {}};
    if (exponent < 0 && -exponent <= 124)
        return exactFraction(mantissa, -exponent, maxSignificant, maxFraction);
    return libraryExpansion(a, exponent);
}

// Appends the digits of the exact decimal expansion of a (finite, >= 0), cut
// (not rounded) after maxSignificant significant digits or after maxFraction
// digits behind the point, whichever comes first. Trailing zeros of the
// expansion are not produced.
Digits exactDigits(double a, int maxSignificant, int maxFraction) {
    Digits out;
    if (a == 0) return out;
    const Expansion e = decimalExpansion(a, maxSignificant, maxFraction);

    // Collect significant digits with the limits applied.
    out.exponent = static_cast<int>(e.whole.size());
    for (char c : e.whole) {
        if (static_cast<int>(out.digits.size()) >= maxSignificant) break;
        out.digits.push_back(c);
    }
    int place = 0;
    for (char c : e.fraction) {
        if (place >= maxFraction || static_cast<int>(out.digits.size()) >= maxSignificant) break;
        ++place;
        if (out.digits.empty() && c == '0') {
            --out.exponent;
            continue;
        }
        out.digits.push_back(c);
    }
    while (!out.digits.empty() && out.digits.back() == '0') out.digits.pop_back();
    if (out.digits.empty()) out.exponent = 0;
    return out;
}

// Keeps the first keep digits and rounds half-up by the digit after them alone.
void roundHalfUp(Digits& d, int keep) {
    if (keep >= static_cast<int>(d.digits.size())) return;
    if (keep < 0) {
        // Even the first cut digit is a leading zero.
        d = Digits{};
        return;
    }
    const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
    d.digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') {
            d.digits[static_cast<std::size_t>(i)] = '0';
            --i;
        }
        if (i >= 0) {
            ++d.digits[static_cast<std::size_t>(i)];
        } else {
            d.digits.insert(d.digits.begin(), '1');
            ++d.exponent;
        }
    }
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    if (d.digits.empty()) d.exponent = 0;
}

struct Field {
    int before = 0;  // positions before the point, the sign included
    int decimals = 0;
    bool point = false;
};

// Digit i of d (0 the first significant one), '0' beyond its digits.
char digitAt(const Digits& d, int i) {
    return i >= 0 && i < static_cast<int>(d.digits.size()) ? d.digits[static_cast<std::size_t>(i)]
                                                           : '0';
}

// The digits a field shows of a magnitude, after both rounding stages.
Digits fieldDigits(double magnitude, const Field& field) {
    Digits d;
    if (field.point) {
        // Stage 1: 16 significant digits, half-up by the 17th digit of the
        // exact expansion.
        d = exactDigits(magnitude, 17, INT_MAX);
        roundHalfUp(d, 16);
    } else {
        // Whole-number fields print whole values exactly; anything else is
        // rounded half-up at the units below.
        d = exactDigits(magnitude, INT_MAX, 1);
    }
    // Stage 2: cut after the field's last decimal, half-up by the first digit cut off.
    roundHalfUp(d, d.exponent + field.decimals);
    return d;
}

// One value in one field.
std::string fieldText(double value, const Field& field) {
    const bool negative = std::signbit(value) && value != 0;
    if (!std::isfinite(value)) return std::isnan(value) ? "%nan" : negative ? "%-inf" : "%inf";
    const Digits d = fieldDigits(std::fabs(value), field);

    std::string whole;
    for (int i = 0; i < d.exponent; ++i) whole.push_back(digitAt(d, i));
    if (whole.empty()) whole.push_back('0');
    std::string body = negative ? "-" : "";
    body += whole;
    if (field.point) {
        body.push_back('.');
        for (int place = 1; place <= field.decimals; ++place)
            body.push_back(digitAt(d, d.exponent + place - 1));
    }
    const bool fits = static_cast<int>(whole.size()) + (negative ? 1 : 0) <= field.before;
    if (!fits) return "%" + body;
    const int width = field.before + (field.point ? 1 + field.decimals : 0);
    return std::string(static_cast<std::size_t>(width) - body.size(), ' ') + body;
}

}  // namespace

// A field is a run of '#', optionally followed by a point and more '#', or a
// point followed by '#'. Everything else is copied as it stands. Output stops in
// front of the first field that has no value left; extra values are ignored.
std::string formatNumbers(std::string_view format, std::initializer_list<double> values) {
    std::string out;
    out.reserve(format.size() + 8);
    auto value = values.begin();
    std::size_t i = 0;
    auto hashAt = [&](std::size_t j) { return j < format.size() && format[j] == '#'; };
    while (i < format.size()) {
        const bool startsField = format[i] == '#' || (format[i] == '.' && hashAt(i + 1));
        if (!startsField) {
            out.push_back(format[i++]);
            continue;
        }
        if (value == values.end()) break;
        Field field;
        while (hashAt(i)) {
            ++field.before;
            ++i;
        }
        if (i < format.size() && format[i] == '.' && hashAt(i + 1)) {
            field.point = true;
            ++i;
            while (hashAt(i)) {
                ++field.decimals;
                ++i;
            }
        }
        out += fieldText(*value++, field);
    }
    return out;
}

std::string coordinateText(double value) {
    return formatNumbers(COORDINATE_FORMAT, {value});
}

std::string trimmed(std::string text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    text.erase(0, first);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

}  // namespace report
