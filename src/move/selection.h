#pragma once
// The objects a subcommand's move is made on, as the command line names them.
#include <optional>
#include <string>
#include <vector>

#include "move/rectangle.h"
#include "scenery/object_table.h"

namespace move {

struct ObjectChoice {
    int kind = 0;
    int number = 0;    // number within its kind
    std::string text;  // as given, for messages
};

struct Selection {
    std::vector<ObjectChoice> objects;
    std::vector<int> kinds;
    std::vector<Rectangle> rectangles;
    bool all = false;

    bool empty() const { return objects.empty() && kinds.empty() && rectangles.empty() && !all; }
};

// An object named as --object and the map's / name it, "K:N": kind K (1 to 9) and
// object N of its kind (from 1); nothing when the text is not of that form.
std::optional<ObjectChoice> objectChoice(const std::string& text);

// Tags the selected objects and only those, as the tag browser and the rectangle
// tagging would. Returns what is wrong with the selection (an object number beyond
// its kind's count), empty when every object named is there.
std::string tagSelection(scenery::ObjectTable& table, const Selection& selection);

}  // namespace move
