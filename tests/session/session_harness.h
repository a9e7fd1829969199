#pragma once
// Whole sessions through the scripted console: a temporary folder holding the
// scenery files, a console that also records the screen at every page pause,
// and a way to run the program until it ends or its script runs out.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "menu/main_menu.h"
#include "platform/program_end.h"
#include "session/session.h"
#include "support/fixtures.h"
#include "support/scripted.h"

namespace session_testing {

// The scripted console, which additionally notes row 1 of the screen whenever
// the program waits at the page pause (on the screen shown last), and can act
// when a key is taken. When the
// script runs out at a wait for a key, a minute passes on the clock first.
class RecordingBackend : public testing_support::ScriptedBackend {
  public:
    static constexpr long long IDLE_MILLISECONDS = 60 * 1000;
    std::string readKey(int timeoutMilliseconds) override;

    std::vector<std::string> pauseTitles;  // row 1 at every "Press any key to continue"
    std::function<void(const std::string&)> onKey;
};

struct Outcome {
    bool ended = false;      // platform::ProgramEnd was thrown
    bool exhausted = false;  // the script ran out while the program waited
    platform::ProgramEnd end;
};

Outcome runUntilStopped(const std::function<void()>& body);

// A scenery with count[k] objects of kind k, each at its own position.
sc1::Builder sceneryWith(const std::map<int, int>& counts);

// The 80 characters a screen row holds when it shows text from column 1.
std::string padded(const std::string& text);

// The names of the entries in folder.
std::set<std::string> filesIn(const std::string& folder);
// Makes the file readable by everyone and writable by no one, in a folder anyone
// may write to: a user without privileges can open it for reading only and can
// still make the backup and the report file beside it.
void makeReadOnly(const std::string& folder, const std::string& name);

// The two lines that every session start writes into the report file.
std::string startLines(const std::string& base, long long length);
// What the report of all objects writes for the table as it now stands.
std::string objectReport(const scenery::ObjectTable& table);

constexpr const char* LISTING_PROMPT = "objtype (Type a 10 for all object-types)  ? ";

// Every test gets a fresh folder as its current directory, a fresh console with
// the classic screen, and the state of a program start.
class SessionTest : public ::testing::Test {
  protected:
    // Program start: session start and main menu.
    Outcome runProgram() {
        return runUntilStopped([this] { menu::runProgram(state, ui); });
    }
    std::string row(int r) const { return screen.rowText(r); }
    std::string objectReport() { return session_testing::objectReport(state.scenery.table); }

    testing_support::TempDir dir;
    RecordingBackend console;
    console::Screen screen;
    const console::Console ui{screen, console};
    session::Session state;
};

}  // namespace session_testing
