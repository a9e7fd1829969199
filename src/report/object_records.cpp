/*
 * Turns one table entry into an ordered list of key, value and text-flag triples, and escapes
 * single values for CSV or JSON. Each coordinate goes in twice: as laid out for the object line
 * but trimmed, and with full precision as a number.
 */
#include "report/object_records.h"

#include <cstdio>

#include "platform/charset.h"
#include "report/formatted_number.h"
#include "scenery/describe.h"
#include "scenery/layout.h"
#include "scenery/number_text.h"

namespace report {

std::string fullDouble(double value) {
    char text[40];
    // 17 significant digits identify any finite double, so 0.1 gives 0.10000000000000001; the
    // longest result, such as -1.7976931348623157e+308, has 24 characters.
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

std::string recordDescription(const scenery::ObjectEntry& object) {
    std::string description = scenery::describeObject(object.kind, object.code, object.subcode);
    // Exactly five blanks go; a sixth would stay, and a description with fewer is left whole.
    if (description.starts_with("     ")) description.erase(0, 5);
    return platform::pcToUtf8(description);
}

std::vector<RecordField> objectRecord(const scenery::ObjectTable& table, int index, int number) {
    const scenery::ObjectEntry& o = table.entry(index);
    return {
        {"kind", std::to_string(o.kind), false},
        {"kind_name", std::string(scenery::kindName[static_cast<std::size_t>(o.kind)]), true},
        {"number", std::to_string(number), false},
        {"north_text", trimmed(coordinateText(o.north)), true},
        {"east_text", trimmed(coordinateText(o.east)), true},
        {"north", fullDouble(o.north), false},
        {"east", fullDouble(o.east), false},
        {"range", std::to_string(o.range), false},
        {"code", std::to_string(o.code), false},
        {"subcode", std::to_string(o.subcode), false},
        {"description", recordDescription(o), true},
        {"position", std::to_string(o.position), false},
        {"position_hex", scenery::hexPosition(o.position), true},
    };
}

std::string csvField(const std::string& value) {
    // Blanks at either end also force quotes, since a reader may strip them; an empty value stays
    // unquoted.
    if (value.find_first_of(",\"\r\n") == std::string::npos && value == trimmed(value))
        return value;
    std::string quoted = "\"";
    for (char c : value) {
        // A quote inside is doubled: a"b becomes "a""b".
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

std::string jsonString(const std::string& value) {
    std::string quoted = "\"";
    for (char c : value) {
        // Where char is signed, UTF-8 bytes from 0x80 up would be negative and wrongly pass the
        // control character test below.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (byte < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", byte);
            quoted += escape;
        } else {
            quoted += c;
        }
    }
    return quoted + '"';
}

}  // namespace report
