// scenshift diff NAME: what changed from NAME.BAK (or another file) to NAME.SC1,
// object by object, as text, CSV or JSON. Both files are opened for reading only;
// nothing is written and no lock is taken. The exit status is that of diff(1) and
// cmp(1): 0 the files are the same, 1 they differ, 2 trouble.
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "cli/subcommand_runs.h"
#include "cli/usage_error.h"
#include "platform/binary_file.h"
#include "platform/charset.h"
#include "platform/program_end.h"
#include "report/object_line.h"
#include "report/object_records.h"
#include "scenery/layout.h"
#include "scenery/scenery_diff.h"

namespace cli {

namespace {

using scenery::SceneryDiff;
using scenery::SceneryImage;
using What = scenery::StructureChange::What;

// More than any scenery file holds (its section starts are 16-bit positions); a
// larger file is not read whole.
constexpr std::size_t LARGEST_FILE = std::size_t{1} << 20;
// Text output lists this many other bytes, then their count.
constexpr std::size_t OTHER_BYTES_SHOWN = 20;

// Throwing spares the callers an error path: whatever calls this goes no further. The status is
// the one for trouble because 1 would tell a script that the files were compared and differ.
[[noreturn]] void trouble(const std::string& message) {
    throw platform::ProgramEnd{DIFF_TROUBLE_STATUS, message, 0};
}

// The bytes of the file, opened for reading only, and its header and table.
void readScenery(const std::string& name, SceneryImage& image) {
    // A normal return means that the file was opened, read to its end and fits the tables, as each
    // failure tested here leaves through trouble(). Of the results of readImage only overCapacity
    // ends the run; with another result the image goes on to the comparison.
    platform::BinaryFile file;
    std::string error;
    if (!file.openReadOnly(name, error)) trouble(error);
    std::vector<std::uint8_t> bytes;
    bool whole = false;
    if (!file.readFront(bytes, LARGEST_FILE, whole, error)) trouble(error);
    // At most LARGEST_FILE bytes are read, so a longer file leaves only its front in bytes.
    // Comparing that front could call two files the same that differ further on, hence the
    // refusal.
    if (!whole)
        trouble("Cannot compare " + name + ": larger than a scenery file can be (" +
                std::to_string(LARGEST_FILE) + " bytes)");
    file.close();
    // The buffer is given up here with std::move, so bytes must not be used after this call.
    if (scenery::readImage(std::move(bytes), image) == scenery::BuildResult::overCapacity)
        trouble("Cannot compare " + name + ": " + scenery::capacityMessage());
}

// The kind is used directly as an index into kindName with no range check, so the caller must pass
// a kind that has a name there.
std::string kindLabel(int kind) {
    return "kind " + std::to_string(kind) + " (" +
           std::string(scenery::kindName[static_cast<std::size_t>(kind)]) + ")";
}

// At least four upper-case hexadecimal digits.
std::string hexOffset(std::int64_t offset) {
    // The 04 is a least width and cuts nothing off: offset 300 gives 012C and 70000 gives 11170.
    // The buffer has room for the 16 digits of a full 64-bit value.
    char text[24];
    std::snprintf(text, sizeof text, "%04" PRIX64, static_cast<std::uint64_t>(offset));
    return text;
}

std::string hexValue(int value) {
    // The mask keeps the low eight bits, so the text has exactly two digits and fits the buffer:
    // 10 gives 0A.
    char text[8];
    std::snprintf(text, sizeof text, "%02X", static_cast<unsigned>(value & 0xFF));
    return text;
}

// A shift with its sign and four decimals, rounded half-up: a shift is a whole
// number of 1/65536 units, so the decimals are worked out exactly.
std::string shiftText(double shift) {
    // The sign is taken from the steps and the digits from their size, because -0.5 has the whole
    // part 0 and would lose its minus otherwise. With 65536 steps to the unit, -0.5 is -32768
    // steps, then 5000 ten-thousandths, printed as -0.5000.
    const std::int64_t steps = std::llround(shift * scenery::FIXED_ONE);
    const std::int64_t size = steps < 0 ? -steps : steps;
    // Adding half a unit before the division rounds instead of truncating. Four steps give (40000
    // + 32768) / 65536 = 1, shown as +0.0001; a single step gives 42768 / 65536 = 0, shown as
    // +0.0000 although the object did move.
    const std::int64_t tenThousandths =
        (size * 10000 + scenery::FIXED_ONE / 2) / scenery::FIXED_ONE;
    char text[32];
    std::snprintf(text, sizeof text, "%c%" PRId64 ".%04" PRId64, steps < 0 ? '-' : '+',
                  tenThousandths / 10000, tenThousandths % 10000);
    return text;
}

// Right-aligned in the width of a north or east field of the object line.
std::string inField(const std::string& text) {
    // Text of ten characters or more is returned whole, so a long number pushes the column out but
    // loses no digit. +12.5000 has eight characters and gets two spaces in front.
    constexpr std::size_t WIDTH = 10;
    return text.size() >= WIDTH ? text : std::string(WIDTH - text.size(), ' ') + text;
}

// The report builds its line in the PC character set; the conversion to UTF-8 is made here, once,
// for every object line of the text output.
std::string objectLineText(const scenery::ObjectTable& table, int index, int number) {
    return platform::pcToUtf8(report::objectLine(table, index, number));
}

// The structure list mixes changed numbers with removed and added objects, so it is walked three
// times: once for the numbers, then once each for the removed and the added. A new value of What
// that is given no branch here would be left out of the text without notice.
void printStructure(const SceneryImage& before, const SceneryImage& after, const SceneryDiff& diff,
                    const std::string& beforeName, const std::string& afterName,
                    std::ostream& out) {
    const auto beforeAndAfter = [](const scenery::StructureChange& s) {
        return std::to_string(s.before) + " before, " + std::to_string(s.after) + " after\n";
    };
    for (const scenery::StructureChange& s : diff.structure) {
        if (s.what == What::fileLength) out << "file length: " << beforeAndAfter(s);
        if (s.what == What::sectionStart)
            out << "section start of " << kindLabel(s.kind) << ": " << beforeAndAfter(s);
        if (s.what == What::objectCount) out << "objects: " << beforeAndAfter(s);
        if (s.what == What::kindCount)
            out << "objects of " << kindLabel(s.kind) << ": " << beforeAndAfter(s);
    }
    // Removed objects come before added ones whatever their order in the list, each group under
    // its own heading.
    for (const What what : {What::removed, What::added}) {
        const bool removed = what == What::removed;
        bool first = true;
        for (const scenery::StructureChange& s : diff.structure) {
            if (s.what != what) continue;
            // The heading waits for the first object of the group, so a group without objects
            // prints nothing at all.
            if (first)
                out << (removed ? "removed, only in " + beforeName : "added, only in " + afterName)
                    << ":\n"
                    << report::LIST_HEADER << '\n';
            first = false;
            // The index of a removed object belongs to the table before and that of an added one
            // to the table after; looked up in the other table it would name a different object or
            // none.
            out << objectLineText(removed ? before.table : after.table, s.index, s.number) << '\n';
        }
    }
}

void printText(const SceneryImage& before, const SceneryImage& after, const SceneryDiff& diff,
               const std::string& beforeName, const std::string& afterName, std::ostream& out) {
    // Sections without entries are left out, but the two file names and the closing counts are
    // printed even when nothing differs.
    out << "before: " << beforeName << "\nafter:  " << afterName << '\n';
    printStructure(before, after, diff, beforeName, afterName, out);
    if (!diff.moved.empty()) out << "moved:\n" << report::LIST_HEADER << '\n';
    for (const scenery::ObjectChange& o : diff.moved) {
        // A moved object carries one index for each table, and each is used only with its own
        // table.
        const scenery::ObjectEntry& a = after.table.entry(o.afterIndex);
        // The after and shift lines keep the object line's north and east columns.
        out << objectLineText(before.table, o.beforeIndex, o.number) << '\n'
            << "  after " << report::coordinateText(a.north) << ' '
            << report::coordinateText(a.east) << '\n'
            << "  shift " << inField(shiftText(o.northShift)) << ' '
            << inField(shiftText(o.eastShift)) << '\n';
    }
    if (!diff.otherBytes.empty()) out << "other bytes:\n";
    // With 25 other bytes the first 20 are listed, then "and 5 more"; the closing line still
    // counts all 25.
    for (std::size_t b = 0; b < diff.otherBytes.size() && b < OTHER_BYTES_SHOWN; ++b) {
        const scenery::ByteChange& c = diff.otherBytes[b];
        out << "offset " << hexOffset(c.offset) << ": " << hexValue(c.before) << " before, "
            << hexValue(c.after) << " after\n";
    }
    if (diff.otherBytes.size() > OTHER_BYTES_SHOWN)
        out << "and " << diff.otherBytes.size() - OTHER_BYTES_SHOWN << " more\n";
    out << diff.moved.size() << " objects moved, " << diff.otherBytes.size()
        << " other bytes differ\n";
}

// The columns of a moved object in CSV and JSON; coordinates and shifts as full
// numbers, as the listing gives them.
std::vector<report::RecordField> movedRecord(const SceneryImage& before, const SceneryImage& after,
                                             const scenery::ObjectChange& o) {
    const scenery::ObjectEntry& b = before.table.entry(o.beforeIndex);
    const scenery::ObjectEntry& a = after.table.entry(o.afterIndex);
    // The order here is the column order of the CSV and the key order of the JSON. The last member
    // of each field says whether the value is text: JSON quotes the description and writes the
    // numbers bare.
    return {
        {"kind", std::to_string(o.kind), false},
        {"number", std::to_string(o.number), false},
        {"description", report::recordDescription(b), true},
        {"north_before", report::fullDouble(b.north), false},
        {"east_before", report::fullDouble(b.east), false},
        {"north_after", report::fullDouble(a.north), false},
        {"east_after", report::fullDouble(a.east), false},
        {"north_shift", report::fullDouble(o.northShift), false},
        {"east_shift", report::fullDouble(o.eastShift), false},
    };
}

// CSV has rows for moved objects only. Structure changes and other bytes do not appear in it, so
// the exit status, not the number of rows, tells whether the files are the same.
void printCsv(const SceneryImage& before, const SceneryImage& after, const SceneryDiff& diff,
              std::ostream& out) {
    // The column names come from the record of an empty change, whose values are dropped. The
    // header therefore matches the rows by construction and is written even when no object moved.
    const std::vector<report::RecordField> header = movedRecord(before, after, {});
    for (std::size_t f = 0; f < header.size(); ++f) out << (f ? "," : "") << header[f].key;
    out << '\n';
    for (const scenery::ObjectChange& o : diff.moved) {
        const std::vector<report::RecordField> record = movedRecord(before, after, o);
        for (std::size_t f = 0; f < record.size(); ++f)
            out << (f ? "," : "") << report::csvField(record[f].value);
        out << '\n';
    }
}

// A value not marked as text goes out as it stands, so it must already be a valid JSON number; an
// unmarked word would make the whole output unreadable to a parser.
std::string jsonObject(const std::vector<report::RecordField>& record) {
    std::string text = "{";
    for (std::size_t f = 0; f < record.size(); ++f)
        text += (f ? ", " : "") + report::jsonString(record[f].key) + ": " +
                (record[f].text ? report::jsonString(record[f].value) : record[f].value);
    return text + "}";
}

// There are two shapes: an object record for removed and added, and a before and after pair for
// the rest.
std::vector<report::RecordField> structureRecord(const SceneryImage& before,
                                                 const SceneryImage& after,
                                                 const scenery::StructureChange& s) {
    if (s.what == What::removed || s.what == What::added) {
        const bool removed = s.what == What::removed;
        const scenery::ObjectEntry& o = (removed ? before : after).table.entry(s.index);
        return {{"what", removed ? "removed" : "added", true},
                {"kind", std::to_string(s.kind), false},
                {"number", std::to_string(s.number), false},
                {"description", report::recordDescription(o), true},
                {"north", report::fullDouble(o.north), false},
                {"east", report::fullDouble(o.east), false}};
    }
    // The kind is given only where the change concerns one, so a grown kind reads {"what": "kind
    // count", "kind": 9, "before": 4, "after": 5}. A What value without a line here would produce
    // a record lacking "what".
    std::vector<report::RecordField> record;
    if (s.what == What::fileLength) record.push_back({"what", "file length", true});
    if (s.what == What::sectionStart) record.push_back({"what", "section start", true});
    if (s.what == What::objectCount) record.push_back({"what", "object count", true});
    if (s.what == What::kindCount) record.push_back({"what", "kind count", true});
    if (s.what == What::sectionStart || s.what == What::kindCount)
        record.push_back({"kind", std::to_string(s.kind), false});
    record.push_back({"before", std::to_string(s.before), false});
    record.push_back({"after", std::to_string(s.after), false});
    return record;
}

// Record is a callable that turns an item into its fields. JSON allows no comma after the final
// member, so exactly the list printed last must pass last as true. An empty list closes on the
// same line as [].
template <typename Item, typename Record>
void printJsonList(const char* key, const std::vector<Item>& items, const Record& record, bool last,
                   std::ostream& out) {
    out << "  " << report::jsonString(key) << ": [";
    for (std::size_t i = 0; i < items.size(); ++i)
        out << (i ? ",\n    " : "\n    ") << jsonObject(record(items[i]));
    out << (items.empty() ? "]" : "\n  ]") << (last ? "\n" : ",\n");
}

void printJson(const SceneryImage& before, const SceneryImage& after, const SceneryDiff& diff,
               const std::string& beforeName, const std::string& afterName, std::ostream& out) {
    out << "{\n  \"before\": " << report::jsonString(beforeName)
        << ",\n  \"after\": " << report::jsonString(afterName) << ",\n";
    printJsonList(
        "objects", diff.moved,
        [&](const scenery::ObjectChange& o) { return movedRecord(before, after, o); }, false, out);
    printJsonList(
        "other_bytes", diff.otherBytes,
        [](const scenery::ByteChange& c) {
            // These bytes are decimal and unmasked, unlike the two hexadecimal digits of the text
            // output, because JSON has no hexadecimal numbers.
            return std::vector<report::RecordField>{{"offset", std::to_string(c.offset), false},
                                                    {"before", std::to_string(c.before), false},
                                                    {"after", std::to_string(c.after), false}};
        },
        false, out);
    printJsonList(
        "structure", diff.structure,
        [&](const scenery::StructureChange& s) { return structureRecord(before, after, s); }, true,
        out);
    out << "}\n";
}

}  // namespace

// The result is 0 or 1 by the comparison, or the trouble status when the output fails; a file that
// cannot be read leaves by the exception of trouble() instead. Only NAME is put in capitals, so
// abc means ABC.SC1, while a name given with --against is used as typed.
int runDiff(session::Session& session, const Arguments& a, std::ostream& out) {
    session::closeFiles(session);
    session.baseName = session::toCapitals(a.name);
    const std::string afterName = session::sessionFileName(session.baseName, ".SC1");
    const std::string beforeName =
        a.against ? *a.against : session::sessionFileName(session.baseName, ".BAK");
    // The tables are large: they live on the heap, not on the stack.
    const auto before = std::make_unique<SceneryImage>();
    const auto after = std::make_unique<SceneryImage>();
    // Both files are read before anything is printed, so a failure here leaves no partial output.
    // If both are missing, the message is about the earlier one.
    readScenery(beforeName, *before);
    readScenery(afterName, *after);
    const SceneryDiff diff = scenery::compareImages(*before, *after);

    // Any format other than csv and json is printed as text.
    if (a.format == "csv")
        printCsv(*before, *after, diff, out);
    else if (a.format == "json")
        printJson(*before, *after, diff, beforeName, afterName, out);
    else
        printText(*before, *after, diff, beforeName, afterName, out);
    // Output that did not reach standard output is trouble; the program entry
    // says so on standard error.
    out.flush();
    // A failed write outranks the result of the comparison: a script must not take a cut-off list
    // for a complete one.
    if (!out) return DIFF_TROUBLE_STATUS;
    return diff.differs ? 1 : 0;
}

}  // namespace cli
