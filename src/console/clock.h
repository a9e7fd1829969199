#pragma once
// Time for the program: a monotonic clock and a pause that leaves typed keys
// in the keyboard buffer.
#include "console/console.h"

namespace console {

long long clockMilliseconds(Backend& device);
// Shows the screen, then waits the given time on the clock without reading the
// keyboard and without spinning.
void pause(Console console, int milliseconds);

}  // namespace console
