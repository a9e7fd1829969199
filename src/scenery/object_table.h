#pragma once
// Every object of the scenery file, kind by kind in section order, and the build
// that fills it from the file's section chains.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>

#include "scenery/layout.h"

namespace scenery {

struct Scenery;

constexpr int MAX_ITEMS = 1024;

struct ObjectEntry {
    double north = 0;  // grid units
    double east = 0;
    std::int32_t range = 0;
    std::int16_t code = 0;     // nav aid: type byte; runway: angle low byte; building: type
    std::int16_t subcode = 0;  // nav aid: marker type; runway: angle high byte
    std::int16_t kind = 0;
    bool tagged = false;
    std::int32_t position = 0;  // file position of the record's marker byte
};

// Where an object stands in the table: its kind, its number within the kind (as
// the "num" column shows it) and its table index.
struct ObjectAt {
    int kind = 0;
    int number = 0;
    int index = 0;
};

struct ObjectTable {
    // Entries 1..objectCount; entry 0 is never used.
    std::array<ObjectEntry, MAX_ITEMS + 1> objects{};
    int objectCount = 0;
    std::array<int, 10> kindCount{};  // entries 1..9

    // Entry i of the table (1..objectCount) and the count of kind k (1..9).
    ObjectEntry& entry(int index) { return objects[static_cast<std::size_t>(index)]; }
    const ObjectEntry& entry(int index) const { return objects[static_cast<std::size_t>(index)]; }
    int countOf(int kind) const { return kindCount[static_cast<std::size_t>(kind)]; }
    int& countOf(int kind) { return kindCount[static_cast<std::size_t>(kind)]; }

    // Table index of the first object of kind k: 1 + kindCount[1] + ... + kindCount[k-1].
    int firstIndex(int kind) const;
    // The object's number within its kind (1 for the first object of every kind).
    int numberInKind(int index) const;
    // Table index of object n of kind k (its number as the "num" column shows it).
    int indexOf(int kind, int number) const { return firstIndex(kind) + number - 1; }

    // Every object of kind k in chain order: visit(ObjectAt, entry). A visit that
    // returns a bool stops the walk with false; the result is false when it stopped.
    template <typename Visit>
    bool forEachObject(int kind, Visit&& visit) const {
        for (int n = 1; n <= countOf(kind); ++n) {
            const ObjectAt at{kind, n, indexOf(kind, n)};
            if constexpr (std::is_same_v<
                              std::invoke_result_t<Visit&, const ObjectAt&, const ObjectEntry&>,
                              bool>) {
                if (!visit(at, entry(at.index))) return false;
            } else {
                visit(at, entry(at.index));
            }
        }
        return true;
    }
    // Every object, kind by kind in the order of the kinds.
    template <typename Visit>
    bool forEachObject(Visit&& visit) const {
        for (int kind = 1; kind <= KIND_COUNT; ++kind)
            if (!forEachObject(kind, visit)) return false;
        return true;
    }

    // The tags: every one removed, every object of kind k tagged, and how many are.
    void clearTags();
    void tagKind(int kind);
    int taggedCount() const;
};

// The message a table build that finds more than MAX_ITEMS objects ends the program with.
std::string capacityMessage();

enum class BuildResult { complete, overCapacity };

// Called during a build with the kind being walked and the position of the
// record about to be examined.
using BuildProgress = std::function<void(int kind, std::int32_t position)>;

// Rebuilds the table from the scenery file, reading the file once. More than
// MAX_ITEMS objects stop the build at the first one too many, which is not stored.
BuildResult buildObjectTable(Scenery& scenery, const BuildProgress& progress = {});
// Adds the record at position as an object of kind; false when the table is full.
bool registerObject(Scenery& scenery, int kind, std::int32_t position);

}  // namespace scenery
