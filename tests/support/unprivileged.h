#pragma once
// Runs a stretch of a test as an unprivileged user when the tests run as root,
// so that file permissions apply as they do for a scenery designer.
#include <unistd.h>

#include <cstdlib>

namespace testing_support {

class Unprivileged {
  public:
    Unprivileged() {
        if (geteuid() == 0) switched_ = setegid(65534) == 0 && seteuid(65534) == 0;
    }
    ~Unprivileged() {
        // Without root's rights back, the tests after this one would run as nobody.
        if (switched_ && (seteuid(0) != 0 || setegid(0) != 0)) std::abort();
    }
    Unprivileged(const Unprivileged&) = delete;
    Unprivileged& operator=(const Unprivileged&) = delete;

  private:
    bool switched_ = false;
};

}  // namespace testing_support
