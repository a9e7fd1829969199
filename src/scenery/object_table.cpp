#include "scenery/object_table.h"

#include "scenery/field_access.h"
#include "scenery/layout.h"
#include "scenery/number_text.h"
#include "scenery/scenery.h"

namespace scenery {

namespace {

bool isRecord(Scenery& scenery, std::int32_t position) {
    return readByte(scenery, position) == static_cast<unsigned char>(OBJECT_MARK);
}

}  // namespace

int ObjectTable::firstIndex(int kind) const {
    if (kind < 1) kind = 1;
    if (kind > KIND_COUNT + 1) kind = KIND_COUNT + 1;
    int index = 1;
    for (int k = 1; k < kind; ++k) index += countOf(k);
    return index;
}

int ObjectTable::numberInKind(int index) const {
    return index - firstIndex(entry(index).kind) + 1;
}

void ObjectTable::clearTags() {
    for (int i = 1; i <= objectCount; ++i) entry(i).tagged = false;
}

void ObjectTable::tagKind(int kind) {
    if (kind < 1 || kind > KIND_COUNT) return;
    const int first = firstIndex(kind);
    for (int n = 0; n < countOf(kind); ++n) entry(first + n).tagged = true;
}

int ObjectTable::taggedCount() const {
    int count = 0;
    for (int i = 1; i <= objectCount; ++i) count += entry(i).tagged ? 1 : 0;
    return count;
}

std::string capacityMessage() {
    return "Implementation restriction: max" + plainNumber(MAX_ITEMS) + "items";
}

BuildResult buildObjectTable(Scenery& scenery, const BuildProgress& progress) {
    // Noted before the bytes are read: a change while they are read shows later.
    scenery.builtFrom = scenery.file.identity();
    const Scenery::Snapshot hold(scenery);
    ObjectTable& table = scenery.table;
    table.objectCount = 0;
    table.kindCount.fill(0);
    for (int k = 1; k <= KIND_COUNT; ++k) {
        std::int32_t p = sectionStart(scenery, k);
        if (!isRecord(scenery, p)) continue;
        if (!registerObject(scenery, k, p)) return BuildResult::overCapacity;
        p = nextRecord(scenery, p);
        // A record length of 0, or one leading back to an earlier record, revisits
        // records; the capacity check in registerObject ends such a walk.
        while (p != 0 && isRecord(scenery, p)) {
            if (!registerObject(scenery, k, p)) return BuildResult::overCapacity;
            p = nextRecord(scenery, p);
            if (progress) progress(k, p);
        }
    }
    return BuildResult::complete;
}

bool registerObject(Scenery& scenery, int kind, std::int32_t position) {
    if (kind < 1 || kind > KIND_COUNT) return true;
    ObjectTable& table = scenery.table;
    // The count is checked before it is raised, so the table never claims an entry
    // beyond its capacity, even for an instant.
    if (table.objectCount >= MAX_ITEMS) return false;
    const int n = ++table.objectCount;
    ++table.countOf(kind);
    ObjectEntry& entry = table.entry(n);
    entry.tagged = false;
    entry.kind = static_cast<std::int16_t>(kind);
    entry.position = position;
    entry.range = readWord(scenery, position + RANGE_OFFSET);
    const auto k = static_cast<std::size_t>(kind);
    if (!hasPosition(kind)) {
        entry.north = 0;
        entry.east = 0;
        return true;
    }
    if (kind == NAV_AID) {
        // Type byte and marker type byte side by side, in one read.
        const int types = readWord(scenery, position + TYPE_BYTE_OFFSET);
        const int type = types & 0xFF;
        entry.code = static_cast<std::int16_t>(type);
        entry.subcode = static_cast<std::int16_t>(types >> 8);
        if (type == MARKER_BEACON) {
            entry.north = readWordCoordinate(scenery, position + WHOLE_NORTH_OFFSET);
            entry.east = readWordCoordinate(scenery, position + WHOLE_EAST_OFFSET);
            return true;
        }
    }
    entry.north = readLongCoordinate(scenery, position + northOffset[k]);
    entry.east = readLongCoordinate(scenery, position + eastOffset[k]);
    if (kind == RUNWAY) {
        const int angle = readWord(scenery, position + RUNWAY_ANGLE_OFFSET);
        entry.code = static_cast<std::int16_t>(angle & 0xFF);
        entry.subcode = static_cast<std::int16_t>(angle >> 8);
    } else if (kind == BUILDING) {
        entry.code = static_cast<std::int16_t>(readByte(scenery, position + BUILDING_TYPE_OFFSET));
    }
    return true;
}

}  // namespace scenery
