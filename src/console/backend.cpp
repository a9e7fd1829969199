#include "console/backend.h"

#include <time.h>

#include <chrono>

#include "console/program_end.h"

namespace console {

namespace {

// The console of a run without a terminal: nothing is shown, no key ever comes,
// the clock is the real one.
class HeadlessBackend : public Backend {
  public:
    void present() override {}
    std::string readKey(int timeoutMilliseconds) override {
        if (timeoutMilliseconds < 0) fatalError("No keyboard: the program needs a terminal here");
        return {};
    }
    void ringBell() override {}
    void sleep(int milliseconds) override {
        timespec t{milliseconds / 1000, (milliseconds % 1000) * 1000000L};
        while (nanosleep(&t, &t) != 0) {
        }
    }
    long long now() override {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
};

HeadlessBackend headless;
Backend* current = &headless;

}  // namespace

void setBackend(Backend* b) {
    current = b ? b : &headless;
}

Backend& backend() {
    return *current;
}

}  // namespace console
