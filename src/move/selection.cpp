/*
 * Turns "K:N" text into an object choice and sets the tags of an object table from a selection.
 * Parsing checks only the form and fixed upper limits; whether the object exists is found out in
 * tagSelection, which clears the old tags and then adds objects, kinds, rectangles and the all
 * flag as a union.
 */
#include "move/selection.h"

#include "scenery/layout.h"

namespace move {

namespace {

std::string objectCountText(int count) {
    if (count == 0) return "no objects";
    if (count == 1) return "1 object";
    return std::to_string(count) + " objects";
}

std::optional<long> wholeNumber(std::string_view text, long max) {
    if (text.empty()) return std::nullopt;
    long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        // Checking after every digit stops a long number before value can overflow: with max 9,
        // "12" is refused at its second digit.
        if (value > max) return std::nullopt;
    }
    return value;
}

}  // namespace

std::optional<ObjectChoice> objectChoice(const std::string& text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos) return std::nullopt;
    const auto kind = wholeNumber(std::string_view(text).substr(0, colon), scenery::KIND_COUNT);
    const auto number = wholeNumber(std::string_view(text).substr(colon + 1), scenery::MAX_ITEMS);
    // wholeNumber lets 0 through, so "0:5" is refused here.
    if (!kind || *kind < 1 || !number || *number < 1) return std::nullopt;
    return ObjectChoice{static_cast<int>(*kind), static_cast<int>(*number), text};
}

std::string tagSelection(scenery::ObjectTable& table, const Selection& selection) {
    table.clearTags();
    for (const ObjectChoice& choice : selection.objects) {
        const int count = table.countOf(choice.kind);
        // Numbers start at 1, so a number equal to count is still valid. On this return the
        // choices before this one stay tagged.
        if (choice.number > count)
            return "--object " + choice.text + ": kind " + std::to_string(choice.kind) + " (" +
                   std::string(scenery::kindName[static_cast<std::size_t>(choice.kind)]) +
                   ") has " + objectCountText(count) + " in this file";
        table.entry(table.indexOf(choice.kind, choice.number)).tagged = true;
    }
    for (int kind : selection.kinds) table.tagKind(kind);
    for (const Rectangle& rectangle : selection.rectangles) tagInRectangle(table, rectangle);
    if (selection.all)
        for (int i = 1; i <= table.objectCount; ++i) table.entry(i).tagged = true;
    return "";
}

}  // namespace move
