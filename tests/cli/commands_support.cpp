/*
 * Gives a test the two routes to one result: a subcommand called in-process with its streams
 * caught as strings, and key presses queued for an interactive run. Both start from the bytes of
 * one built scenery. The process's current directory is the shared state, since file names and
 * folder snapshots are relative to it. The dialog keys are typed blind, so they must be queued in
 * the order the dialog will ask for them, before the program runs.
 */
#include "cli/commands_support.h"

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <stdexcept>

#include "cli/subcommands.h"

namespace fs = std::filesystem;

namespace cli_testing {

CommandRun runCommand(session::Session& session, const std::vector<std::string>& arguments) {
    std::ostringstream out, err;
    CommandRun run;
    run.status = cli::runSubcommand(session, arguments, out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
}

// Tests name these objects by kind and place within the kind, so 1:2 is the outer marker and 9:2
// the second building. Adding, removing or reordering entries shifts those names and the total of
// 17 that tests expect.
sc1::Builder everyKind() {
    sc1::Builder b;
    b.navAid(5, 0, 17010.5, 18000.25).range(45);      // NDB
    b.navAid(37, 250, 17020, 18010).range(3);         // outer marker: whole units only
    b.navAid(29, 0, 17100.75, 18200.5).range(12345);  // VOR, a range too wide for its field
    b.add(2).at(17030, 18030).range(1);
    b.add(2).at(17040.125, 18040).range(2);
    b.add(2).at(17300, 18300).range(3);
    b.add(3).at(17050, 18050);
    b.add(4).at(17060, 18020);
    b.add(4).at(17500, 17900);
    b.add(5).at(17070, 18070);
    b.runway(17080, 18080, 16384);  // heading 90
    b.add(7).range(700);
    b.add(7).range(701);
    b.add(8).at(17090, 18090);
    b.building(4, 17025, 18025);
    b.building(32, 17200, 18150);
    b.building(40, 17045, 18015);
    return b;
}

void inFolder(const std::string& folder, const std::function<void()>& body) {
    const fs::path previous = fs::current_path();
    fs::create_directories(folder);
    fs::current_path(folder);
    // The directory belongs to the whole process, so it is restored on a throw too; otherwise
    // later relative paths would land in this folder. A failed ASSERT in body just returns and
    // takes the normal way out.
    try {
        body();
    } catch (...) {
        fs::current_path(previous);
        throw;
    }
    fs::current_path(previous);
}

// Nanoseconds count too, so a file rewritten with identical bytes still shows as touched.
bool FileState::operator==(const FileState& other) const {
    return bytes == other.bytes && modified.tv_sec == other.modified.tv_sec &&
           modified.tv_nsec == other.modified.tv_nsec;
}

std::map<std::string, FileState> folderState() {
    std::map<std::string, FileState> state;
    for (const auto& entry : fs::directory_iterator(".")) {
        FileState file;
        struct stat st {};
        if (stat(entry.path().c_str(), &st) == 0) file.modified = st.st_mtim;
        // A sub-folder keeps empty bytes and is compared by name and time alone; its contents are
        // not visited.
        if (entry.is_regular_file()) file.bytes = sc1::readFile(entry.path().string());
        state[entry.path().filename().string()] = file;
    }
    return state;
}

// ---- The move dialog by keys ----

MoveDialogKeys::MoveDialogKeys(testing_support::ScriptedBackend& console, const std::string& north,
                               const std::string& east)
    : console_(console) {
    console_.type("2");
    console_.type(console::KEY_ENTER).typeLine(north);
    select(2);
    console_.type(console::KEY_ENTER).typeLine(east);
}

// The kind's digit reaches its first object, then each Down goes one further: to(9, 3) is "9",
// Down, Down.
std::vector<std::string> MoveDialogKeys::to(int kind, int number) {
    std::vector<std::string> keys{std::to_string(kind)};
    for (int n = 1; n < number; ++n) keys.push_back(console::KEY_DOWN);
    return keys;
}

// field_ mirrors the dialog's focus, which is never read back. Tab only goes forward and wraps
// from 6 to 1, so going from 4 to 3 takes five Tabs. A field outside 1 to 6 would loop forever.
void MoveDialogKeys::select(int field) {
    while (field_ != field) {
        console_.type(console::KEY_TAB);
        field_ = field_ % 6 + 1;
    }
}

void MoveDialogKeys::keys(const std::vector<std::string>& keys) {
    for (const std::string& key : keys) console_.type(key);
}

MoveDialogKeys& MoveDialogKeys::browse(const std::vector<std::vector<std::string>>& tags) {
    select(3);
    console_.type(console::KEY_ENTER);
    for (const auto& step : tags) {
        // An empty step sends Enter alone, tagging the object the browser already stands on.
        keys(step);
        console_.type(console::KEY_ENTER);
    }
    console_.type(console::KEY_ESC);
    return *this;
}

MoveDialogKeys& MoveDialogKeys::rectangle(const std::vector<std::string>& first,
                                          const std::vector<std::string>& second) {
    select(4);
    console_.type(console::KEY_ENTER);
    keys(first);
    console_.type(console::KEY_ENTER);
    keys(second);
    console_.type(console::KEY_ENTER);
    return *this;
}

void MoveDialogKeys::quit() {
    select(6);
    console_.type(console::KEY_ENTER);
}

std::string numberText(const Json& value) {
    if (value.is_number_integer()) return std::to_string(value.get<long long>());
    char text[40];
    // Seventeen significant digits are enough for any double to read back unchanged.
    std::snprintf(text, sizeof text, "%.17g", value.get<double>());
    return text;
}

// ---- CSV ----

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        // Without a final newline, end is npos and substr stops at the end of the text.
        result.push_back(text.substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return result;
}

std::vector<std::vector<std::string>> parseCsv(const std::string& text) {
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> record;
    std::string field;
    // any marks a record begun since the last line end: a last line lacking its newline is still
    // kept, while a final newline adds no empty record.
    bool quoted = false, inQuotes = false, any = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inQuotes) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                inQuotes = false;
            } else {
                field += c;
            }
            continue;
        }
        any = true;
        if (c == '"' && field.empty() && !quoted) {
            inQuotes = quoted = true;
        } else if (c == ',') {
            record.push_back(field);
            field.clear();
            quoted = false;
        } else if (c == '\n' || c == '\r') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            record.push_back(field);
            records.push_back(record);
            record.clear();
            field.clear();
            quoted = any = false;
        } else {
            field += c;
        }
    }
    if (inQuotes) throw std::runtime_error("CSV: unclosed quoted field");
    if (any) {
        record.push_back(field);
        records.push_back(record);
    }
    return records;
}

std::vector<std::uint8_t> CommandTest::writeEveryKind(const std::string& name) {
    const std::vector<std::uint8_t> bytes = everyKind().build();
    if (!sc1::writeFile(name, bytes)) throw std::runtime_error("cannot write " + name);
    return bytes;
}

}  // namespace cli_testing
