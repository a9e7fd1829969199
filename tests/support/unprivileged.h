#pragma once
// Runs a stretch of a test as an unprivileged user when the tests run as root,
// so that file permissions apply as they do for a scenery designer.
#include <unistd.h>

namespace testing_support {

class Unprivileged {
  public:
    Unprivileged() {
        if (geteuid() == 0) switched_ = setegid(65534) == 0 && seteuid(65534) == 0;
    }
    ~Unprivileged() {
        if (switched_) {
            (void)seteuid(0);
            (void)setegid(0);
        }
    }
    Unprivileged(const Unprivileged&) = delete;
    Unprivileged& operator=(const Unprivileged&) = delete;

  private:
    bool switched_ = false;
};

}  // namespace testing_support
