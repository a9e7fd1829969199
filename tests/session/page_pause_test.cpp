// The page pause of the screen listing: the prompt on row 24, one key, and the
// column header on a cleared screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/keyboard.h"
#include "console/keys.h"
#include "console/screen.h"
#include "console/scripted.h"
#include "session/listing.h"

namespace {

const std::string HEADER = "typ num      north       east range type";

std::string blanks(int n) {
    return std::string(static_cast<std::size_t>(n), ' ');
}

TEST(PagePause, PromptOnRow24ThenHeaderOnACleanScreen) {
    console::ScriptedBackend script;
    for (int row = 1; row <= 24; ++row) {
        console::locate(row, 1);
        console::print("listing row " + std::to_string(row));
    }
    // No key yet: the prompt is seen while the pause waits.
    try {
        session::waitForKeyAndRepeatHeader();
        FAIL() << "the pause did not wait for a key";
    } catch (const console::ScriptExhausted&) {
    }
    EXPECT_EQ(console::rowText(24), "Press any key to continue" + blanks(55));
    EXPECT_EQ(console::cursorRow(), 24);
    EXPECT_EQ(console::cursorColumn(), 26);
    EXPECT_EQ(console::rowText(23).substr(0, 14), "listing row 23");
}

TEST(PagePause, AnyKeyAnExtendedOneIncludedIsConsumedWhole) {
    const std::vector<std::string> keys = {"x",
                                           console::KEY_ENTER,
                                           console::KEY_ESC,
                                           console::KEY_UP,
                                           console::KEY_PGDN,
                                           console::functionKey(1)};
    for (const std::string& key : keys) {
        console::ScriptedBackend script;
        console::locate(10, 1);
        console::print("something");
        script.type(key).type("n");
        session::waitForKeyAndRepeatHeader();
        std::string header = HEADER;
        header.resize(80, ' ');
        EXPECT_EQ(console::rowText(1), header);
        for (int row = 2; row <= 25; ++row) EXPECT_EQ(console::rowText(row), blanks(80)) << row;
        EXPECT_EQ(console::cursorRow(), 2);
        EXPECT_EQ(console::cursorColumn(), 1);
        // Nothing of the key is left over: the next key read is the next one typed.
        EXPECT_EQ(console::waitKey(), "n");
    }
}

}  // namespace
