#pragma once
// Every object of the scenery file, kind by kind in section order.
#include <array>
#include <cstdint>

namespace scenery {

constexpr int MAX_ITEMS = 1024;

struct ObjectEntry {
    double north = 0;       // grid units
    double east = 0;
    std::int32_t range = 0;
    std::int16_t code = 0;  // nav aid: type byte; runway: angle low byte; building: type
    std::int16_t subcode = 0;  // nav aid: marker type; runway: angle high byte
    std::int16_t kind = 0;
    std::int16_t tagged = 0;
    std::int32_t position = 0;  // file position of the record's marker byte
};

struct ObjectTable {
    // Entries 1..objectCount; entry 0 is never used.
    std::array<ObjectEntry, MAX_ITEMS + 1> objects{};
    int objectCount = 0;
    std::array<int, 10> kindCount{};  // entries 1..9
};

// The program-wide table, created once and refilled by every build.
inline ObjectTable objectTable;

// Table index of the first object of kind k: 1 + kindCount[1] + ... + kindCount[k-1].
int firstIndex(int kind);

// Rebuilds the table from the open scenery file, with the progress line on row 6.
// More than MAX_ITEMS objects print the capacity message and end the program.
void buildObjectTable();
void registerObject(int kind, std::int32_t position);

}  // namespace scenery
