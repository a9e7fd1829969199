// File names: the case-insensitive lookup, PC characters in names, and two names
// that lead to one file.
#include "platform/file_names.h"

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

#include "support/fixtures.h"

using namespace platform;
using testing_support::readBytes;
using testing_support::readText;
using testing_support::TempDir;
using testing_support::writeBytes;

namespace {

TEST(FileNames, AreResolvedIgnoringCaseWhenTheExactNameIsMissing) {
    TempDir dir;
    // The names differ from those asked for in the folder part as well as the file part, so both
    // have to be looked up. The two spellings of EXACT.SC1 need a file system that tells case
    // apart.
    std::filesystem::create_directory("Scenery");
    writeBytes("Scenery/abc.sc1", {1});
    writeBytes("EXACT.SC1", {1});
    writeBytes("exact.sc1", {2});
    EXPECT_EQ(resolveFileName("SCENERY/ABC.SC1"), "Scenery/abc.sc1");
    EXPECT_EQ(resolveFileName("EXACT.SC1"), "EXACT.SC1");
    // The folder is found under its real spelling, but nothing matches the last part, so that
    // stays as typed, ready for a new file.
    EXPECT_EQ(resolveFileName("SCENERY/NEW.SC1"), "Scenery/NEW.SC1");
    EXPECT_EQ(resolveFileName("NOWHERE/NEW.SC1"), "NOWHERE/NEW.SC1");
    EXPECT_EQ(resolveFileName(dir.path() + "/SCENERY/ABC.SC1"), dir.path() + "/Scenery/abc.sc1");
}

TEST(FileNames, PcCharactersBecomeUtf8) {
    EXPECT_EQ(systemName("ABC.SC1"), "ABC.SC1");
    // The literal is split because B and C are hex digits and would otherwise be read as part of
    // the escape.
    EXPECT_EQ(systemName("\x8e"
                         "BC"),
              "\xc3\x84"
              "BC");  // Ä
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
             // There is no link to follow here: both names are equal entries for one file, so
             // comparing resolved paths would not be enough.
             std::ofstream("A").close();
             fs::create_hard_link("A", "B");
         },
         true},
        {"a broken link to the other's name", [] { fs::create_symlink("A", "B"); }, true},
        {"broken links in a row",
         [] {
             // B leads to C and C to A, and none of them ends at a file, so the chain must be
             // followed by the names alone.
             fs::create_symlink("C", "B");
             fs::create_symlink("A", "C");
         },
         true},
        {"a broken link through a folder",
         [] {
             // The target ../A counts from the folder D that holds the link, so it means the A
             // beside B. Taken from the working folder it would lead outside.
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
        // Each case gets a fresh folder before make runs, so the A and B of one case cannot meet
        // those of another.
        TempDir dir;
        c.make();
        EXPECT_EQ(sameFile("A", "B"), c.same);
        // The answer must not depend on the order, as in most cases only B is a link.
        EXPECT_EQ(sameFile("B", "A"), c.same);
        // Two spellings of one name must match even in the cases where A does not exist.
        EXPECT_TRUE(sameFile("A", "./A"));
    }
}

}  // namespace
