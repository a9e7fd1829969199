#pragma once
// The scripted console device for tests: keys fed from a script and a fake
// clock. A scripted key is "typed" when the program next waits for input (a
// waiting poll, waitKey, or a pause): only then does it reach the keyboard
// buffer, as it would with a person at the keyboard. Keys typed together
// (typeAhead) reach the buffer at one wait, like a fast typist or a paste. The
// screens shown are the test's own; the device only notes the one shown last.
#include <deque>
#include <string>
#include <vector>

#include "console/backend.h"

namespace testing_support {

// Thrown when the program waits for a key and the script has none left.
struct ScriptExhausted {
    std::string screen;  // the screen shown at that moment
};

class ScriptedBackend : public console::Backend {
  public:
    // One key, typed at the next wait.
    ScriptedBackend& type(const std::string& key);
    // Each character of text as its own key, typed one at a time; "\r" is Enter.
    ScriptedBackend& typeText(const std::string& text);
    // A line of text and Enter.
    ScriptedBackend& typeLine(const std::string& text);
    // Several keys that all reach the buffer at the same wait.
    ScriptedBackend& typeAhead(const std::vector<std::string>& keys);

    void present(const console::Screen& screen) override {
        shown = &screen;
        ++presentCount;
    }
    std::string readKey(int timeoutMilliseconds) override;
    void ringBell(const console::Screen& screen) override {
        shown = &screen;
        ++bells;
    }
    void sleep(int milliseconds) override;
    long long now() override { return clock; }
    void setMouseReporting(bool on) override {
        mouseReporting = on;
        mouseSwitches.push_back(on);
    }
    console::WindowSize windowSize() const override { return window; }
    void followWindow(console::WindowSize least) override { followed = least; }

    long long clock = 0;  // fake milliseconds
    long long presentCount = 0;
    int bells = 0;                           // how often the bell has sounded
    const console::Screen* shown = nullptr;  // the screen presented last
    console::WindowSize window;              // what windowSize() answers
    console::WindowSize followed{0, 0};      // the least window of the last followWindow
    std::vector<int> sleeps;                 // every pause asked for, in milliseconds
    bool mouseReporting = false;
    std::vector<bool> mouseSwitches;  // every setMouseReporting, in order
    // Waiting polls in a row that found no key before the script counts as exhausted.
    int idlePollLimit = 10000;

  private:
    void typeNextGroup();
    [[noreturn]] void exhausted();
    std::deque<std::vector<std::string>> script_;
    std::deque<std::string> buffer_;
    int idlePolls_ = 0;
};

}  // namespace testing_support
