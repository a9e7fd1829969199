// Binary files: bytes at positions straight to the file, the read-only fallback
// and the system's reasons.
#include "platform/binary_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/program_end.h"
#include "support/fixtures.h"
#include "support/unprivileged.h"

using namespace platform;
using testing_support::readBytes;
using testing_support::readText;
using testing_support::TempDir;
using testing_support::writeBytes;

namespace {

TEST(BinaryFileTest, ReadsAndWritesBytesAtPositionsStraightThrough) {
    TempDir dir;
    writeBytes("A.SC1", {1, 2, 3, 4, 5, 6});
    BinaryFile file;
    std::string error;
    // The later steps need an open handle, so a failed open stops the test here and prints the
    // text left in error.
    ASSERT_TRUE(file.open("A.SC1", error)) << error;
    EXPECT_FALSE(file.readOnly());
    std::uint8_t buffer[4];
    // Position 2 and a count of 3 cover offsets 2 to 4, which hold 3, 4 and 5. The fourth byte of
    // buffer is not asked for, so the comparison takes in three bytes only.
    file.read(2, buffer, 3);
    EXPECT_EQ(std::vector<std::uint8_t>(buffer, buffer + 3), (std::vector<std::uint8_t>{3, 4, 5}));
    const std::uint8_t patch[] = {0xAA, 0xBB};
    file.write(1, patch, 2);
    // A second handle sees the bytes at once: nothing is held back.
    EXPECT_EQ(readBytes("A.SC1"), (std::vector<std::uint8_t>{1, 0xAA, 0xBB, 4, 5, 6}));
    // The handle that made the write must see it too: offset 1, read before as part of the
    // original bytes, now gives 0xAA.
    file.read(0, buffer, 4);
    EXPECT_EQ(buffer[1], 0xAA);
}

TEST(BinaryFileTest, BytesOutsideTheFileReadAsZero) {
    TempDir dir;
    writeBytes("A.SC1", {9, 8, 7});
    BinaryFile file;
    std::string error;
    ASSERT_TRUE(file.open("A.SC1", error));
    // The buffer starts as ones, so each zero found after the first read was put there by that
    // read and is not left over.
    std::uint8_t buffer[4] = {1, 1, 1, 1};
    file.read(2, buffer, 4);
    EXPECT_EQ(std::vector<std::uint8_t>(buffer, buffer + 4),
              (std::vector<std::uint8_t>{7, 0, 0, 0}));
    // Offsets -2 and -1 lie before the file and read as zero; 9 and 8 then come from offsets 0 and
    // 1. The bytes keep their place in the buffer and are not moved to its front.
    file.read(-2, buffer, 4);
    EXPECT_EQ(std::vector<std::uint8_t>(buffer, buffer + 4),
              (std::vector<std::uint8_t>{0, 0, 9, 8}));
    file.read(100000, buffer, 2);
    EXPECT_EQ(buffer[0], 0);
}

TEST(BinaryFileTest, WritesNeverChangeTheFileLength) {
    TempDir dir;
    writeBytes("A.SC1", {1, 2, 3});
    BinaryFile file;
    std::string error;
    ASSERT_TRUE(file.open("A.SC1", error));
    const std::uint8_t patch[] = {0xA, 0xB, 0xC, 0xD};
    // 0xA and 0xB land at offsets 1 and 2, the last in the file; 0xC and 0xD fall past the end and
    // are dropped, giving 1, 0xA, 0xB.
    file.write(1, patch, 4);
    // Here the first two bytes fall before the file, so 0xC goes to offset 0 and 0xD to offset 1.
    // Only the 0xB of the write before survives, at offset 2.
    file.write(-2, patch, 4);
    EXPECT_EQ(readBytes("A.SC1"), (std::vector<std::uint8_t>{0xC, 0xD, 0xB}));
}

TEST(BinaryFileTest, AMissingFileIsCreatedEmpty) {
    TempDir dir;
    BinaryFile file;
    std::string error;
    ASSERT_TRUE(file.open("NEW.SC1", error)) << error;
    EXPECT_TRUE(std::filesystem::exists("NEW.SC1"));
    EXPECT_EQ(file.size(), 0);
}

TEST(BinaryFileTest, AFileThatCannotBeWrittenOpensReadOnlyAndRefusesWrites) {
    TempDir dir;
    writeBytes("RO.SC1", {1, 2, 3});
    chmod("RO.SC1", 0444);
    chmod(dir.path().c_str(), 0755);
    BinaryFile file;
    std::string error;
    {
        testing_support::Unprivileged user;
        ASSERT_TRUE(file.open("RO.SC1", error)) << error;
    }
    EXPECT_TRUE(file.readOnly());
    std::uint8_t buffer[1];
    file.read(1, buffer, 1);
    EXPECT_EQ(buffer[0], 2);
    const std::uint8_t patch[] = {0xFF};
    try {
        file.write(0, patch, 1);
        FAIL() << "a write into a read-only file must end the program";
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.status, 1);
        EXPECT_NE(end.message.find("RO.SC1"), std::string::npos) << end.message;
        // The reason must be that of the refused open for writing. A write tried on a read-only
        // descriptor would give another one, EBADF.
        EXPECT_NE(end.message.find("Permission denied"), std::string::npos) << end.message;
    }
    EXPECT_EQ(readBytes("RO.SC1"), (std::vector<std::uint8_t>{1, 2, 3}));
}

TEST(BinaryFileTest, NamesThatCannotBeOpenedGiveTheSystemsReason) {
    TempDir dir;
    std::filesystem::create_directory("FOLDER.SC1");
    // A missing file in an existing folder would be created, so the second case names a folder
    // that is not there.
    struct Case {
        const char* name;
        const char* reason;
    } cases[] = {{"FOLDER.SC1", "Is a directory"},
                 {"MISSING/ABC.SC1", "No such file or directory"}};
    for (const Case& c : cases) {
        BinaryFile file;
        std::string error;
        EXPECT_FALSE(file.open(c.name, error)) << c.name;
        EXPECT_NE(error.find(c.name), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_FALSE(file.isOpen());
    }
}

}  // namespace
