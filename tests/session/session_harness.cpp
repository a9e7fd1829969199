/*
 * Runs a program against scripted keys and prepares the files and texts its tests compare with.
 * Waits for a key arrive in readKey; when the script is empty, its exception unwinds the program
 * up to runUntilStopped, which turns it into an Outcome. The file helpers work on real files, with
 * relative names taken from the current directory.
 */
#include "session/session_harness.h"

#include <filesystem>
#include <stdexcept>

#include "console/screen.h"
#include "report/object_report.h"
#include "scenery/number_text.h"

namespace session_testing {

std::string RecordingBackend::readKey(int timeoutMilliseconds) {
    // A negative timeout is a wait without limit. The title is noted before the key is read, so a
    // pause at which the script runs out counts too.
    if (timeoutMilliseconds < 0 && shown &&
        shown->rowText(24).starts_with("Press any key to continue"))
        pauseTitles.push_back(shown->rowText(1));
    std::string key;
    try {
        key = ScriptedBackend::readKey(timeoutMilliseconds);
    } catch (const testing_support::ScriptExhausted&) {
        // The program sleeps at a wait for a key, and nobody types any more: time
        // passes on the clock (a program that only glanced would see none pass).
        if (timeoutMilliseconds < 0) clock += IDLE_MILLISECONDS;
        throw;
    }
    // Runs before the program receives the key; an empty string means none came.
    if (onKey && !key.empty()) onKey(key);
    return key;
}

// Both flags stay false when body returns normally; other exceptions pass through.
Outcome runUntilStopped(const std::function<void()>& body) {
    Outcome outcome;
    try {
        body();
    } catch (const platform::ProgramEnd& end) {
        outcome.ended = true;
        outcome.end = end;
    } catch (const testing_support::ScriptExhausted&) {
        outcome.exhausted = true;
    }
    return outcome;
}

sc1::Builder sceneryWith(const std::map<int, int>& counts) {
    sc1::Builder builder;
    // Object i = 2 of kind 2 lies at 17022, 17998 with range 102.
    for (auto [kind, count] : counts)
        for (int i = 0; i < count; ++i)
            builder.add(kind).at(17000 + 10 * kind + i, 18000 - i).range(100 + i);
    return builder;
}

std::string padded(const std::string& text) {
    std::string result = text;
    if (result.size() < 80) result.resize(80, ' ');
    return result;
}

std::set<std::string> filesIn(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename());
    return names;
}

void makeReadOnly(const std::string& folder, const std::string& name) {
    namespace fs = std::filesystem;
    fs::permissions(folder, fs::perms::all);
    fs::permissions(name, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
}

std::string startLines(const std::string& base, long long length) {
    return "Input file: " + base + ".SC1 length: " + scenery::plainNumber(length) + "\r\n\r\n";
}

std::string objectReport(const scenery::ObjectTable& table) {
    platform::TextFile file;
    const std::string name = "expected-report.txt";
    std::string error;
    if (!file.open(name, error)) throw std::runtime_error(error);
    report::printObjectReport(file, table);
    // Closed before it is read back, then removed so that it doesn't appear in filesIn.
    file.close();
    std::string text = testing_support::readText(name);
    std::filesystem::remove(name);
    return text;
}

}  // namespace session_testing
