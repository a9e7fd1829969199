// Files: bytes at positions straight to the file, the read-only fallback, the
// case-insensitive lookup of names, the backup copy and refused writes.
#include "platform/files.h"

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

#include "console/terminal.h"
#include "console/terminal_signals.h"
#include "platform/program_end.h"
#include "support/fixtures.h"
#include "support/unprivileged.h"

using namespace console;
using testing_support::readBytes;
using testing_support::readText;
using testing_support::TempDir;

namespace {

void writeBytes(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    ASSERT_TRUE(sc1::writeFile(name, bytes));
}

TEST(BinaryFileTest, ReadsAndWritesBytesAtPositionsStraightThrough) {
    TempDir dir;
    writeBytes("A.SC1", {1, 2, 3, 4, 5, 6});
    BinaryFile file;
    std::string error;
    ASSERT_TRUE(file.open("A.SC1", error)) << error;
    EXPECT_FALSE(file.readOnly());
    std::uint8_t buffer[4];
    file.read(2, buffer, 3);
    EXPECT_EQ(std::vector<std::uint8_t>(buffer, buffer + 3), (std::vector<std::uint8_t>{3, 4, 5}));
    const std::uint8_t patch[] = {0xAA, 0xBB};
    file.write(1, patch, 2);
    // A second handle sees the bytes at once: nothing is held back.
    EXPECT_EQ(readBytes("A.SC1"), (std::vector<std::uint8_t>{1, 0xAA, 0xBB, 4, 5, 6}));
    file.read(0, buffer, 4);
    EXPECT_EQ(buffer[1], 0xAA);
}

TEST(BinaryFileTest, BytesOutsideTheFileReadAsZero) {
    TempDir dir;
    writeBytes("A.SC1", {9, 8, 7});
    BinaryFile file;
    std::string error;
    ASSERT_TRUE(file.open("A.SC1", error));
    std::uint8_t buffer[4] = {1, 1, 1, 1};
    file.read(2, buffer, 4);
    EXPECT_EQ(std::vector<std::uint8_t>(buffer, buffer + 4),
              (std::vector<std::uint8_t>{7, 0, 0, 0}));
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
    file.write(1, patch, 4);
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
        EXPECT_NE(end.message.find("Permission denied"), std::string::npos) << end.message;
    }
    EXPECT_EQ(readBytes("RO.SC1"), (std::vector<std::uint8_t>{1, 2, 3}));
}

TEST(BinaryFileTest, NamesThatCannotBeOpenedGiveTheSystemsReason) {
    TempDir dir;
    std::filesystem::create_directory("FOLDER.SC1");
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

TEST(TextFileTest, KeepsAColumnAndEndsLinesWithCrLf) {
    TempDir dir;
    TextFile file;
    std::string error;
    ASSERT_TRUE(file.open("A.REP", error)) << error;
    EXPECT_EQ(file.column(), 1);
    file.write("abc");
    EXPECT_EQ(file.column(), 4);
    file.endLine();
    EXPECT_EQ(file.column(), 1);
    // A finished line is on disk at once; an unfinished one at close.
    EXPECT_EQ(readText("A.REP"), "abc\r\n");
    file.write("x");
    file.close();
    EXPECT_EQ(readText("A.REP"), "abc\r\nx");
}

// The way out of the program, whatever ended it, ends the program's state with
// its files: what a file still holds is written out as it goes.
TEST(TextFileTest, AFileEndingOnTheWayOutWritesOutAnUnfinishedLine) {
    TempDir dir;
    {
        TextFile report;
        std::string error;
        ASSERT_TRUE(report.open("A.REP", error));
        report.write("unfinished");
    }
    EXPECT_EQ(readText("A.REP"), "unfinished");
}

TEST(TextFileTest, AnExistingFileIsEmptied) {
    TempDir dir;
    { std::ofstream("A.REP") << "old contents"; }
    TextFile file;
    std::string error;
    ASSERT_TRUE(file.open("A.REP", error));
    file.close();
    EXPECT_EQ(readText("A.REP"), "");
}

// A second run empties and rewrites the report file while the first still has it
// open: the first run's next lines follow the second's, and no NUL bytes fill the
// gap up to the first run's old end.
TEST(TextFileTest, LinesAfterAnotherRunEmptiedTheFileFollowItsContent) {
    TempDir dir;
    TextFile first;
    std::string error;
    ASSERT_TRUE(first.open("A.REP", error)) << error;
    first.write("first run, a long line before the other run starts");
    first.endLine();
    {
        TextFile second;
        ASSERT_TRUE(second.open("A.REP", error)) << error;
        second.write("second");
        second.endLine();
    }
    first.write("first again");
    first.endLine();
    first.close();
    EXPECT_EQ(readText("A.REP"), "second\r\nfirst again\r\n");
}

// A file that may grow only so far, as a full disk leaves it: the soft size limit
// of this process lowered, and its signal ignored so that a write past the limit
// fails with EFBIG instead of ending the process. Both are put back at the end.
class SizeLimit {
  public:
    explicit SizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &before_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = before_;
        limit.rlim_cur = bytes;
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    }
    ~SizeLimit() {
        setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, previous_);
    }
    SizeLimit(const SizeLimit&) = delete;
    SizeLimit& operator=(const SizeLimit&) = delete;

  private:
    rlimit before_{};
    void (*previous_)(int) = nullptr;
};

