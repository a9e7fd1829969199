#pragma once
// An object of the table as a record of named fields, for the CSV and JSON output
// of the listing, and the text helpers of the subcommands' output.
#include <string>
#include <vector>

#include "report/formatted_number.h"
#include "scenery/object_table.h"

namespace report {

struct RecordField {
    const char* key;
    std::string value;  // UTF-8
    bool text;          // a string in JSON
};

// The fields of table index i, number n within its kind. Index 0 gives the field
// names with empty values (for a CSV header without objects).
std::vector<RecordField> objectRecord(const scenery::ObjectTable& table, int index, int number);

// The object's description as the records give it: UTF-8, without the five
// blanks that open it in the object line.
std::string recordDescription(const scenery::ObjectEntry& object);
// A double with every digit needed to read it back exactly.
std::string fullDouble(double value);

std::string csvField(const std::string& value);
std::string jsonString(const std::string& value);

}  // namespace report
