#include "platform/file_replace.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <vector>

#include "platform/file_calls.h"

namespace platform {

using file_calls::NOT_REGULAR;
using file_calls::openFile;
using file_calls::openRegular;
using file_calls::reason;
using file_calls::writeAll;

namespace {

// The registry of temporary files: fixed slots, so that a signal handler reads
// them without touching the heap. A slot's name is complete before it is marked
// used, and unmarked before it is reused.
constexpr int TEMPORARY_SLOTS = 8;
constexpr std::size_t TEMPORARY_NAME_SIZE = 4096;
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): read by a signal handler
char temporaryNames[TEMPORARY_SLOTS][TEMPORARY_NAME_SIZE];
// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): read by a signal handler
volatile sig_atomic_t temporaryUsed[TEMPORARY_SLOTS];

// Writes a file whole under a short temporary name in the target's folder (so a
// name near the system's length limit still gets its copy), forces it to the disk
// and renames it into place: the target is either left as it was or replaced by a
// complete file. fill writes the content to the descriptor and returns 0, or the
// system's error number. Returns 0 or the error number of the step that failed.
int replaceFile(const std::string& target, mode_t mode, const std::function<int(int)>& fill,
                int* keptOpen = nullptr) {
    std::size_t slash = target.rfind('/');
    std::string temp =
        (slash == std::string::npos ? "" : target.substr(0, slash + 1)) + ".scenshift-XXXXXX";
    std::vector<char> pattern(temp.begin(), temp.end());
    pattern.push_back('\0');
    // No signal comes between the file's making and its note in the registry, so
    // a run ended by one never leaves the file behind.
    sigset_t all, before;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &before);
    int out = mkstemp(pattern.data());
    const int made = errno;
    if (out >= 0) noteTemporaryFile(pattern.data());
    sigprocmask(SIG_SETMASK, &before, nullptr);
    if (out < 0) return made;
    // mkstemp makes the file private; it gets the mode asked for.
    fchmod(out, mode);
    int failure = fill(out);
    // Forced to the disk and closed before the rename, or kept open for the caller
    // to force it to the disk later.
    if (!keptOpen) {
        if (failure == 0 && fsync(out) != 0 && errno != EINVAL) failure = errno;
        if (::close(out) != 0 && failure == 0) failure = errno;
    }
    if (failure == 0 && ::rename(pattern.data(), target.c_str()) != 0) failure = errno;
    if (keptOpen) {
        if (failure == 0)
            *keptOpen = out;
        else
            ::close(out);
    }
    if (failure != 0) ::unlink(pattern.data());
    forgetTemporaryFile(pattern.data());
    return failure;
}

// The permissions a newly created file gets from the user's umask.
mode_t newFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace

void noteTemporaryFile(const char* name) noexcept {
    const std::size_t length = std::strlen(name);
    if (length >= TEMPORARY_NAME_SIZE) return;
    for (int i = 0; i < TEMPORARY_SLOTS; ++i) {
        if (temporaryUsed[i]) continue;
        std::memcpy(temporaryNames[i], name, length + 1);
        temporaryUsed[i] = 1;
        return;
    }
}

void forgetTemporaryFile(const char* name) noexcept {
    for (int i = 0; i < TEMPORARY_SLOTS; ++i)
        if (temporaryUsed[i] && std::strcmp(temporaryNames[i], name) == 0) temporaryUsed[i] = 0;
}

void removeTemporaryFiles() noexcept {
    for (int i = 0; i < TEMPORARY_SLOTS; ++i) {
        if (!temporaryUsed[i]) continue;
        ::unlink(temporaryNames[i]);
        temporaryUsed[i] = 0;
    }
}

namespace {

// Copies through a buffer, for file systems that cannot copy between two files
// themselves. On its own, so that only such a copy puts the buffer on the stack.
[[gnu::noinline]] int copyThroughBuffer(int in, int out) {
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return 0;
        if (!writeAll(out, buffer, static_cast<std::size_t>(n))) return errno;
    }
}

// Copies what is left of in to out, both at their current positions; returns 0
// or the system's error. The system copies between the two files itself, without
// the bytes passing through the program, where the file system can.
int copyBytes(int in, int out) {
    bool copiedAny = false;
    for (;;) {
        ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, std::size_t{1} << 30, 0);
        if (n > 0) {
            copiedAny = true;
            continue;
        }
        if (n == 0) {
            // Some files read as empty this way and have bytes all the same.
            if (!copiedAny) break;
            return 0;
        }
        if (errno == EINTR) continue;
        if (copiedAny || (errno != EXDEV && errno != ENOSYS && errno != EINVAL &&
                          errno != EOPNOTSUPP && errno != EBADF && errno != EPERM))
            return errno;
        break;
    }
    return copyThroughBuffer(in, out);
}

}  // namespace

bool copyFile(const std::string& from, const std::string& to, std::string* error, int* keptOpen) {
    int in = openRegular(from, O_RDONLY);
    if (in < 0) {
        if (error) *error = in == NOT_REGULAR ? from + " is not a regular file" : reason(errno);
        return false;
    }
    struct stat st;
    const mode_t mode = fstat(in, &st) == 0 ? (st.st_mode & 0777) : newFileMode();
    const int failure = replaceFile(
        to, mode, [in](int out) { return copyBytes(in, out); }, keptOpen);
    ::close(in);
    if (failure != 0 && error) *error = reason(failure);
    return failure == 0;
}

bool writeWholeFile(const std::string& name, std::string_view bytes, std::string& error) {
    // A file that is replaced keeps its permissions; a new one gets the umask's.
    struct stat st;
    const mode_t mode = stat(name.c_str(), &st) == 0 ? (st.st_mode & 0777) : newFileMode();
    const int failure = replaceFile(name, mode, [bytes](int out) {
        return writeAll(out, bytes.data(), bytes.size()) ? 0 : errno;
    });
    if (failure != 0) error = "Cannot write " + name + ": " + reason(failure);
    return failure == 0;
}

bool writeThrough(const std::string& name, std::string_view bytes, std::string& error) {
    struct stat st;
    const bool there = lstat(name.c_str(), &st) == 0;
    if (!there || S_ISREG(st.st_mode)) {
        // A file that is there is replaced only when the user may open it for
        // writing, as the redirection opens it (the folder's permission would let
        // it be replaced by another file of another owner).
        if (there) {
            const int fd = openFile(name, O_WRONLY | O_NONBLOCK);
            if (fd < 0) {
                error = "Cannot write " + name + ": " + reason(errno);
                return false;
            }
            ::close(fd);
        }
        return writeWholeFile(name, bytes, error);
    }
    // A link or a special file: opened as it is and written in place.
    struct stat target;
    const bool regularTarget = stat(name.c_str(), &target) == 0 && S_ISREG(target.st_mode);
    const int fd = openFile(name, O_WRONLY | O_CREAT | (regularTarget ? O_TRUNC : 0));
    int failure = fd < 0 ? errno : 0;
    if (failure == 0 && !writeAll(fd, bytes.data(), bytes.size())) failure = errno;
    if (fd >= 0 && ::close(fd) != 0 && failure == 0) failure = errno;
    if (failure != 0) error = "Cannot write " + name + ": " + reason(failure);
    return failure == 0;
}

}  // namespace platform
