#pragma once
#include <string>

namespace menu {

// The digit keys "1" to "9" as the kind they jump to, 0 for any other key.
inline int digitKind(const std::string& key) {
    if (key.size() == 1 && key[0] >= '1' && key[0] <= '9') return key[0] - '0';
    return 0;
}

}  // namespace menu
