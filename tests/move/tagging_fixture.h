#pragma once
// Shared pieces of the tagging tests: the program-wide state of a program start,
// a table filled by hand, the dialog's fields as the screen shows them, and
// running a stretch of the program until it returns or its script runs out.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/keys.h"
#include "move/move_state.h"
#include "platform/text_file.h"
#include "scenery/scenery.h"
#include "support/fixtures.h"
#include "support/scripted.h"

namespace move_testing {

struct Object {
    int kind = 2;
    double north = 0;
    double east = 0;
    int code = 0;
    int subcode = 0;
    std::int32_t range = 0;
    int tagged = 0;
};

// Fills the table with the objects, which must come in kind order as a build
// stores them.
void setTable(scenery::ObjectTable& table, const std::vector<Object>& objects);
// n objects of kind 2, object i at north 1000 + i, east 2000 + i.
void setPolygons(scenery::ObjectTable& table, int n);
// Table index i tagged?
bool tagged(const scenery::ObjectTable& table, int index);
std::vector<int> taggedIndices(const scenery::ObjectTable& table);
void tagOnly(scenery::ObjectTable& table, const std::vector<int>& indices);

// The 80 characters of a row that shows text from column 1.
std::string padded(const std::string& text);
// True when every cell of the row from first to last is black on white.
bool highlighted(const console::Screen& screen, int row, int first, int last);

// The six fields of the move dialog: place and width.
struct FieldPlace {
    int row;
    int column;
    int width;
};
FieldPlace fieldPlace(int field);
// The field drawn highlighted, 0 when none is, -1 when more than one is.
int highlightedField(const console::Screen& screen);

// Runs body. Returns true when it returned, false when the script ran out while
// it waited for a key (the normal way to stop the move dialog in a test).
bool returns(const std::function<void()>& body);

// Keys that step the browser or a corner pick from one object to another.
std::vector<std::string> steps(int from, int to);

// Everything a test reads on the screen: characters and colours of every cell.
std::vector<std::string> screenCells(const console::Screen& screen);

// A fresh folder as the current directory, a fresh scripted console, and the
// tagging state of a program start (corrections 0, empty table, no files open).
class TaggingTest : public ::testing::Test {
  protected:
    TaggingTest();

    void setTable(const std::vector<Object>& objects) { move_testing::setTable(table(), objects); }
    void setPolygons(int n) { move_testing::setPolygons(table(), n); }
    bool tagged(int index) const { return move_testing::tagged(scenery.table, index); }
    std::vector<int> taggedIndices() const { return move_testing::taggedIndices(scenery.table); }
    void tagOnly(const std::vector<int>& indices) { move_testing::tagOnly(table(), indices); }
    scenery::ObjectTable& table() { return scenery.table; }
    std::string row(int r) const { return screen.rowText(r); }
    // A new start: a fresh scripted console and a blank screen.
    testing_support::ScriptedBackend& restart() {
        console = testing_support::ScriptedBackend{};
        screen.reset();
        return console;
    }
    bool highlighted(int r, int first, int last) const {
        return move_testing::highlighted(screen, r, first, last);
    }
    int highlightedField() const { return move_testing::highlightedField(screen); }
    std::vector<std::string> screenCells() const { return move_testing::screenCells(screen); }

    testing_support::TempDir dir;
    testing_support::ScriptedBackend console;
    console::Screen screen;
    const console::Console ui{screen, console};
    scenery::Scenery scenery;
    move::MoveState move;
    platform::TextFile reportFile;
};

}  // namespace move_testing
