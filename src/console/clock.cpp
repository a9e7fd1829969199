/*
 * Forwards timing to the device, presenting the screen first so output shows during a pause.
 */
#include "console/clock.h"

namespace console {

long long clockMilliseconds(Backend& device) {
    return device.now();
}

void pause(Console console, int milliseconds) {
    console.device.present(console.screen);
    if (milliseconds > 0) console.device.sleep(milliseconds);
}

}  // namespace console
