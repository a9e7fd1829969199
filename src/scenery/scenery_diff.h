#pragma once
// Two states of a scenery file compared object by object: the objects whose place
// differs and by how much, the bytes that differ outside the coordinate fields a
// move rewrites, and what differs in the file's structure (its length, the section
// starts, the object counts, objects only one of the two holds). Everything works
// on bytes held in memory; nothing here touches a file.
#include <array>
#include <cstdint>
#include <vector>

#include "scenery/object_table.h"

namespace scenery {

// A scenery file's bytes with its header and object table read from them.
struct SceneryImage {
    std::vector<std::uint8_t> bytes;
    // Entries 1..9 the section starts, entry 10 the file length word.
    std::array<std::int32_t, 11> SectionTable{};
    ObjectTable table;
};

// Reads the header and builds the object table from bytes, as the program does
// from a file; overCapacity when the bytes hold more than MAX_ITEMS objects.
BuildResult readImage(std::vector<std::uint8_t> bytes, SceneryImage& image);

// An object, matched by kind and number, whose north or east differs.
struct ObjectChange {
    int kind = 0;
    int number = 0;       // in its kind, as the listing numbers it
    int beforeIndex = 0;  // the object's entry in each table
    int afterIndex = 0;
    // after - before in grid units, the short way round the 65536 wrap: a whole
    // number of 1/65536 units from -32768 up to but not including 32768.
    double northShift = 0;
    double eastShift = 0;
};

struct ByteChange {
    std::int64_t offset = 0;
    int before = 0;
    int after = 0;
};

struct StructureChange {
    enum class What {
        fileLength,    // the number of bytes
        sectionStart,  // of kind
        objectCount,   // all kinds together
        kindCount,     // objects of kind
        removed,       // object number of kind, only before (index in the before table)
        added,         // only after (index in the after table)
    };
    What what = What::fileLength;
    int kind = 0;
    int number = 0;
    int index = 0;
    std::int64_t before = 0;
    std::int64_t after = 0;
};

struct SceneryDiff {
    std::vector<StructureChange> structure;
    std::vector<ObjectChange> moved;
    std::vector<ByteChange> otherBytes;
    // Whether any byte or the length differs, also where nothing above shows it.
    bool differs = false;
};

// Compares before with after. Objects are matched by kind and number as far as
// both tables go. A differing byte is an other byte unless it lies in a field that
// a move of that object rewrites (the fields of moveFields() for the object's
// kind) and the object is listed as moved: a field that changed while the place
// stayed cannot come from a move. Bytes are compared over the length both hold.
SceneryDiff compareImages(const SceneryImage& before, const SceneryImage& after);

// after - before in grid units, brought into -32768 .. 32768 (the short way round
// the grid's wrap) and rounded to a whole number of 1/65536 units, the step of the
// stored coordinates.
double gridShift(double before, double after);

}  // namespace scenery
