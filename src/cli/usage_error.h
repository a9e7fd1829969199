#pragma once
#include <string>

namespace cli {

// A command line the subcommand cannot run: the message and the usage go to
// standard error, the exit status is 2.
struct UsageError {
    std::string message;
};

constexpr int USAGE_STATUS = 2;

}  // namespace cli
