// keyshow: shows every key the terminal console delivers, as the program's key
// text (hex bytes and a name). The end-to-end tests drive it in tmux to check the
// key decoding of the real terminal; it is also handy on an unfamiliar terminal.
//   q      ends it
//   p      pauses two seconds (keys typed meanwhile show afterwards)
//   b      rings the bell
#include <unistd.h>

#include <cstdio>
#include <string>

#include "console/clock.h"
#include "console/keyboard.h"
#include "console/keys.h"
#include "console/screen.h"
#include "terminal/terminal.h"

namespace {

std::string keyName(const std::string& key) {
    using namespace console;
    struct Named {
        const std::string& key;
        const char* name;
    };
    static const Named NAMES[] = {
        {KEY_ESC, "Esc"},   {KEY_ENTER, "Enter"}, {KEY_TAB, "Tab"},   {KEY_BACKSPACE, "Backspace"},
        {KEY_UP, "Up"},     {KEY_DOWN, "Down"},   {KEY_LEFT, "Left"}, {KEY_RIGHT, "Right"},
        {KEY_PGUP, "PgUp"}, {KEY_PGDN, "PgDn"},   {KEY_HOME, "Home"}, {KEY_END, "End"},
        {KEY_INS, "Ins"},   {KEY_DEL, "Del"},
    };
    for (const Named& n : NAMES)
        if (key == n.key) return n.name;
    for (int f = 1; f <= 10; ++f)
        if (key == functionKey(f)) return std::string("F").append(std::to_string(f));
    if (key.size() == 1 && static_cast<unsigned char>(key[0]) >= 32)
        return std::string("'").append(key).append("'");
    return "?";
}

std::string describe(const std::string& key) {
    std::string hex;
    char byte[4];
    for (char c : key) {
        std::snprintf(byte, sizeof byte, "%02X ", static_cast<unsigned char>(c));
        hex += byte;
    }
    return hex + keyName(key);
}

void showKeys(console::Screen& screen, console::Backend& terminal) {
    using namespace console;
    const Console shown{screen, terminal};
    screen.setColours(BLACK, WHITE);
    screen.print("Key display: q ends, p pauses 2 s, b rings the bell");
    screen.setColours(WHITE, BLACK);
    screen.printLine();
    for (int count = 1;; ++count) {
        std::string key = waitKey(shown);
        screen.printLine("key " + std::to_string(count) + ": " + describe(key));
        if (key == "q") return;
        if (key == "p") {
            screen.printLine("pausing");
            pause(shown, 2000);
            screen.printLine("pause over");
        }
        if (key == "b") bell(shown);
    }
}

}  // namespace

int main() {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        std::fprintf(stderr, "keyshow: standard input and output must be a terminal\n");
        return 1;
    }
    // The screen outlives the run: the terminal sends it a last time as it is given back.
    console::Screen screen;
    terminal::runOnTerminal([&screen](console::Backend& terminal) { showKeys(screen, terminal); });
}
