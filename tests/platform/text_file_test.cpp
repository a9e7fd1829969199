// Text files: the column, CR LF line ends, refused writes and names that are not
// regular files.
#include "platform/text_file.h"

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

namespace {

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

}  // namespace
