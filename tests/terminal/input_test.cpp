// The terminal backend's keyboard reading, fed through a pipe in place of the
// terminal (the backend is not started, so no curses and no signal handlers).
#include <gtest/gtest.h>
#include <time.h>
#include <unistd.h>

#include <string>

#include "console/keys.h"
#include "terminal/terminal.h"

using namespace console;
using namespace terminal;

namespace {

// Puts a pipe in place of standard input for the life of the object.
class PipedKeyboard {
  public:
    PipedKeyboard() {
        saved_ = dup(STDIN_FILENO);
        EXPECT_EQ(pipe(ends_), 0);
        EXPECT_EQ(dup2(ends_[0], STDIN_FILENO), STDIN_FILENO);
    }
    ~PipedKeyboard() {
        dup2(saved_, STDIN_FILENO);
        close(saved_);
        close(ends_[0]);
        close(ends_[1]);
    }
    void send(const std::string& bytes) {
        ASSERT_EQ(write(ends_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }

  private:
    int saved_ = -1;
    int ends_[2] = {-1, -1};
};

// Longer than the Esc delay: a program busy drawing between two keys.
void beBusy() {
    timespec t{0, 60 * 1000000L};
    while (nanosleep(&t, &t) != 0) {
    }
}

// A paste of Down keys longer than one read of the terminal: the first read ends
// inside a sequence whose rest is already waiting. However long the program takes
// over the keys of that read, no Esc (or the text of a sequence's tail) comes out.
TEST(TerminalKeyboard, ASequenceCutByTheEndOfAReadIsJoinedWithWhatIsWaiting) {
    const std::string down = "\x1b[B";
    for (std::size_t cut : {1u, 2u}) {
        SCOPED_TRACE(cut);
        PipedKeyboard keyboard;
        TerminalBackend terminal;
        // 4096 bytes fill the first read; it ends `cut` bytes into a sequence.
        const std::size_t whole = (4096 - cut) / down.size();
        std::string paste;
        for (std::size_t i = 0; i < whole + 1; ++i) paste += down;
        paste = std::string(4096 - cut - whole * down.size(), 'x') + paste;
        ASSERT_EQ(paste.size(), 4096 - cut + down.size());
        keyboard.send(paste);

        std::size_t downs = 0;
        for (;;) {
            std::string key = terminal.readKey(0);
            if (key.empty()) break;
            if (key == "x") continue;
            ASSERT_EQ(key, KEY_DOWN) << "key " << downs;
            if (++downs == 1) beBusy();
        }
        EXPECT_EQ(downs, whole + 1);
    }
}

// A lone Esc is still the Esc key once the Esc delay has passed with nothing more.
TEST(TerminalKeyboard, ALoneEscIsTheEscKeyAfterTheDelay) {
    PipedKeyboard keyboard;
    TerminalBackend terminal;
    keyboard.send("a\x1b");
    EXPECT_EQ(terminal.readKey(-1), "a");
    EXPECT_EQ(terminal.readKey(-1), KEY_ESC);
    EXPECT_EQ(terminal.readKey(0), "");
}

// A pause is one wait until its deadline that leaves typed keys where they are.
TEST(TerminalKeyboard, KeysTypedDuringAPauseStayForLater) {
    PipedKeyboard keyboard;
    TerminalBackend terminal;
    keyboard.send("x\x1b[A");
    long long start = terminal.now();
    terminal.sleep(40);
    EXPECT_GE(terminal.now() - start, 40);
    EXPECT_EQ(terminal.readKey(0), "x");
    EXPECT_EQ(terminal.readKey(0), KEY_UP);
}

}  // namespace
