/*
 * Stands in where there is no terminal: a timed wait for a key returns empty at once, an endless
 * one ends the program, and sleep and clock use real time.
 */
#include "console/backend.h"

#include <time.h>

#include <chrono>

#include "console/program_end.h"

namespace console {

std::string HeadlessBackend::readKey(int timeoutMilliseconds) {
    if (timeoutMilliseconds < 0) fatalError("No keyboard: the program needs a terminal here");
    return {};
}

void HeadlessBackend::sleep(int milliseconds) {
    timespec t{milliseconds / 1000, (milliseconds % 1000) * 1000000L};
    // An interrupted nanosleep leaves the remaining time in t, so the loop sleeps only the rest.
    while (nanosleep(&t, &t) != 0) {
    }
}

long long HeadlessBackend::now() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace console
