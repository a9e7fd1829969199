/*
 * Builds object tables by hand and reads tags, dialog fields and cell colours back, so tests can
 * set up a state and compare the outcome. Most helpers take the table or screen as an argument and
 * keep no state, and the fixture class wraps many of them around its own members. Object indices,
 * like rows, columns and dialog fields, count from 1.
 */
#include "move/tagging_fixture.h"

#include "console/screen.h"

namespace move_testing {

void setTable(scenery::ObjectTable& t, const std::vector<Object>& objects) {
    // Starting from a fresh table drops earlier objects, tags and kind counts, which the
    // increments below would otherwise add to.
    t = scenery::ObjectTable{};
    int lastKind = 0;
    for (const Object& o : objects) {
        // A failed check is only recorded; the object is still stored.
        EXPECT_GE(o.kind, lastKind) << "objects must come in kind order";
        lastKind = o.kind;
        scenery::ObjectEntry& e = t.objects[static_cast<std::size_t>(++t.objectCount)];
        e.kind = static_cast<std::int16_t>(o.kind);
        e.north = o.north;
        e.east = o.east;
        e.code = static_cast<std::int16_t>(o.code);
        e.subcode = static_cast<std::int16_t>(o.subcode);
        e.range = o.range;
        e.tagged = static_cast<std::int16_t>(o.tagged);
        // The count was already raised above, so the first object gets 26 + 24 = 50 and the second
        // 74: distinct, rising positions.
        e.position = 26 + 24 * t.objectCount;
        ++t.kindCount[static_cast<std::size_t>(o.kind)];
    }
}

void setPolygons(scenery::ObjectTable& table, int n) {
    std::vector<Object> objects;
    for (int i = 1; i <= n; ++i) objects.push_back({2, 1000.0 + i, 2000.0 + i});
    setTable(table, objects);
}

bool tagged(const scenery::ObjectTable& table, int index) {
    return table.objects[static_cast<std::size_t>(index)].tagged != 0;
}

std::vector<int> taggedIndices(const scenery::ObjectTable& table) {
    std::vector<int> result;
    for (int i = 1; i <= table.objectCount; ++i)
        if (tagged(table, i)) result.push_back(i);
    return result;
}

void tagOnly(scenery::ObjectTable& table, const std::vector<int>& indices) {
    for (int i = 1; i <= table.objectCount; ++i)
        table.objects[static_cast<std::size_t>(i)].tagged = 0;
    // Runs after the clearing loop, so listed objects end up tagged whatever their state before.
    for (int i : indices) table.objects[static_cast<std::size_t>(i)].tagged = 1;
}

std::string padded(const std::string& text) {
    std::string result = text;
    // Text longer than 80 characters is cut here, not just short text filled up.
    result.resize(80, ' ');
    return result;
}

bool highlighted(const console::Screen& screen, int row, int first, int last) {
    for (int c = first; c <= last; ++c) {
        const console::Cell& cell = screen.cellAt(row, c);
        if (cell.fg != console::BLACK || cell.bg != console::WHITE) return false;
    }
    return true;
}

FieldPlace fieldPlace(int field) {
    // Entry 0 is a filler that lets fields 1 to 6 index the array directly.
    static const FieldPlace places[] = {{0, 0, 0},   {5, 18, 11}, {6, 18, 11}, {5, 35, 13},
                                        {6, 35, 15}, {5, 55, 17}, {6, 55, 6}};
    return places[field];
}

int highlightedField(const console::Screen& screen) {
    int found = 0;
    for (int field = 1; field <= 6; ++field) {
        const FieldPlace p = fieldPlace(field);
        // The background of a field's first cell stands for the whole field.
        if (screen.cellAt(p.row, p.column).bg != console::WHITE) continue;
        if (found != 0) return -1;
        found = field;
    }
    return found;
}

bool returns(const std::function<void()>& body) {
    try {
        body();
        // Exceptions of other types pass through to the caller.
        return true;
    } catch (const testing_support::ScriptExhausted&) {
        return false;
    }
}

// From 2 to 5 gives three down keys, from 5 to 2 three up keys, and equal ends give none.
std::vector<std::string> steps(int from, int to) {
    std::vector<std::string> keys;
    for (int i = from; i < to; ++i) keys.push_back(console::KEY_DOWN);
    for (int i = from; i > to; --i) keys.push_back(console::KEY_UP);
    return keys;
}

std::vector<std::string> screenCells(const console::Screen& screen) {
    std::vector<std::string> rows;
    for (int r = 1; r <= console::SCREEN_ROWS; ++r) {
        std::string cells;
        for (int c = 1; c <= console::SCREEN_COLUMNS; ++c) {
            const console::Cell& cell = screen.cellAt(r, c);
            // Each cell adds three characters, so column c starts at offset 3 * (c - 1) in its
            // row's string.
            cells += static_cast<char>(cell.ch);
            cells += static_cast<char>('0' + cell.fg);
            cells += static_cast<char>('0' + cell.bg);
        }
        rows.push_back(cells);
    }
    return rows;
}

// A fresh scenery, move state and report file come with every test object.
TaggingTest::TaggingTest() = default;

}  // namespace move_testing
