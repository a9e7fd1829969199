#include "scenery/scenery_diff.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "scenery/layout.h"
#include "scenery/scenery.h"

namespace scenery {

BuildResult readImage(std::vector<std::uint8_t> bytes, SceneryImage& image) {
    // The table build reads through a scenery's file; here the file is the bytes.
    Scenery scenery;
    scenery.file.openInMemory("", bytes);
    readHeader(scenery);
    const BuildResult result = buildObjectTable(scenery);
    image.bytes = std::move(bytes);
    image.SectionTable = scenery.SectionTable;
    image.table = scenery.table;
    return result;
}

double gridShift(double before, double after) {
    // A coordinate's step is 1/65536 unit; the rounding drops what the two
    // conversions' rounding errors leave of the conversion's bias, so the shift is
    // exact before it is taken round the wrap.
    constexpr double HALF_GRID = GRID_SIZE / 2.0;
    double shift = std::round((after - before) * FIXED_ONE) / FIXED_ONE;
    if (shift >= HALF_GRID) shift -= GRID_SIZE;
    if (shift < -HALF_GRID) shift += GRID_SIZE;
    return shift;
}

namespace {

using What = StructureChange::What;

void compareStructure(const SceneryImage& before, const SceneryImage& after, SceneryDiff& diff) {
    const auto beforeLength = static_cast<std::int64_t>(before.bytes.size());
    const auto afterLength = static_cast<std::int64_t>(after.bytes.size());
    if (beforeLength != afterLength)
        diff.structure.push_back({What::fileLength, 0, 0, 0, beforeLength, afterLength});
    for (int k = 1; k <= KIND_COUNT; ++k) {
        const auto at = static_cast<std::size_t>(k);
        if (before.SectionTable[at] != after.SectionTable[at])
            diff.structure.push_back(
                {What::sectionStart, k, 0, 0, before.SectionTable[at], after.SectionTable[at]});
    }
    if (before.table.objectCount != after.table.objectCount)
        diff.structure.push_back(
            {What::objectCount, 0, 0, 0, before.table.objectCount, after.table.objectCount});
    for (int k = 1; k <= KIND_COUNT; ++k)
        if (before.table.countOf(k) != after.table.countOf(k))
            diff.structure.push_back(
                {What::kindCount, k, 0, 0, before.table.countOf(k), after.table.countOf(k)});
}

// Marks the bytes of the fields a move of the object rewrites.
void markMoveFields(const ObjectEntry& object, std::vector<bool>& coordinate) {
    const MoveFields m = moveFields(object.kind, object.code);
    for (int f = 0; f < m.count; ++f) {
        const MoveField& field = m.field[static_cast<std::size_t>(f)];
        for (int i = 0; i < field.width; ++i) {
            const std::int64_t at = std::int64_t{object.position} + field.offset + i;
            if (at >= 0 && at < static_cast<std::int64_t>(coordinate.size()))
                coordinate[static_cast<std::size_t>(at)] = true;
        }
    }
}

// The objects of both tables matched kind by kind and number by number; the
// moved ones noted, their coordinate bytes marked, the rest of a longer chain
// listed as removed or added.
void matchObjects(const SceneryImage& before, const SceneryImage& after, SceneryDiff& diff,
                  std::vector<bool>& coordinate) {
    for (int k = 1; k <= KIND_COUNT; ++k) {
        const int beforeCount = before.table.countOf(k);
        const int afterCount = after.table.countOf(k);
        for (int n = 1; n <= std::min(beforeCount, afterCount); ++n) {
            const int i = before.table.indexOf(k, n), j = after.table.indexOf(k, n);
            const ObjectEntry& b = before.table.entry(i);
            const ObjectEntry& a = after.table.entry(j);
            if (b.north == a.north && b.east == a.east) continue;
            diff.moved.push_back(
                {k, n, i, j, gridShift(b.north, a.north), gridShift(b.east, a.east)});
            markMoveFields(b, coordinate);
            markMoveFields(a, coordinate);
        }
        for (int n = afterCount + 1; n <= beforeCount; ++n)
            diff.structure.push_back({What::removed, k, n, before.table.indexOf(k, n), 0, 0});
        for (int n = beforeCount + 1; n <= afterCount; ++n)
            diff.structure.push_back({What::added, k, n, after.table.indexOf(k, n), 0, 0});
    }
}

}  // namespace

SceneryDiff compareImages(const SceneryImage& before, const SceneryImage& after) {
    SceneryDiff diff;
    compareStructure(before, after, diff);
    const std::size_t common = std::min(before.bytes.size(), after.bytes.size());
    std::vector<bool> coordinate(common, false);
    matchObjects(before, after, diff, coordinate);
    diff.differs = before.bytes.size() != after.bytes.size();
    for (std::size_t at = 0; at < common; ++at) {
        if (before.bytes[at] == after.bytes[at]) continue;
        diff.differs = true;
        if (!coordinate[at])
            diff.otherBytes.push_back(
                {static_cast<std::int64_t>(at), before.bytes[at], after.bytes[at]});
    }
    return diff;
}

}  // namespace scenery
