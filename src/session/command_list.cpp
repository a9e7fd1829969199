// scenshift list NAME: the object table on standard output, as the listing shows
// it (text) or as records (CSV, JSON). The file is only read.
#include <ostream>

#include "console/charset.h"
#include "report/object_line.h"
#include "scenery/layout.h"
#include "session/object_records.h"
#include "session/subcommand_runs.h"

namespace session {

// Writes the scenery file's object table to out in one of three formats. The file is opened for
// reading, kinds are walked in ascending order, and object n of a kind sits at table index first +
// n - 1. Text output prints a title and header for every kind it visits, even an empty one, while
// CSV and JSON share one loop over the fields of objectRecord. The session's files are closed
// before the status 0 is returned.
int runList(Session& session, const Arguments& a, std::ostream& out) {
    openScenery(session, a.name, Access::read);
    const scenery::ObjectTable& table = session.scenery.table;
    // A listKind of 0 means all kinds, so the range becomes 1 to KIND_COUNT; a given kind 4 makes
    // both ends 4.
    const int firstKind = a.listKind ? a.listKind : 1;
    const int lastKind = a.listKind ? a.listKind : scenery::KIND_COUNT;
    bool firstRecord = true;
    if (a.format == "json") out << "[";
    for (int kind = firstKind; kind <= lastKind; ++kind) {
        const int first = table.firstIndex(kind);
        const int count = table.kindCount[static_cast<std::size_t>(kind)];
        if (a.format == "text") {
            out << console::pcToUtf8(report::kindTitleText(table, kind)) << '\n'
                << report::LIST_HEADER << '\n';
            for (int n = 1; n <= count; ++n)
                out << console::pcToUtf8(report::objectLine(table, first + n - 1, n)) << '\n';
            continue;
        }
        for (int n = 1; n <= count; ++n) {
            const std::vector<RecordField> record = objectRecord(table, first + n - 1, n);
            if (a.format == "csv") {
                if (firstRecord) {
                    for (std::size_t f = 0; f < record.size(); ++f)
                        out << (f ? "," : "") << record[f].key;
                    out << '\n';
                }
                for (std::size_t f = 0; f < record.size(); ++f)
                    out << (f ? "," : "") << csvField(record[f].value);
                out << '\n';
            } else {
                // The separator goes before a record, so no comma trails the last one.
                out << (firstRecord ? "\n  {" : ",\n  {");
                for (std::size_t f = 0; f < record.size(); ++f) {
                    out << (f ? ", " : "") << jsonString(record[f].key) << ": "
                        << (record[f].text ? jsonString(record[f].value) : record[f].value);
                }
                out << "}";
            }
            firstRecord = false;
        }
    }
    // Without records the bracket closes directly, giving [] on one line.
    if (a.format == "json") out << (firstRecord ? "]\n" : "\n]\n");
    // A table without objects still gets its header line.
    if (a.format == "csv" && firstRecord) {
        // Entry 0 serves for its keys alone; the values are dropped.
        const std::vector<RecordField> record = objectRecord(table, 0, 0);
        for (std::size_t f = 0; f < record.size(); ++f) out << (f ? "," : "") << record[f].key;
        out << '\n';
    }
    closeFiles(session);
    return 0;
}

}  // namespace session
