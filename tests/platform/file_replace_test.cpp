// Whole files replaced: the backup copy, the write through links and special
// files, and the temporary files every way out removes.
#include "platform/file_replace.h"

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

#include "platform/binary_file.h"
#include "platform/program_end.h"
#include "support/fixtures.h"
#include "support/unprivileged.h"
#include "terminal/signals.h"
#include "terminal/terminal.h"

using namespace platform;
using terminal::endProcess;
using terminal::handleSignalsWithoutTerminal;
using testing_support::readBytes;
using testing_support::readText;
using testing_support::TempDir;
using testing_support::writeBytes;

namespace {

TEST(Copy, MakesAByteForByteCopyAndReplacesAnOldOne) {
    TempDir dir;
    std::vector<std::uint8_t> bytes(200000);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7);
    writeBytes("ABC.SC1", bytes);
    writeBytes("ABC.BAK", {1, 2, 3});
    EXPECT_TRUE(copyFile("ABC.SC1", "ABC.BAK"));
    EXPECT_EQ(readBytes("ABC.BAK"), bytes);
    // No temporary file is left behind.
    int entries = 0;
    for (auto& e : std::filesystem::directory_iterator(".")) (void)e, ++entries;
    EXPECT_EQ(entries, 2);
}

TEST(Copy, ANameNearTheLengthLimitStillGetsItsCopy) {
    TempDir dir;
    const std::string base(251, 'A');
    writeBytes(base + ".SC1", {4, 5, 6});
    EXPECT_TRUE(copyFile(base + ".SC1", base + ".BAK"));
    EXPECT_EQ(readBytes(base + ".BAK"), (std::vector<std::uint8_t>{4, 5, 6}));
}

TEST(Copy, AFileThatReadsAsEmptyToTheSystemsOwnCopyIsCopiedThroughTheProgram) {
    // A file of /proc has a size of 0 and bytes all the same.
    TempDir dir;
    std::ifstream in("/proc/version");
    const std::string expected((std::istreambuf_iterator<char>(in)), {});
    ASSERT_FALSE(expected.empty());
    EXPECT_TRUE(copyFile("/proc/version", "VERSION"));
    EXPECT_EQ(readText("VERSION"), expected);
}

TEST(Copy, KeptOpenTheCopyIsInPlaceAndForcedToTheDiskAtTheFirstWriteOfTheOriginal) {
    TempDir dir;
    writeBytes("ABC.SC1", {1, 2, 3, 4});
    int copy = -1;
    std::string error;
    ASSERT_TRUE(copyFile("ABC.SC1", "ABC.BAK", &error, &copy)) << error;
    ASSERT_GE(copy, 0);
    EXPECT_EQ(readBytes("ABC.BAK"), (std::vector<std::uint8_t>{1, 2, 3, 4}));
    struct stat byName {
    }, byDescriptor{};
    ASSERT_EQ(stat("ABC.BAK", &byName), 0);
    ASSERT_EQ(fstat(copy, &byDescriptor), 0);
    EXPECT_EQ(byName.st_ino, byDescriptor.st_ino);

    BinaryFile file;
    ASSERT_TRUE(file.open("ABC.SC1", error)) << error;
    file.syncBeforeWriting(copy, "ABC.BAK");
    std::uint8_t read[4];
    file.read(0, read, 4);
    EXPECT_NE(fcntl(copy, F_GETFD), -1) << "reading leaves the copy as it is";
    const std::uint8_t changed[] = {9};
    file.write(1, changed, 1);
    EXPECT_EQ(fcntl(copy, F_GETFD), -1) << "the copy was handed over and closed at the write";
    EXPECT_EQ(readBytes("ABC.SC1"), (std::vector<std::uint8_t>{1, 9, 3, 4}));
    EXPECT_EQ(readBytes("ABC.BAK"), (std::vector<std::uint8_t>{1, 2, 3, 4}));
}

