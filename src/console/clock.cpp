#include "console/clock.h"

#include "console/backend.h"

namespace console {

long long clockMilliseconds() {
    return backend().now();
}

void pause(int milliseconds) {
    backend().present();
    if (milliseconds > 0) backend().sleep(milliseconds);
}

}  // namespace console
