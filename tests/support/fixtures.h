#pragma once
// Shared test fixtures: a temporary folder per test, and a scenery file laid out
// in code and opened as the session's scenery file.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sc1_builder.h"
#include "scenery/scenery.h"

namespace testing_support {

// A fresh empty folder that is removed again at the end of the test; while it
// lives it is the current directory (the program works on files there).
class TempDir {
  public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
    std::string previous_;
};

// Writes bytes to name, opens it as the scenery's file and fills the SectionTable
// from its header, as the session start does.
void openScenery(scenery::Scenery& scenery, const std::string& name,
                 const std::vector<std::uint8_t>& bytes);
// The same for a file already on disk.
void openScenery(scenery::Scenery& scenery, const std::string& name);

std::vector<std::uint8_t> readBytes(const std::string& name);
// Writes the bytes as the whole file NAME; a file that cannot be written fails the test.
void writeBytes(const std::string& name, const std::vector<std::uint8_t>& bytes);

// Bytes as readable text for test output: printable ASCII as it is, every other
// byte as \xNN.
std::string escaped(std::string_view bytes);
std::string readText(const std::string& name);

}  // namespace testing_support
