#include "scenery/object_table.h"

#include "console/program_end.h"
#include "console/screen.h"
#include "scenery/field_access.h"
#include "scenery/layout.h"
#include "scenery/number_text.h"

namespace scenery {

namespace {

constexpr int PROGRESS_ROW = 6;
constexpr int PROGRESS_POSITION_COLUMN = 9;

// The kind being walked and the position of the record about to be examined,
// rewritten in place on row 6.
void showProgress(int kind, std::int32_t position) {
    console::locate(PROGRESS_ROW, 1);
    console::print(plainNumber(kind));
    while (console::cursorColumn() < PROGRESS_POSITION_COLUMN) console::print(" ");
    console::print(plainNumber(position));
}

bool isRecord(std::int32_t position) {
    return readByte(position) == static_cast<unsigned char>(OBJECT_MARK);
}

}  // namespace

int firstIndex(int kind) {
    if (kind < 1) kind = 1;
    if (kind > KIND_COUNT + 1) kind = KIND_COUNT + 1;
    int index = 1;
    for (int k = 1; k < kind; ++k) index += objectTable.kindCount[k];
    return index;
}

void buildObjectTable() {
    objectTable.objectCount = 0;
    for (int k = 1; k <= KIND_COUNT; ++k) {
        objectTable.kindCount[k] = 0;
        std::int32_t p = sectionStart(k);
        if (!isRecord(p)) continue;
        registerObject(k, p);
        p = nextRecord(p);
        // A record length of 0, or one leading back to an earlier record, revisits
        // records; the capacity check in registerObject ends such a walk.
        while (p != 0 && isRecord(p)) {
            registerObject(k, p);
            p = nextRecord(p);
            showProgress(k, p);
        }
    }
    console::locate(PROGRESS_ROW, 1);
}

void registerObject(int kind, std::int32_t position) {
    if (kind < 1 || kind > KIND_COUNT) return;
    // The count is checked before it is raised, so the table never claims an entry
    // beyond its capacity, even for an instant.
    if (objectTable.objectCount >= MAX_ITEMS) {
        const std::string message =
            "Implementation restriction: max" + plainNumber(MAX_ITEMS) + "items";
        console::printLine(message);
        // The screen goes when the terminal is restored; the message stays on stderr.
        console::fatalError(message);
    }
    const int n = ++objectTable.objectCount;
    ++objectTable.kindCount[kind];
    ObjectEntry& entry = objectTable.objects[n];
    entry.tagged = 0;
    entry.kind = static_cast<std::int16_t>(kind);
    entry.position = position;
    entry.range = readWord(position + RANGE_OFFSET);
    if (northOffset[kind] == 0) {  // a mountain has no position
        entry.north = 0;
        entry.east = 0;
        return;
    }
    if (kind == NAV_AID) {
        // Type byte and marker type byte side by side, in one read.
        const int types = readWord(position + TYPE_BYTE_OFFSET);
        const int type = types & 0xFF;
        entry.code = static_cast<std::int16_t>(type);
        entry.subcode = static_cast<std::int16_t>(types >> 8);
        if (type == MARKER_BEACON) {
            entry.north = readWordCoordinate(position + WHOLE_NORTH_OFFSET);
            entry.east = readWordCoordinate(position + WHOLE_EAST_OFFSET);
            return;
        }
    }
    entry.north = readLongCoordinate(position + northOffset[kind]);
    entry.east = readLongCoordinate(position + eastOffset[kind]);
    if (kind == RUNWAY) {
        const int angle = readWord(position + RUNWAY_ANGLE_OFFSET);
        entry.code = static_cast<std::int16_t>(angle & 0xFF);
        entry.subcode = static_cast<std::int16_t>(angle >> 8);
    } else if (kind == BUILDING) {
        entry.code = static_cast<std::int16_t>(readByte(position + BUILDING_TYPE_OFFSET));
    }
}

}  // namespace scenery
