#pragma once
// Shared pieces of the subcommand tests: running a subcommand with its output
// captured, a scenery holding every kind, sub-folders for running the same
// fixture through the menu and through a subcommand, the move dialog driven by
// keys, and small readers for the JSON and CSV the listing writes.
#include <sys/stat.h>

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "console/keys.h"
#include "session/session_harness.h"

namespace cli_testing {

struct CommandRun {
    int status = -1;
    std::string out;
    std::string err;
};
// Runs the subcommand on the session, as the program entry would with its own.
CommandRun runCommand(session::Session& session, const std::vector<std::string>& arguments);

// Every kind: three nav aids (an NDB, a marker beacon, a VOR), three polygons, a
// river, two roads, a line, a runway, two mountains, a gate and three buildings.
sc1::Builder everyKind();

// Runs body with folder (made when missing, below the test's folder) as the
// current directory.
void inFolder(const std::string& folder, const std::function<void()>& body);

// The names in the current folder, and each file's bytes and modification time.
struct FileState {
    std::vector<std::uint8_t> bytes;
    timespec modified{};
    bool operator==(const FileState& other) const;
};
std::map<std::string, FileState> folderState();

// The move dialog worked by keys, from the menu's choice 2 to "[Quit]".
class MoveDialogKeys {
  public:
    MoveDialogKeys(testing_support::ScriptedBackend& console, const std::string& north,
                   const std::string& east);
    // Keys that take the browser or a corner pick to object n of kind k.
    static std::vector<std::string> to(int kind, int number);
    // "[Tag Objects]": the keys of each step, each followed by Enter (tag), then Esc.
    MoveDialogKeys& browse(const std::vector<std::vector<std::string>>& tags);
    // "[Tag Rectangle]": the keys to each corner, each accepted with Enter.
    MoveDialogKeys& rectangle(const std::vector<std::string>& first,
                              const std::vector<std::string>& second);
    // "[Quit]".
    void quit();

  private:
    void select(int field);
    void keys(const std::vector<std::string>& keys);
    testing_support::ScriptedBackend& console_;
    int field_ = 1;
};

// The listing's JSON, read by nlohmann-json.
using Json = nlohmann::json;
inline Json parseJson(const std::string& text) {
    return Json::parse(text);
}
// A number of the listing as text that reads back to exactly its value.
std::string numberText(const Json& value);

// Reads CSV: records of fields, quoted fields with "" for a quote; throws where a
// quoted field is not closed.
std::vector<std::vector<std::string>> parseCsv(const std::string& text);

// The lines of an output, without their line ends (a last line may lack one).
std::vector<std::string> lines(const std::string& text);

// The test's folder and console, with the subcommands' usual fixture at hand.
class CommandTest : public session_testing::SessionTest {
  protected:
    // The scenery of everyKind() written as name in the current folder.
    std::vector<std::uint8_t> writeEveryKind(const std::string& name = "ABC.SC1");
    // A subcommand run on the test's session, whose table the test can read afterwards.
    CommandRun runCommand(const std::vector<std::string>& arguments) {
        return cli_testing::runCommand(state, arguments);
    }
};

}  // namespace cli_testing
