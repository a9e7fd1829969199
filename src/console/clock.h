#pragma once
// Time for the program: a monotonic clock and a pause that leaves typed keys
// in the keyboard buffer.
namespace console {

long long clockMilliseconds();
// Waits the given time on the clock without reading the keyboard and without spinning.
void pause(int milliseconds);

}  // namespace console
