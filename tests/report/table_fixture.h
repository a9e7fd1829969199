#pragma once
// Filling an object table by hand, kind by kind, for the tests of the listings.
#include <cstdint>

#include "scenery/object_table.h"

namespace report_testing {

// The bias a fixed-point coordinate carries: single-precision 0.00005 widened to double.
inline const double BIAS = static_cast<double>(0.00005f);

struct Object {
    int kind = 0;
    double north = 0;
    double east = 0;
    std::int32_t range = 0;
    int code = 0;
    int subcode = 0;
    std::int32_t position = 0;
    int tagged = 0;
};

// Appends an object to the table; objects must be added in kind order, as a build
// stores them. Returns its table index.
inline int addObject(scenery::ObjectTable& t, const Object& o) {
    const int index = ++t.objectCount;
    scenery::ObjectEntry& e = t.objects[static_cast<std::size_t>(index)];
    e.kind = static_cast<std::int16_t>(o.kind);
    e.north = o.north;
    e.east = o.east;
    e.range = o.range;
    e.code = static_cast<std::int16_t>(o.code);
    e.subcode = static_cast<std::int16_t>(o.subcode);
    e.position = o.position;
    e.tagged = o.tagged != 0;
    ++t.kindCount[static_cast<std::size_t>(o.kind)];
    return index;
}

}  // namespace report_testing
