#pragma once
// A screen on a device: what a screen of the program draws on, and where it reads
// its keys, sounds the bell and takes the time while it is shown. It refers to
// both and owns neither; it is passed by value.
#include "console/backend.h"
#include "console/screen.h"

namespace console {

struct Console {
    Screen& screen;
    Backend& device;
};

}  // namespace console