// Lines of 10 characters and CR LF until the file may take no more: the write
// that is taken in part is cut off again, so the file ends with whole lines.
TEST(TextFileTest, ARefusedWriteEndsTheProgramNamingTheFileAndReasonAndLeavesWholeLines) {
    TempDir dir;
    TextFile file;
    std::string error;
    ASSERT_TRUE(file.open("FULL.REP", error)) << error;
    std::string written;
    try {
        const SizeLimit limit(100);  // eight lines and 4 bytes of the ninth
        for (int n = 10; n < 99; ++n) {
            const std::string line = "line " + std::to_string(n) + "...";
            file.write(line);
            file.endLine();
            written += line + "\r\n";
        }
        FAIL() << "the write must fail";
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.status, 1);
        EXPECT_NE(end.message.find("FULL.REP"), std::string::npos) << end.message;
        EXPECT_NE(end.message.find("File too large"), std::string::npos) << end.message;
    }
    EXPECT_EQ(written.size(), 96u);
    EXPECT_EQ(readText("FULL.REP"), written);
}

// Only a regular file (or a new name) is taken for output; a pipe or a device is
// refused at once, without waiting for a reader and without emptying anything.
TEST(TextFileTest, OnlyARegularFileIsTakenAndNothingElseIsWaitedFor) {
    struct Case {
        const char* what;
        std::function<void()> make;  // makes OUT.REP
        bool refused;
    };
    int reader = -1;
    const Case cases[] = {
        {"a pipe without a reader", [] { ASSERT_EQ(mkfifo("OUT.REP", 0644), 0); }, true},
        {"a pipe with a reader",
         [&reader] {
             ASSERT_EQ(mkfifo("OUT.REP", 0644), 0);
             reader = ::open("OUT.REP", O_RDONLY | O_NONBLOCK | O_CLOEXEC);
             ASSERT_GE(reader, 0);
         },
         true},
        {"a link to a device", [] { std::filesystem::create_symlink("/dev/null", "OUT.REP"); },
         true},
        {"a link to a pipe",
         [] {
             ASSERT_EQ(mkfifo("PIPE", 0644), 0);
             std::filesystem::create_symlink("PIPE", "OUT.REP");
         },
         true},
        {"a regular file", [] { std::ofstream("OUT.REP") << "old"; }, false},
        {"a link to a regular file",
         [] {
             std::ofstream("TARGET") << "old";
             std::filesystem::create_symlink("TARGET", "OUT.REP");
         },
         false},
        {"nothing", [] {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        c.make();
        std::string error;
        EXPECT_EQ(TextFile::refuses("OUT.REP", error), c.refused);
        // A wait for a reader ends the test program instead of hanging it.
        alarm(20);
        TextFile file;
        error.clear();
        const bool opened = file.open("OUT.REP", error);
        alarm(0);
        EXPECT_EQ(opened, !c.refused);
        if (c.refused) {
            EXPECT_EQ(error, "Cannot open OUT.REP: not a regular file");
        } else {
            file.write("new");
            file.close();
            EXPECT_EQ(readText("OUT.REP"), "new");
        }
        if (reader >= 0) ::close(reader);
        reader = -1;
    }
}

TEST(FileNames, AreResolvedIgnoringCaseWhenTheExactNameIsMissing) {
    TempDir dir;
    std::filesystem::create_directory("Scenery");
    writeBytes("Scenery/abc.sc1", {1});
    writeBytes("EXACT.SC1", {1});
    writeBytes("exact.sc1", {2});
    EXPECT_EQ(resolveFileName("SCENERY/ABC.SC1"), "Scenery/abc.sc1");
    EXPECT_EQ(resolveFileName("EXACT.SC1"), "EXACT.SC1");
    EXPECT_EQ(resolveFileName("SCENERY/NEW.SC1"), "Scenery/NEW.SC1");
    EXPECT_EQ(resolveFileName("NOWHERE/NEW.SC1"), "NOWHERE/NEW.SC1");
    EXPECT_EQ(resolveFileName(dir.path() + "/SCENERY/ABC.SC1"), dir.path() + "/Scenery/abc.sc1");
}

TEST(FileNames, PcCharactersBecomeUtf8) {
    EXPECT_EQ(systemName("ABC.SC1"), "ABC.SC1");
    EXPECT_EQ(systemName("\x8e"
                         "BC"),
              "\xc3\x84"
              "BC");  // Ä
}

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

}  // namespace

namespace {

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

// Two names lead to one file after links are followed, also when nothing is
// there yet: a broken link leads to the name it holds.
TEST(FileNames, SameFileFollowsLinksAndSeesTheFileANameIsAboutToCreate) {
    namespace fs = std::filesystem;
    struct Case {
        const char* what;
        std::function<void()> make;  // makes A and B
        bool same;
    };
    const Case cases[] = {
        {"two files", [] { std::ofstream a("A"), b("B"); }, false},
        {"a link to the other",
         [] {
             std::ofstream("A").close();
             fs::create_symlink("A", "B");
         },
         true},
        {"a hard link",
         [] {
             std::ofstream("A").close();
             fs::create_hard_link("A", "B");
         },
         true},
        {"a broken link to the other's name", [] { fs::create_symlink("A", "B"); }, true},
        {"broken links in a row",
         [] {
             fs::create_symlink("C", "B");
             fs::create_symlink("A", "C");
         },
         true},
        {"a broken link through a folder",
         [] {
             fs::create_directory("D");
             fs::create_symlink("../A", "D/LINK");
             fs::create_symlink("D/LINK", "B");
         },
         true},
        {"a broken link to another name", [] { fs::create_symlink("C", "B"); }, false},
        {"nothing under either name", [] {}, false},
        {"links to one device",
         [] {
             fs::create_symlink("/dev/null", "A");
             fs::create_symlink("/dev/null", "B");
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        c.make();
        EXPECT_EQ(sameFile("A", "B"), c.same);
        EXPECT_EQ(sameFile("B", "A"), c.same);
        EXPECT_TRUE(sameFile("A", "./A"));
    }
}

}  // namespace

namespace {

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
