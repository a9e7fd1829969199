// The page pause of the screen listing: the prompt on row 24, one key, and the
// column header on a cleared screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/keyboard.h"
#include "console/keys.h"
#include "console/screen.h"
#include "menu/listing.h"
#include "support/scripted.h"

namespace {

const std::string HEADER = "typ num      north       east range type";

std::string blanks(int n) {
    return std::string(static_cast<std::size_t>(n), ' ');
}

TEST(PagePause, PromptOnRow24ThenHeaderOnACleanScreen) {
    testing_support::ScriptedBackend script;
    console::Screen screen;
    const console::Console ui{screen, script};
    for (int row = 1; row <= 24; ++row) {
        screen.locate(row, 1);
        screen.print("listing row " + std::to_string(row));
    }
    // No key yet: the prompt is seen while the pause waits.
    try {
        menu::waitForKeyAndRepeatHeader(ui);
        FAIL() << "the pause did not wait for a key";
    } catch (const testing_support::ScriptExhausted&) {
    }
    EXPECT_EQ(screen.rowText(24), "Press any key to continue" + blanks(55));
    EXPECT_EQ(screen.cursorRow(), 24);
    EXPECT_EQ(screen.cursorColumn(), 26);
    EXPECT_EQ(screen.rowText(23).substr(0, 14), "listing row 23");
}

TEST(PagePause, AnyKeyAnExtendedOneIncludedIsConsumedWhole) {
    const std::vector<std::string> keys = {"x",
                                           console::KEY_ENTER,
                                           console::KEY_ESC,
                                           console::KEY_UP,
                                           console::KEY_PGDN,
                                           console::functionKey(1)};
    for (const std::string& key : keys) {
        testing_support::ScriptedBackend script;
        console::Screen screen;
        const console::Console ui{screen, script};
        screen.locate(10, 1);
        screen.print("something");
        script.type(key).type("n");
        menu::waitForKeyAndRepeatHeader(ui);
        std::string header = HEADER;
        header.resize(80, ' ');
        EXPECT_EQ(screen.rowText(1), header);
        for (int row = 2; row <= 25; ++row) EXPECT_EQ(screen.rowText(row), blanks(80)) << row;
        EXPECT_EQ(screen.cursorRow(), 2);
        EXPECT_EQ(screen.cursorColumn(), 1);
        // Nothing of the key is left over: the next key read is the next one typed.
        EXPECT_EQ(console::waitKey(ui), "n");
    }
}

}  // namespace
