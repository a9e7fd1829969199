/*
 * Turns a command-line selection into tags on the object table: old tags are cleared, then single
 * objects, whole kinds, rectangles and finally the whole table are applied.
 */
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
    table.clearTags();
    for (const ObjectChoice& choice : selection.objects) {
        const int count = table.countOf(choice.kind);
        // The number counts within its kind, so with 3 objects of a kind 3 passes and 4 throws; by
        // then the old tags are gone and earlier choices are tagged.
        if (choice.number > count)
            throw UsageError{"--object " + choice.text + ": kind " + std::to_string(choice.kind) +
                             " (" +
                             std::string(scenery::kindName[static_cast<std::size_t>(choice.kind)]) +
                             ") has " + objectCountText(count) + " in this file"};
        table.entry(table.indexOf(choice.kind, choice.number)).tagged = true;
    }
    for (int kind : selection.kinds) table.tagKind(kind);
    for (const tagging::Rectangle& rectangle : selection.rectangles)
        tagging::tagInRectangle(table, rectangle);
    // Table indices start at 1, so the last object is objectCount itself.
    if (selection.all)
        for (int i = 1; i <= table.objectCount; ++i) table.entry(i).tagged = true;
}

}  // namespace session
