/*
 * Turns an object's kind and two code numbers into a short phrase. describeObject picks a helper
 * by kind: nav aids and buildings look their text up, while a runway works out a heading and a
 * pair of runway numbers. Texts get their leading blanks from withLead; kinds without a
 * description give an empty string.
 */
#include "scenery/describe.h"

#include <array>
#include <cmath>
#include <string_view>

#include "scenery/field_access.h"
#include "scenery/layout.h"
#include "scenery/number_text.h"

namespace scenery {

namespace {

// Counts toward the 37-character limit, which the longest building names, at 32 characters, fill
// exactly.
constexpr std::string_view LEAD = "     ";

// Building types by (code - 2) / 2: each type covers two consecutive codes from 2.
constexpr std::array<std::string_view, 24> BUILDING_NAMES = {
    "Rect. Building Flat Roof",
    "Rectangular Building Peaked Roof",
    "'L' Building Flat Roof",
    "'L' Building Peaked Roof",
    "Rev. 'L' Building Flat Roof",
    "Rev. 'L' Building Peaked Roof",
    "'T' Building Flat Roof",
    "'T' Building Peaked Roof",
    "'U' Building Flat Roof",
    "'U' Building Peaked Roof",
    "'H' Building Flat Roof",
    "'H' Building Peaked Roof",
    "Multi-sided Building Flat Roof",
    "Multi-sided Building Peaked Roof",
    "Control Tower",
    "Radio Tower",
    "Windsock",
    "Bridge",
    "Suspension Bridge",
    "Coniferous Tree",
    "Decidious tree",
    "Automobile",
    "Fuel Box",
    "Thermal Generator",
};

std::string withLead(std::string_view text) {
    return std::string(LEAD) + std::string(text);
}

std::string describeNavAid(int code, int subcode) {
    switch (code) {
        case NDB:
            return withLead("NDB");
        case ILS:
            return withLead("ILS");
        case VOR:
            return withLead("VOR");
        case MARKER_BEACON:
            switch (subcode) {
                case OUTER_MARKER:
                    return withLead("Outer Marker");
                case MIDDLE_MARKER:
                    return withLead("Middle Marker");
                case INNER_MARKER:
                    return withLead("Inner Marker");
                default:
                    // An unknown marker subcode gives no text at all, not even the lead.
                    return {};
            }
        default:
            return withLead("SEE element. Do NOT move.");
    }
}

// The runway numbers of heading h: h / 10 in single precision, rounded to the
// nearest with ties to even (25 gives 2, 355 gives 36).
int runwayNumber(int heading) {
    const float tenth = static_cast<float>(heading) / 10.0f;
    float whole = std::floor(tenth);
    const float rest = tenth - whole;
    // A heading ending in 5 divides to an exact half, so the equality test holds: 35 and 45 both
    // give 4.
    if (rest > 0.5f || (rest == 0.5f && std::fmod(whole, 2.0f) != 0.0f)) whole += 1.0f;
    return static_cast<int>(whole);
}

std::string describeRunway(int code, int subcode) {
    // The codes are the low and high bytes of an angle with 65536 to the full turn: 0 and 64 give
    // 90.
    const int heading = runwayHeading(code, subcode);
    int a = runwayNumber(heading);
    int b = a + 18;
    // Puts the smaller number first and keeps both within 36: heading 270 gives 27 and 45, which
    // become 9 and 27.
    if (b > 36) {
        a = b - 36;
        b = a + 18;
    }
    return withLead("Relative heading ") + zeroPadded(heading, 3) + " [ " + zeroPadded(a, 2) + "/" +
           zeroPadded(b, 2) + " ?]";
}

std::string describeBuilding(int code) {
    // Keeps the index inside the table; codes 30 and 31 both give 14, the control tower.
    if (code < 2 || code > 49) return withLead("Unknown");
    return withLead(BUILDING_NAMES[static_cast<std::size_t>((code - 2) / 2)]);
}

}  // namespace

std::string describeObject(int kind, int code, int subcode) {
    switch (kind) {
        case NAV_AID:
            return describeNavAid(code, subcode);
        case RUNWAY:
            return describeRunway(code, subcode);
        case BUILDING:
            return describeBuilding(code);
        default:
            return {};
    }
}

}  // namespace scenery
