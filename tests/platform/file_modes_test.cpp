// The other ways a binary file is opened: read-only, existing-only, bytes held in
// memory, the front of a file read in one go; and the whole-file write.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/binary_file.h"
#include "platform/file_replace.h"
#include "platform/program_end.h"
#include "support/fixtures.h"

using namespace platform;
using testing_support::readBytes;
using testing_support::readText;
using testing_support::TempDir;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Gives back exactly count bytes, whatever part of the range lies outside the file, so the
// expected values below can spell out the zeros too. The count must not be negative, as it is cast
// to an unsigned size.
Bytes readAt(BinaryFile& file, std::int64_t position, int count) {
    Bytes out(static_cast<std::size_t>(count));
    file.read(position, out.data(), count);
    return out;
}

TEST(ReadOnlyFileTest, ReadsAndRefusesEveryWrite) {
    TempDir dir;
    ASSERT_TRUE(sc1::writeFile("R.SC1", {1, 2, 3}));
    BinaryFile file;
    std::string error;
    ASSERT_TRUE(file.openReadOnly("R.SC1", error)) << error;
    EXPECT_TRUE(file.readOnly());
    // Offsets 1 and 2 hold 2 and 3; offset 3 is past the end and reads as zero.
    EXPECT_EQ(readAt(file, 1, 3), (Bytes{2, 3, 0}));
    const std::uint8_t patch[] = {9};
    // Nothing in the test takes away the right to write this file, so the refusal has to come from
    // the way it was opened.
    try {
        file.write(0, patch, 1);
        FAIL() << "a write to a file opened for reading must end the program";
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.status, 1);
        EXPECT_NE(end.message.find("R.SC1"), std::string::npos) << end.message;
    }
    EXPECT_EQ(readBytes("R.SC1"), (Bytes{1, 2, 3}));
}

TEST(ReadOnlyFileTest, AMissingFileIsNotCreated) {
    TempDir dir;
    // Both ways of opening must fail alike, with the same text, and neither may create the file as
    // a plain open does.
    for (bool existingOnly : {false, true}) {
        BinaryFile file;
        std::string error;
        const bool opened = existingOnly ? file.openExisting("NONE.SC1", error)
                                         : file.openReadOnly("NONE.SC1", error);
        EXPECT_FALSE(opened);
        EXPECT_EQ(error, "Cannot open NONE.SC1: No such file or directory");
        EXPECT_FALSE(std::filesystem::exists("NONE.SC1"));
        EXPECT_FALSE(file.isOpen());
    }
}

TEST(InMemoryFileTest, WritesChangeTheBytesInMemoryOnly) {
    TempDir dir;
    // The file on disk starts with the same bytes as the memory copy, so a write that reached it
    // would show in the comparison below.
    ASSERT_TRUE(sc1::writeFile("M.SC1", {1, 2, 3, 4}));
    BinaryFile file;
    file.openInMemory("M.SC1", {1, 2, 3, 4});
    EXPECT_TRUE(file.isOpen());
    EXPECT_FALSE(file.readOnly());
    EXPECT_EQ(file.name(), "M.SC1");
    EXPECT_EQ(file.size(), 4);
    // Writes keep the length: bytes past the end are not there to be written.
    const std::uint8_t patch[] = {7, 8, 9};
    // 7 and 8 go to offsets 2 and 3 and 9 is dropped. The next write loses its 7 before the start
    // and puts 8 at offset 0, which leaves 8, 2, 7, 8.
    file.write(2, patch, 3);
    file.write(-1, patch, 2);
    EXPECT_EQ(readAt(file, -1, 6), (Bytes{0, 8, 2, 7, 8, 0}));
    EXPECT_EQ(file.size(), 4);
    // A sync has no file to force out here and must not save the changed bytes under the name
    // either.
    file.sync();
    EXPECT_EQ(readBytes("M.SC1"), (Bytes{1, 2, 3, 4}));  // the file on disk as it was
    file.close();
    EXPECT_FALSE(file.isOpen());
    // Reading after the close gives zeros and does not end the program.
    EXPECT_EQ(readAt(file, 0, 2), (Bytes{0, 0}));
}

