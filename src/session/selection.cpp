#include "session/selection.h"

#include "scenery/layout.h"
#include "session/usage_error.h"

namespace session {

namespace {

std::string objectCountText(int count) {
    if (count == 0) return "no objects";
    if (count == 1) return "1 object";
    return std::to_string(count) + " objects";
}

}  // namespace

void tagSelection(scenery::ObjectTable& table, const Selection& selection) {
    for (int i = 1; i <= table.objectCount; ++i)
        table.objects[static_cast<std::size_t>(i)].tagged = 0;
    for (const ObjectChoice& choice : selection.objects) {
        const int count = table.kindCount[static_cast<std::size_t>(choice.kind)];
        if (choice.number > count)
            throw UsageError{"--object " + choice.text + ": kind " + std::to_string(choice.kind) +
                             " (" +
                             std::string(scenery::kindName[static_cast<std::size_t>(choice.kind)]) +
                             ") has " + objectCountText(count) + " in this file"};
        table.objects[static_cast<std::size_t>(table.firstIndex(choice.kind) + choice.number - 1)]
            .tagged = 1;
    }
    for (int kind : selection.kinds) {
        const auto first = static_cast<std::size_t>(table.firstIndex(kind));
        const auto count =
            static_cast<std::size_t>(table.kindCount[static_cast<std::size_t>(kind)]);
        for (std::size_t n = 0; n < count; ++n) table.objects[first + n].tagged = 1;
    }
    for (const tagging::Rectangle& rectangle : selection.rectangles)
        tagging::tagInRectangle(table, rectangle);
    if (selection.all)
        for (int i = 1; i <= table.objectCount; ++i)
            table.objects[static_cast<std::size_t>(i)].tagged = 1;
}

}  // namespace session
