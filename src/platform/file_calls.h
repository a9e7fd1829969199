#pragma once
// The system calls the file kinds of platform share: opening without waiting on
// what is not a regular file, writing a buffer whole, the system's reasons.
#include <cstddef>
#include <string>

namespace platform::file_calls {

// The system's words for an error number.
std::string reason(int error);
// Writes all size bytes, again after an interrupted write; false with errno when
// the system refuses.
bool writeAll(int fd, const char* data, std::size_t size);
// Opens name with flags, refusing folders (which open for reading on Linux).
int openFile(const std::string& name, int flags);
// Returned by openRegular() for a name that is there but is not a regular file.
constexpr int NOT_REGULAR = -2;
// Opens name with flags when it is a regular file once links are followed: a pipe
// would block the open or the reads for ever and a device would never end, so
// anything else is refused (NOT_REGULAR) without waiting. Returns the descriptor,
// -1 with errno, or NOT_REGULAR.
int openRegular(const std::string& name, int flags);
// "Cannot open NAME: not a regular file".
std::string notRegularMessage(const std::string& name);

}  // namespace platform::file_calls
