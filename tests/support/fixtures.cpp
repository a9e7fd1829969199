#include "fixtures.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "scenery/field_access.h"

namespace testing_support {

TempDir::TempDir() {
    char pattern[] = "/tmp/scenshift-test-XXXXXX";
    if (!mkdtemp(pattern)) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    previous_ = std::filesystem::current_path().string();
    std::filesystem::current_path(path_);
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

void openScenery(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    if (!sc1::writeFile(name, bytes)) throw std::runtime_error("cannot write " + name);
    openScenery(name);
}

void openScenery(const std::string& name) {
    std::string error;
    scenery::sceneryFile.close();
    if (!scenery::sceneryFile.open(name, error)) throw std::runtime_error(error);
    for (int k = 1; k <= 9; ++k) scenery::SectionTable[k] = scenery::readWord(6 + 2 * k);
    scenery::SectionTable[10] = scenery::readWord(0);
}

std::vector<std::uint8_t> readBytes(const std::string& name) { return sc1::readFile(name); }

std::string readText(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace testing_support
