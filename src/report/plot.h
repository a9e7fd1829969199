#pragma once
// The picture of a scenery as SVG: every object with a position at its north (up)
// and east (right) in grid units, one marker shape and colour per kind, a legend
// with the counts per kind, and, for a move, each moved object at its old place
// (hollow) and its new one (filled), joined by an arrow.
#include <array>
#include <string>
#include <vector>

namespace report {

struct PlotObject {
    int kind = 0;
    int number = 0;    // number within its kind
    double north = 0;  // grid units
    double east = 0;
    bool moved = false;  // drawn at the old place and at the new one
    double newNorth = 0;
    double newEast = 0;
    std::string label;  // UTF-8, shown when the marker is pointed at
};

struct PlotPicture {
    std::string title;                // UTF-8
    std::string subtitle;             // UTF-8; may be empty
    std::array<int, 10> kindCount{};  // entries 1..9, mountains included
    std::vector<PlotObject> objects;  // the objects with a position
    bool showMove = false;            // a move is drawn (the legend explains it)

    int countOf(int kind) const { return kindCount[static_cast<std::size_t>(kind)]; }
};

// The colour of a kind's markers and of its legend entry, as "#rrggbb"; black for
// a number that is no kind.
const char* kindColour(int kind);

// The whole SVG document.
std::string plotSvg(const PlotPicture& picture);

}  // namespace report
