#pragma once
// The layout of the .SC1 scenery file: the header, the record chain and the
// record fields that the program reads or that a move rewrites. Every other byte
// of the file is opaque and is never changed.
#include <array>
#include <string_view>

namespace scenery {

// Object kinds, numbered in the order of the file's sections.
constexpr int NAV_AID = 1, POLYGON = 2, RIVER = 3, ROAD = 4, LINE = 5, RUNWAY = 6, MOUNTAIN = 7,
              GATE = 8, BUILDING = 9;
constexpr int KIND_COUNT = 9;

inline constexpr std::array<std::string_view, 10> kindName = {
    "", "nav.aid", "polygon", "river", "road", "line", "runway", "mountain", "gate", "building"};

// Header: the file length word at 0 and the section start of kind k at 6 + 2k.
constexpr int FILE_LENGTH_OFFSET = 0;
constexpr int HEADER_SIZE = 26;
constexpr int sectionStartOffset(int kind) {
    return 6 + 2 * kind;
}

// Every record opens with this byte.
constexpr char OBJECT_MARK = '>';

// Common part of every record.
constexpr int RECORD_LENGTH_OFFSET = 1;  // signed 16-bit, marker to next marker
constexpr int WHOLE_NORTH_OFFSET = 3;    // signed 16-bit whole grid units
constexpr int WHOLE_EAST_OFFSET = 5;
constexpr int RANGE_OFFSET = 7;          // unsigned 16-bit
constexpr int TYPE_BYTE_OFFSET = 9;      // nav aid type
constexpr int SUBTYPE_BYTE_OFFSET = 10;  // marker beacon type

// Kind-specific fields.
constexpr int RUNWAY_SECOND_NORTH_OFFSET = 12;  // runway's second whole-unit pair
constexpr int RUNWAY_SECOND_EAST_OFFSET = 14;
constexpr int RUNWAY_ANGLE_OFFSET = 52;  // unsigned 16-bit, 65536 = full turn
constexpr int BUILDING_TYPE_OFFSET = 15;

// Nav aid type bytes.
constexpr int NDB = 5, VOR = 29, MARKER_BEACON = 37, ILS = 79;
constexpr int OUTER_MARKER = 250, MIDDLE_MARKER = 248, INNER_MARKER = 246;

// Fixed-point north and east of each kind; a north offset of 0 marks a kind
// without a position (mountain).
inline constexpr std::array<int, 10> northOffset = {0, 16, 19, 19, 19, 19, 32, 0, 19, 27};
inline constexpr std::array<int, 10> eastOffset = {0, 12, 11, 11, 11, 11, 24, 0, 11, 19};

// Whether objects of the kind have a position (a mountain has none).
constexpr bool hasPosition(int kind) {
    return kind >= 1 && kind <= KIND_COUNT && northOffset[static_cast<std::size_t>(kind)] != 0;
}

// Whether a move changes records of the kind: mountains and gates are never moved.
constexpr bool isMovable(int kind) {
    return kind >= NAV_AID && kind <= BUILDING && kind != MOUNTAIN && kind != GATE;
}

// A coordinate field that a move rewrites: where it lies in the record, its width
// (2 for a whole-unit word, 4 for a fixed-point value) and whether it takes the
// north correction or the east one.
struct MoveField {
    int offset;
    int width;
    bool north;
};
struct MoveFields {
    std::array<MoveField, 6> field{};
    int count = 0;
};

// The fields a move rewrites in a record of the kind, in the order it adds to
// them; none for the kinds that are never moved. code is the nav aid type byte: a
// marker beacon has no fixed-point pair, its position is the whole-unit pair alone.
constexpr MoveFields moveFields(int kind, int code) {
    MoveFields m;
    if (!isMovable(kind)) return m;
    m.field[static_cast<std::size_t>(m.count++)] = {WHOLE_NORTH_OFFSET, 2, true};
    m.field[static_cast<std::size_t>(m.count++)] = {WHOLE_EAST_OFFSET, 2, false};
    if (kind == RUNWAY) {
        m.field[static_cast<std::size_t>(m.count++)] = {RUNWAY_SECOND_NORTH_OFFSET, 2, true};
        m.field[static_cast<std::size_t>(m.count++)] = {RUNWAY_SECOND_EAST_OFFSET, 2, false};
    }
    if (!(kind == NAV_AID && code == MARKER_BEACON)) {
        const auto k = static_cast<std::size_t>(kind);
        m.field[static_cast<std::size_t>(m.count++)] = {eastOffset[k], 4, false};
        m.field[static_cast<std::size_t>(m.count++)] = {northOffset[k], 4, true};
    }
    return m;
}

// Grid position 16384 is stored as 0.
constexpr int GRID_ORIGIN = 16384;
constexpr int FIXED_ONE = 65536;  // one grid unit in 16.16 fixed point
constexpr int GRID_SIZE = 65536;  // grid units run from 0 up to, not including, this

}  // namespace scenery
