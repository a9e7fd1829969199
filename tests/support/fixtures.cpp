/*
 * Gives a test a folder of its own and carries raw bytes between it and the files there. Bare
 * names resolve against the current directory, so the TempDir has to be alive first. The
 * openScenery that takes bytes writes them and hands over to the one that opens by name; a failed
 * write or open throws.
 */
#include "fixtures.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace testing_support {

TempDir::TempDir() {
    // mkdtemp writes the name it chose over the X's, so this has to be a writable array.
    char pattern[] = "/tmp/scenshift-test-XXXXXX";
    if (!mkdtemp(pattern)) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    previous_ = std::filesystem::current_path().string();
    std::filesystem::current_path(path_);
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
    // Without write and search rights on the folder, which a test may have taken away, remove_all
    // could not empty it.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

void openScenery(scenery::Scenery& scenery, const std::string& name,
                 const std::vector<std::uint8_t>& bytes) {
    if (!sc1::writeFile(name, bytes)) throw std::runtime_error("cannot write " + name);
    openScenery(scenery, name);
}

void openScenery(scenery::Scenery& scenery, const std::string& name) {
    std::string error;
    scenery.file.close();
    if (!scenery.file.open(name, error)) throw std::runtime_error(error);
    // The header words read straight from the file, not through the code under test.
    const std::vector<std::uint8_t> bytes = sc1::readFile(name);
    // Low byte first: 34 12 reads as 0x1234. Bytes past the end count as 0.
    const auto word = [&bytes](std::size_t at) {
        const int low = at < bytes.size() ? bytes[at] : 0;
        const int high = at + 1 < bytes.size() ? bytes[at + 1] : 0;
        return low | (high << 8);
    };
    for (std::size_t k = 1; k <= 9; ++k) scenery.SectionTable[k] = word(6 + 2 * k);
    scenery.SectionTable[10] = word(0);
    scenery.fileLength = word(0);
}

void writeBytes(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    if (!sc1::writeFile(name, bytes)) throw std::runtime_error("cannot write " + name);
}

std::vector<std::uint8_t> readBytes(const std::string& name) {
    return sc1::readFile(name);
}

std::string escaped(std::string_view bytes) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string text;
    for (char c : bytes) {
        // Where char is signed, 0xE9 would be negative and b >> 4 would index before HEX.
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b < 0x7F && b != '\\') {
            text += c;
        } else {
            text += "\\x";
            text += HEX[b >> 4];
            text += HEX[b & 0xF];
        }
    }
    return text;
}

std::string readText(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace testing_support
