#pragma once
// The objects a subcommand's move is made on, as the command line names them.
#include <string>
#include <vector>

#include "scenery/object_table.h"
#include "tagging/rectangle.h"

namespace session {

struct ObjectChoice {
    int kind = 0;
    int number = 0;    // number within its kind
    std::string text;  // as given, for messages
};

struct Selection {
    std::vector<ObjectChoice> objects;
    std::vector<int> kinds;
    std::vector<tagging::Rectangle> rectangles;
    bool all = false;

    bool empty() const { return objects.empty() && kinds.empty() && rectangles.empty() && !all; }
};

// Tags the selected objects and only those, as the tag browser and the rectangle
// tagging would. An object number beyond its kind's count is a UsageError.
void tagSelection(scenery::ObjectTable& table, const Selection& selection);

}  // namespace session
