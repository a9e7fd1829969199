// scenshift list NAME: the object table on standard output, as the listing shows
// it (text) or as records (CSV, JSON). The file is only read.
#include <ostream>
#include <string_view>

#include "cli/subcommand_runs.h"
#include "platform/charset.h"
#include "report/object_line.h"
#include "report/object_records.h"
#include "scenery/layout.h"

namespace cli {

namespace {

// The objects listed: those of one kind, or of every kind for kind 0.
template <typename Visit>
void forEachListed(const scenery::ObjectTable& table, int kind, Visit visit) {
    if (kind != 0)
        table.forEachObject(kind, visit);
    else
        table.forEachObject(visit);
}

// As the screen listing shows it: for each kind its title, the column header and
// the object lines.
void listText(std::ostream& out, const scenery::ObjectTable& table, int kind) {
    const int firstKind = kind != 0 ? kind : 1;
    const int lastKind = kind != 0 ? kind : scenery::KIND_COUNT;
    for (int k = firstKind; k <= lastKind; ++k) {
        out << platform::pcToUtf8(report::kindTitleText(table, k)) << '\n'
            << report::LIST_HEADER << '\n';
        table.forEachObject(k, [&](const scenery::ObjectAt& at, const scenery::ObjectEntry&) {
            out << platform::pcToUtf8(report::objectLine(table, at.index, at.number)) << '\n';
        });
    }
}

// A line of the field names, then a line per object; a table without objects
// still gets its line of names.
void listCsv(std::ostream& out, const scenery::ObjectTable& table, int kind) {
    const std::vector<report::RecordField> names = report::objectRecord(table, 0, 0);
    for (std::size_t f = 0; f < names.size(); ++f) out << (f ? "," : "") << names[f].key;
    out << '\n';
    forEachListed(table, kind, [&](const scenery::ObjectAt& at, const scenery::ObjectEntry&) {
        const std::vector<report::RecordField> record =
            report::objectRecord(table, at.index, at.number);
        for (std::size_t f = 0; f < record.size(); ++f)
            out << (f ? "," : "") << report::csvField(record[f].value);
        out << '\n';
    });
}

// An array of one object per line.
void listJson(std::ostream& out, const scenery::ObjectTable& table, int kind) {
    bool first = true;
    out << "[";
    forEachListed(table, kind, [&](const scenery::ObjectAt& at, const scenery::ObjectEntry&) {
        const std::vector<report::RecordField> record =
            report::objectRecord(table, at.index, at.number);
        out << (first ? "\n  {" : ",\n  {");
        for (std::size_t f = 0; f < record.size(); ++f) {
            out << (f ? ", " : "") << report::jsonString(record[f].key) << ": "
                << (record[f].text ? report::jsonString(record[f].value) : record[f].value);
        }
        out << "}";
        first = false;
    });
    out << (first ? "]\n" : "\n]\n");
}

struct ListFormat {
    std::string_view name;
    void (*write)(std::ostream& out, const scenery::ObjectTable& table, int kind);
};
constexpr ListFormat LIST_FORMATS[] = {{"text", listText}, {"csv", listCsv}, {"json", listJson}};

}  // namespace

int runList(session::Session& session, const Arguments& a, std::ostream& out) {
    session::openScenery(session, a.name, session::Access::read);
    for (const ListFormat& format : LIST_FORMATS)
        if (format.name == a.format) format.write(out, session.scenery.table, a.listKind);
    session::closeFiles(session);
    return 0;
}

}  // namespace cli