TEST(ReadFrontTest, TheWholeFileInOneReadOrItsStartUpToTheLimit) {
    TempDir dir;
    Bytes content(5000);
    // Since 7 is odd, the values repeat only after 256 bytes, so a block read from a slightly
    // wrong offset would not match.
    for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<std::uint8_t>(i * 7);
    ASSERT_TRUE(sc1::writeFile("F.SC1", content));
    BinaryFile file;
    std::string error;
    ASSERT_TRUE(file.openReadOnly("F.SC1", error)) << error;

    Bytes bytes;
    bool whole = false;
    // The counter runs over the life of the handle, so only the difference belongs to the call
    // being tested.
    const std::uint64_t before = file.readCalls();
    ASSERT_TRUE(file.readFront(bytes, 1 << 20, whole, error)) << error;
    // One call has to fetch the 5000 bytes and also show that the file ends there; a loop that
    // reads until it gets nothing would need a second.
    EXPECT_EQ(file.readCalls() - before, 1u);
    EXPECT_TRUE(whole);
    EXPECT_EQ(bytes, content);

    // The same handle starts again from the front, and the 100 bytes replace the 5000 already in
    // the vector.
    ASSERT_TRUE(file.readFront(bytes, 100, whole, error)) << error;
    EXPECT_FALSE(whole);
    EXPECT_EQ(bytes, Bytes(content.begin(), content.begin() + 100));

    BinaryFile memory;
    memory.openInMemory("F.SC1", content);
    // The limit is tried on both sides of the size: 4999 of 5000 bytes is not the whole file,
    // while a limit equal to the size is.
    ASSERT_TRUE(memory.readFront(bytes, 4999, whole, error));
    EXPECT_FALSE(whole);
    EXPECT_EQ(bytes.size(), 4999u);
    ASSERT_TRUE(memory.readFront(bytes, 5000, whole, error));
    EXPECT_TRUE(whole);
}

TEST(ReadFrontTest, AFileThatIsNotOpenReadsAsEmpty) {
    BinaryFile file;
    // The vector starts with a byte and whole starts as false, so the checks show that the call
    // clears the one and sets the other.
    Bytes bytes{1};
    bool whole = false;
    std::string error;
    EXPECT_TRUE(file.readFront(bytes, 10, whole, error));
    EXPECT_TRUE(bytes.empty());
    EXPECT_TRUE(whole);
}

TEST(WholeFileTest, WritesANewFileWithTheUmasksMode) {
    TempDir dir;
    // A mask of 027 takes the group's write bit and all bits of others from 0666, which leaves
    // 0640. The mask belongs to the whole process, so the old one is put back straight after the
    // write, and the write is only an EXPECT so that a failure still gets there.
    const mode_t old = umask(027);
    std::string error;
    EXPECT_TRUE(writeWholeFile("NEW.SVG", "picture", error)) << error;
    umask(old);
    EXPECT_EQ(readText("NEW.SVG"), "picture");
    struct stat st {};
    ASSERT_EQ(stat("NEW.SVG", &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST(WholeFileTest, AReplacedFileKeepsItsMode) {
    TempDir dir;
    std::string error;
    ASSERT_TRUE(writeWholeFile("OLD.SVG", "first", error)) << error;
    // 0604 is not what a usual umask gives a new file, so the mode can only match if it was
    // carried over from the old file.
    ASSERT_EQ(chmod("OLD.SVG", 0604), 0);
    EXPECT_TRUE(writeWholeFile("OLD.SVG", "second", error)) << error;
    EXPECT_EQ(readText("OLD.SVG"), "second");
    struct stat st {};
    ASSERT_EQ(stat("OLD.SVG", &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0604u);
}

TEST(WholeFileTest, AFailedWriteLeavesNothingBehind) {
    TempDir dir;
    std::string error;
    EXPECT_FALSE(writeWholeFile("missing/X.SVG", "picture", error));
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(error.rfind("Cannot write missing/X.SVG: ", 0), 0u) << error;
    // A folder in the target's place: the rename fails and the temporary file goes.
    std::filesystem::create_directory("DIR.SVG");
    EXPECT_FALSE(writeWholeFile("DIR.SVG", "picture", error));
    EXPECT_NE(error.find("DIR.SVG"), std::string::npos) << error;
    for (const auto& entry : std::filesystem::directory_iterator("."))
        EXPECT_EQ(entry.path().filename().string().rfind(".scenshift-", 0), std::string::npos)
            << entry.path();
}

}  // namespace