TEST(Copy, AFailedCopyLeavesTheOldBackup) {
    TempDir dir;
    writeBytes("ABC.BAK", {1, 2, 3});
    EXPECT_FALSE(copyFile("MISSING.SC1", "ABC.BAK"));
    EXPECT_EQ(readBytes("ABC.BAK"), (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_FALSE(copyFile("ABC.BAK", "NOFOLDER/ABC.BAK"));
}

// An output name that leads somewhere else is written through, as a shell's
// redirection writes it: the link stays a link, the file it leads to keeps its
// permissions, and a device is written, never replaced by a file.
TEST(WriteThrough, WritesThroughLinksAndSpecialFilesAndReplacesOnlyRegularFiles) {
    struct Case {
        const char* what;
        std::function<void()> make;  // makes OUT
        const char* contentAt;       // the file that must hold the bytes ("" for none)
        bool outIsLink;
        mode_t mode;  // of contentAt afterwards
    };
    const Case cases[] = {
        {"a new name", [] {}, "OUT", false, 0},
        {"a regular file",
         [] {
             std::ofstream("OUT") << "old, longer content than the new";
             chmod("OUT", 0640);
         },
         "OUT", false, 0640},
        {"a link to a regular file",
         [] {
             std::ofstream("TARGET") << "old, longer content than the new";
             chmod("TARGET", 0600);
             std::filesystem::create_symlink("TARGET", "OUT");
         },
         "TARGET", true, 0600},
        {"a link to a new name", [] { std::filesystem::create_symlink("TARGET", "OUT"); }, "TARGET",
         true, 0},
        {"a link to a device", [] { std::filesystem::create_symlink("/dev/null", "OUT"); }, "",
         true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        c.make();
        std::string error;
        ASSERT_TRUE(writeThrough("OUT", "new", error)) << error;
        EXPECT_EQ(std::filesystem::is_symlink("OUT"), c.outIsLink);
        if (*c.contentAt) {
            EXPECT_EQ(readText(c.contentAt), "new");
            struct stat st;
            ASSERT_EQ(stat(c.contentAt, &st), 0);
            if (c.mode != 0) {
                EXPECT_EQ(st.st_mode & 0777, c.mode);
            }
        }
    }
}

TEST(WriteThrough, AFolderIsRefusedWithTheSystemsReason) {
    TempDir dir;
    std::filesystem::create_directory("OUT");
    std::filesystem::create_symlink("OUT", "LINK");
    for (const char* name : {"OUT", "LINK"}) {
        std::string error;
        EXPECT_FALSE(writeThrough(name, "new", error));
        EXPECT_EQ(error, "Cannot write " + std::string(name) + ": Is a directory");
    }
}

// As the shell's redirection: a file the user may not open for writing is refused
// with the system's reason, even where the folder would let it be replaced.
TEST(WriteThrough, AFileTheUserMayNotOpenForWritingIsKept) {
    TempDir dir;
    std::ofstream("KEEP.SVG") << "keep";
    namespace fs = std::filesystem;
    fs::permissions("KEEP.SVG",
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(dir.path(), fs::perms::all);
    struct stat before {};
    ASSERT_EQ(stat("KEEP.SVG", &before), 0);
    std::string error;
    {
        testing_support::Unprivileged user;
        EXPECT_FALSE(writeThrough("KEEP.SVG", "<svg/>", error));
    }
    EXPECT_EQ(error, "Cannot write KEEP.SVG: Permission denied");
    EXPECT_EQ(readText("KEEP.SVG"), "keep");
    struct stat after {};
    ASSERT_EQ(stat("KEEP.SVG", &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_uid, before.st_uid);
}

// The temporary file of an unfinished write, when the run ends before the write
// does: by a signal without a terminal, or through the program's own way out.
// Each case runs in a child process, which the way out ends.
TEST(TemporaryFiles, EveryWayOutRemovesTheUnfinishedWritesTemporaryFiles) {
    struct Case {
        const char* what;
        int signal;  // 0: the program's own end, status 0
    };
    const Case cases[] = {{"SIGINT", SIGINT}, {"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP}, {"end", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        for (const char* name : {".scenshift-AAAAAA", ".scenshift-BBBBBB", "KEEP"})
            std::ofstream(name) << "partial";
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            noteTemporaryFile(".scenshift-AAAAAA");
            noteTemporaryFile(".scenshift-BBBBBB");
            noteTemporaryFile("KEEP");
            forgetTemporaryFile("KEEP");  // renamed into place: no longer temporary
            handleSignalsWithoutTerminal();
            if (c.signal != 0) raise(c.signal);
            endProcess(ProgramEnd{0, {}, 0});
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        if (c.signal != 0) {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << status;
        } else {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        }
        EXPECT_FALSE(std::filesystem::exists(".scenshift-AAAAAA"));
        EXPECT_FALSE(std::filesystem::exists(".scenshift-BBBBBB"));
        EXPECT_TRUE(std::filesystem::exists("KEEP"));
    }
}

// A completed whole-file write leaves nothing for the way out to remove: the
// name it renamed into place survives the end of the run.
TEST(TemporaryFiles, ACompletedWriteIsNotRemovedAtTheEnd) {
    TempDir dir;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::string error;
        const bool written = writeWholeFile("OUT", "content", error) && copyFile("OUT", "COPY");
        endProcess(ProgramEnd{written ? 0 : 1, {}, 0});
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(readText("OUT"), "content");
    EXPECT_EQ(readText("COPY"), "content");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."),
                            std::filesystem::directory_iterator{}),
              2);
}

}  // namespace
