/*
 * Ends a run by throwing, so destructors on the way out still run.
 */
#include "platform/program_end.h"

namespace platform {

void endProgram(int status) {
    throw ProgramEnd{status, {}, 0};
}

void fatalError(const std::string& message) {
    throw ProgramEnd{1, message, 0};
}

}  // namespace platform
