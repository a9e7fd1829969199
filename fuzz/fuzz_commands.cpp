// Fuzz target: the command line. The input is an argument vector, its words
// separated by NUL bytes, run as the program entry runs it on a fresh session in a
// scratch folder that holds a small scenery file ABC.SC1 (abc names it) and its
// backup ABC.BAK as it was before a move and a stray byte. Checked, trapping
// otherwise:
// - the exit status is 0, 1 or 2;
// - diff writes nothing, whatever it is asked;
// - the scenery file changes only when the words name a move that is made: the
//   subcommand move without --dry-run, ending with status 0;
// - a refused command line (status 2) writes no file at all.
// Words with a '/' are left out, so that no run reaches outside the scratch folder.
#include <dirent.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/subcommands.h"
#include "session/session.h"

namespace {

void check(bool condition) {
    if (!condition) __builtin_trap();
}

// A scenery of a nav aid, two polygons and a building: header, then the records.
std::vector<std::uint8_t> smallScenery() {
    std::vector<std::uint8_t> bytes(26, 0);
    const auto word = [&bytes](std::size_t at, int value) {
        if (bytes.size() < at + 2) bytes.resize(at + 2, 0);
        bytes[at] = static_cast<std::uint8_t>(value & 0xFF);
        bytes[at + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
    };
    const auto record = [&](int length) {
        const std::size_t at = bytes.size();
        bytes.resize(at + static_cast<std::size_t>(length), 0);
        bytes[at] = '>';
        word(at + 1, length);
        for (std::size_t i = 3; i < static_cast<std::size_t>(length); ++i)
            bytes[at + i] = static_cast<std::uint8_t>(i * 7);
        return static_cast<int>(at);
    };
    const int navAid = record(24);
    bytes[static_cast<std::size_t>(navAid) + 9] = 5;  // an NDB
    const int polygons = record(40);
    record(40);
    const int buildings = record(40);
    bytes.push_back(0);  // the chains end at a byte that is not a marker
    const int end = static_cast<int>(bytes.size()) - 1;
    for (int kind = 1; kind <= 9; ++kind) word(6 + 2 * static_cast<std::size_t>(kind), end);
    word(8, navAid);
    word(10, polygons);
    word(24, buildings);
    word(0, static_cast<int>(bytes.size()));
    return bytes;
}

struct Scratch {
    Scratch() {
        char pattern[] = "/tmp/scenshift-fuzz-commands-XXXXXX";
        check(mkdtemp(pattern) != nullptr);
        folder = pattern;
        check(chdir(folder.c_str()) == 0);
    }
    ~Scratch() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    std::string folder;
};

// The names and contents of the files in the current folder.
std::set<std::pair<std::string, std::string>> folderState() {
    std::set<std::pair<std::string, std::string>> state;
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        std::ifstream in(entry.path(), std::ios::binary);
        state.insert({entry.path().filename().string(),
                      std::string(std::istreambuf_iterator<char>(in), {})});
    }
    return state;
}

void clearFolder() {
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        std::error_code ignored;
        std::filesystem::remove_all(entry.path(), ignored);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Scratch scratch;
    static const std::vector<std::uint8_t> scenery = smallScenery();
    // The building 30 units further north (its fixed-point north at 27 grew by 30 in
    // its high word) and a byte of the nav aid's record that no move writes.
    static const std::vector<std::uint8_t> backup = [] {
        std::vector<std::uint8_t> bytes = smallScenery();
        const std::size_t building = bytes[24] | static_cast<std::size_t>(bytes[25]) << 8;
        bytes[building + 29] = static_cast<std::uint8_t>(bytes[building + 29] - 30);
        bytes[26 + 20] ^= 0x40;
        return bytes;
    }();

    std::vector<std::string> words{"scenshift"};
    std::string word;
    for (std::size_t i = 0; i <= size; ++i) {
        if (i == size || data[i] == 0) {
            words.push_back(word);
            word.clear();
        } else {
            word += static_cast<char>(data[i]);
        }
    }
    if (words.size() > 24) return 0;
    for (const std::string& w : words)
        if (w.find('/') != std::string::npos || w.size() > 200) return 0;

    clearFolder();
    for (const auto& [name, bytes] :
         {std::pair{"ABC.SC1", &scenery}, std::pair{"ABC.BAK", &backup}}) {
        std::ofstream out(name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes->data()),
                  static_cast<std::streamsize>(bytes->size()));
    }
    const auto before = folderState();

    std::ostringstream out, err;
    const cli::CommandLine line = cli::readCommandLine(words, out, err);
    int status = line.status;
    if (line.run == cli::CommandLine::Run::subcommand) {
        // The run's state ends with the run, and its files close with it.
        session::Session state;
        status = cli::runSubcommand(state, line.arguments, out, err);
    }
    check(status == 0 || status == 1 || status == 2);

    const auto after = folderState();
    if (status == 2) check(after == before);
    if (line.run == cli::CommandLine::Run::subcommand &&
        line.arguments.command == cli::subcommandNamed("diff"))
        check(after == before);
    const bool moveMade = line.run == cli::CommandLine::Run::subcommand &&
                          line.arguments.command == cli::subcommandNamed("move") &&
                          !line.arguments.dryRun && status == 0;
    std::string sceneryAfter;
    for (const auto& [name, bytes] : after)
        if (name == "ABC.SC1") sceneryAfter = bytes;
    const std::string sceneryBefore(scenery.begin(), scenery.end());
    if (!moveMade) check(sceneryAfter == sceneryBefore);
    check(sceneryAfter.size() == sceneryBefore.size());
    return 0;
}
