/*
 * Opens files and writes buffers on raw descriptors; openRegular() narrows what openFile()
 * accepts, and a result of -1 or false leaves its cause in errno, which reason() puts into words.
 */
#include "platform/file_calls.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform::file_calls {

std::string reason(int error) {
    return std::strerror(error);
}

bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // The system may take only part: when 4 of 10 bytes went out, the next round offers the
        // remaining 6.
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

int openFile(const std::string& name, int flags) {
    int fd = ::open(name.c_str(), flags | O_CLOEXEC, 0666);
    if (fd < 0) return -1;
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        // Set after the close, which could change errno itself.
        errno = EISDIR;
        return -1;
    }
    return fd;
}

int openRegular(const std::string& name, int flags) {
    int fd = openFile(name, flags | O_NONBLOCK);
    if (fd < 0) return -1;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return NOT_REGULAR;
    }
    // Only the opening needed O_NONBLOCK; the other status flags stay as they are.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

std::string notRegularMessage(const std::string& name) {
    return "Cannot open " + name + ": not a regular file";
}

}  // namespace platform::file_calls
