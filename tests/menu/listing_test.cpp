// The listing by kind: the kind number prompt, the pages and their pauses, and
// the entries that end the listing or are refused.
#include "console/keys.h"
#include "console/screen.h"
#include "menu/main_menu.h"
#include "report/object_line.h"
#include "scenery/layout.h"
#include "scenery/number_text.h"
#include "scenery/object_table.h"
#include "session/session.h"
#include "session/session_harness.h"

using namespace session_testing;

namespace {

class ListingTest : public SessionTest {
  protected:
    // A session on ABC.SC1 with the given objects, at the listing prompt after
    // menu choice 1 answered no.
    void toListing(const std::map<int, int>& counts) {
        ASSERT_TRUE(sc1::writeFile("ABC.SC1", sceneryWith(counts).build()));
        console.typeLine("abc").type("1").typeLine("");
    }
};

std::string objectRow(const scenery::ObjectTable& table, int kind, int n) {
    return padded(report::objectLine(table, table.firstIndex(kind) + n - 1, n));
}

// Page layout: the title, the header and 21 objects on the first page, the header
// and 22 objects on every further page; a pause on row 24 before each object that
// would go there. After the last object the prompt follows on the next row.
TEST_F(ListingTest, PagesOfOneKind) {
    struct Case {
        int count;
        int pauses;
        int lastObjectRow;  // row of the last object on the last page (0: none)
    };
    const Case cases[] = {{0, 0, 0},  {1, 0, 3},   {20, 0, 22}, {21, 0, 23},
                          {22, 1, 2}, {43, 1, 23}, {44, 2, 2},  {70, 3, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " polygons");
        testing_support::TempDir folder;
        screen.reset();
        console.pauseTitles.clear();
        toListing({{1, 3}, {2, c.count}, {3, 2}});
        console.typeLine("2");
        // One key for each pause expected; an extra pause would stop at its prompt,
        // a missing one would type the key into the next prompt.
        for (int p = 0; p < c.pauses; ++p) console.type(p % 2 ? "x" : console::KEY_DOWN);

        Outcome outcome = runProgram();
        ASSERT_TRUE(outcome.exhausted);
        EXPECT_EQ(console.pauseTitles.size(), static_cast<std::size_t>(c.pauses));
        for (std::size_t p = 0; p < console.pauseTitles.size(); ++p)
            EXPECT_EQ(console.pauseTitles[p],
                      padded(p == 0 ? " 2  polygon   total:" + scenery::plainNumber(c.count)
                                    : std::string(report::LIST_HEADER)))
                << p;

        const int promptRow = c.count == 0 ? 3 : c.lastObjectRow + 1;
        EXPECT_EQ(row(promptRow), padded(LISTING_PROMPT)) << screen.dump();
        EXPECT_EQ(screen.cursorRow(), promptRow);
        if (c.pauses == 0) {
            EXPECT_EQ(row(1), padded(" 2  polygon   total:" + scenery::plainNumber(c.count)));
            EXPECT_EQ(row(2), padded(std::string(report::LIST_HEADER)));
            for (int n = 1; n <= c.count; ++n)
                EXPECT_EQ(row(2 + n), objectRow(state.scenery.table, 2, n)) << n;
        } else {
            EXPECT_EQ(row(1), padded(std::string(report::LIST_HEADER)));
            const int onLastPage = c.lastObjectRow - 1;
            for (int r = 2; r <= c.lastObjectRow; ++r)
                EXPECT_EQ(row(r), objectRow(state.scenery.table, 2, c.count - onLastPage + r - 1))
                    << r;
        }
        for (int r = promptRow + 1; r <= 24; ++r) EXPECT_EQ(row(r), padded("")) << r;
    }
}

// The first page of 22 objects: objects 1 to 21 on rows 3 to 23, the pause on 24.
TEST_F(ListingTest, PauseBeforeTheTwentySecondObject) {
    toListing({{2, 22}});
    console.typeLine("2");
    Outcome outcome = runProgram();
    ASSERT_TRUE(outcome.exhausted);
    EXPECT_EQ(row(1), padded(" 2  polygon   total: 22 "));
    EXPECT_EQ(row(2), padded(std::string(report::LIST_HEADER)));
    for (int n = 1; n <= 21; ++n) EXPECT_EQ(row(2 + n), objectRow(state.scenery.table, 2, n)) << n;
    EXPECT_EQ(row(24), padded("Press any key to continue"));
    EXPECT_EQ(screen.cursorRow(), 24);
    EXPECT_EQ(screen.cursorColumn(), 26);
}

// Entry 10 lists all nine kinds in order, each followed by a pause, empty kinds
// included; a kind that needs a second page pauses once more. After the pause of
// kind 9 the screen holds only the header, and the prompt follows on row 2.
TEST_F(ListingTest, AllKindsThroughEveryPause) {
    const std::map<int, int> counts = {{1, 4}, {3, 22}, {6, 2}, {9, 5}};
    toListing(counts);
    console.typeLine("10");
    for (int p = 0; p < 10; ++p) console.type(p == 4 ? console::functionKey(2) : " ");

    Outcome outcome = runProgram();
    ASSERT_TRUE(outcome.exhausted);
    std::vector<std::string> expected;
    for (int k = 1; k <= 9; ++k) {
        const int count = counts.contains(k) ? counts.at(k) : 0;
        std::string title = scenery::plainNumber(k);
        title.resize(4, ' ');
        title += scenery::kindName[static_cast<std::size_t>(k)];
        title.resize(14, ' ');
        expected.push_back(padded(title + "total:" + scenery::plainNumber(count)));
        if (count > 21) expected.push_back(padded(std::string(report::LIST_HEADER)));
    }
    EXPECT_EQ(console.pauseTitles, expected);
    EXPECT_EQ(row(1), padded(std::string(report::LIST_HEADER)));
    EXPECT_EQ(row(2), padded(LISTING_PROMPT));
    for (int r = 3; r <= 25; ++r) EXPECT_EQ(row(r), padded("")) << r;
}

// The listing asks again after every kind, and each listing starts on a clear
// screen; the "typ" and "num" columns show the kind and the number within it.
TEST_F(ListingTest, KindAfterKind) {
    toListing({{1, 2}, {4, 3}, {9, 1}});
    console.typeLine("4").typeLine("9");
    Outcome outcome = runProgram();
    ASSERT_TRUE(outcome.exhausted);
    EXPECT_EQ(row(1), padded(" 9  building  total: 1 "));
    EXPECT_EQ(row(3), objectRow(state.scenery.table, 9, 1));
    EXPECT_TRUE(row(3).starts_with("  9   1 "));
    EXPECT_EQ(row(4), padded(LISTING_PROMPT));
    for (int r = 5; r <= 24; ++r) EXPECT_EQ(row(r), padded("")) << r;
}

// Numbers outside 1 to 10, and the empty entry, return to the menu at once.
TEST_F(ListingTest, EntriesThatEndTheListing) {
    for (const char* entry : {"0", "-3", "11", "999", "", " 0 ", "+11", "32767", "-32768"}) {
        SCOPED_TRACE(std::string("entry '") + entry + "'");
        testing_support::TempDir folder;
        screen.reset();
        toListing({{2, 3}});
        console.typeLine(entry);
        console.idlePollLimit = 3;
        Outcome outcome = runProgram();
        ASSERT_TRUE(outcome.exhausted);
        EXPECT_EQ(row(4), padded("         1 = Report per object only")) << screen.dump();
        EXPECT_EQ(row(9), padded("         Your choice "));
    }
}

// Entries that are not whole numbers of -32768 to 32767 are refused with "Redo
// from start" on the next row and the prompt again; blanks around a number and a
// sign are accepted.
TEST_F(ListingTest, EntriesThatAreRefused) {
    struct Case {
        const char* entry;
        bool refused;
    };
    const Case cases[] = {{"2.5", true},   {"3x", true},   {"70000", true}, {"-99999", true},
                          {"32768", true}, {"abc", true},  {"1 2", true},   {"--2", true},
                          {"+", true},     {" 2 ", false}, {"+2", false},   {"02", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("entry '") + c.entry + "'");
        testing_support::TempDir folder;
        screen.reset();
        toListing({{2, 3}});
        console.typeLine(c.entry);
        Outcome outcome = runProgram();
        ASSERT_TRUE(outcome.exhausted);
        if (c.refused) {
            EXPECT_EQ(row(2), padded(std::string(LISTING_PROMPT) + c.entry));
            EXPECT_EQ(row(3), padded("Redo from start"));
            EXPECT_EQ(row(4), padded(LISTING_PROMPT));
        } else {
            EXPECT_EQ(row(1), padded(" 2  polygon   total: 3 "));
            EXPECT_EQ(row(6), padded(LISTING_PROMPT));
        }
    }
}

}  // namespace
