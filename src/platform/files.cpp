#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "platform/charset.h"
#include "platform/program_end.h"

namespace console {

namespace {

bool exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

bool sameIgnoringCase(const std::string& a, const char* b) {
    std::size_t n = std::strlen(b);
    if (a.size() != n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x >= 'a' && x <= 'z') x -= 32;
        if (y >= 'a' && y <= 'z') y -= 32;
        if (x != y) return false;
    }
    return true;
}

// The entry of folder whose name equals component ignoring case, or "" when none does.
std::string findIgnoringCase(const std::string& folder, const std::string& component) {
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return {};
    std::string found;
    while (dirent* entry = readdir(dir)) {
        if (sameIgnoringCase(component, entry->d_name)) {
            found = entry->d_name;
            break;
        }
    }
    closedir(dir);
    return found;
}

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
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Opens name with flags, refusing folders (which open for reading on Linux).
int openFile(const std::string& name, int flags) {
    int fd = ::open(name.c_str(), flags | O_CLOEXEC, 0666);
    if (fd < 0) return -1;
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        errno = EISDIR;
        return -1;
    }
    return fd;
}

// Set by openRegular() for a name that is there but is not a regular file.
constexpr int NOT_REGULAR = -2;

// Opens name with flags when it is a regular file once links are followed: a pipe
// would block the open or the reads for ever and a device would never end, so
// anything else is refused (NOT_REGULAR) without waiting. Returns the descriptor,
// -1 with errno, or NOT_REGULAR.
int openRegular(const std::string& name, int flags) {
    int fd = openFile(name, flags | O_NONBLOCK);
    if (fd < 0) return -1;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return NOT_REGULAR;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

std::string notRegularMessage(const std::string& name) {
    return "Cannot open " + name + ": not a regular file";
}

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

bool fileExists(const std::string& name) {
    return exists(name);
}

namespace {

// Where a name leads once links are followed: the file there, or, when nothing is
// there, the folder entry that a file written under the name would get.
struct Place {
    bool there = false;
    dev_t device = 0;  // of the file, or of the folder of the entry
    ino_t inode = 0;
    std::string entry;  // the entry's name in its folder, for a name with nothing behind it
    bool operator==(const Place&) const = default;
};

Place placeOf(const std::string& name) {
    std::string path = name;
    struct stat st;
    // As many links as the system itself follows before it gives up.
    for (int hop = 0; hop < 40; ++hop) {
        if (stat(path.c_str(), &st) == 0) return {true, st.st_dev, st.st_ino, {}};
        if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
        // A broken link: on to the name it holds, which is read beside the link.
        std::vector<char> target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
        const ssize_t n = readlink(path.c_str(), target.data(), target.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= target.size()) break;
        const std::string link(target.data(), static_cast<std::size_t>(n));
        const std::size_t slash = path.rfind('/');
        if (link[0] == '/' || slash == std::string::npos) {
            path = link;
        } else {
            path.resize(slash + 1);
            path += link;
        }
    }
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    Place place;
    place.entry = slash == std::string::npos ? path : path.substr(slash + 1);
    if (stat(folder.c_str(), &st) == 0) {
        place.device = st.st_dev;
        place.inode = st.st_ino;
    } else {
        place.entry = path;  // a folder that is not there: the name as it stands
    }
    return place;
}

}  // namespace

bool sameFile(const std::string& a, const std::string& b) {
    return placeOf(a) == placeOf(b);
}

std::string resolveFileName(const std::string& name) {
    if (name.empty() || exists(name)) return name;
    std::string resolved = name[0] == '/' ? "/" : "";
    std::size_t start = name[0] == '/' ? 1 : 0;
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        std::string component = name.substr(start, end - start);
        std::string candidate = resolved + component;
        if (!component.empty() && !exists(candidate)) {
            std::string match = findIgnoringCase(resolved, component);
            if (match.empty()) return resolved + name.substr(start);  // the rest as given
            candidate = resolved + match;
        }
        resolved = candidate;
        if (end == name.size()) break;
        resolved += '/';
        start = end + 1;
    }
    return resolved;
}

std::string systemName(std::string_view pcText) {
    std::string name;
    for (char ch : pcText) {
        auto byte = static_cast<unsigned char>(ch);
        if (byte < 128)
            name += ch;
        else
            name += pcToUtf8(std::string_view(&ch, 1));
    }
    return name;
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

// ---- BinaryFile ----

BinaryFile::~BinaryFile() {
    close();
    if (syncFirst_ >= 0) ::close(syncFirst_);
}

void BinaryFile::syncBeforeWriting(int fd, std::string name) {
    if (syncFirst_ >= 0) ::close(syncFirst_);
    syncFirst_ = fd;
    syncFirstName_ = std::move(name);
}

bool BinaryFile::openWith(const std::string& name, int flags, std::string& error) {
    close();
    int fd = openRegular(name, O_RDWR | flags);
    const int writeError = errno;
    bool readOnly = false;
    if (fd == -1 && (writeError == EACCES || writeError == EROFS || writeError == EPERM ||
                     writeError == ETXTBSY)) {
        fd = openRegular(name, O_RDONLY);
        readOnly = fd >= 0;
    }
    readOnlyError_ = readOnly ? writeError : 0;
    if (fd == NOT_REGULAR) {
        error = notRegularMessage(name);
        return false;
    }
    if (fd < 0) {
        error = "Cannot open " + name + ": " + reason(writeError);
        return false;
    }
    fd_ = fd;
    readOnly_ = readOnly;
    name_ = name;
    return true;
}

bool BinaryFile::open(const std::string& name, std::string& error) {
    return openWith(name, O_CREAT, error);
}

bool BinaryFile::openExisting(const std::string& name, std::string& error) {
    return openWith(name, 0, error);
}

std::string BinaryFile::readOnlyReason() const {
    return reason(readOnlyError_ != 0 ? readOnlyError_ : EACCES);
}

bool BinaryFile::openReadOnly(const std::string& name, std::string& error) {
    close();
    readOnlyError_ = 0;
    fd_ = openRegular(name, O_RDONLY);
    if (fd_ < 0) {
        error = fd_ == NOT_REGULAR ? notRegularMessage(name)
                                   : "Cannot open " + name + ": " + reason(errno);
        fd_ = -1;
        return false;
    }
    readOnly_ = true;
    name_ = name;
    return true;
}

void BinaryFile::openInMemory(const std::string& name, std::vector<std::uint8_t> bytes) {
    close();
    inMemory_ = true;
    memory_ = std::move(bytes);
    name_ = name;
}

void BinaryFile::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    readOnly_ = false;
    inMemory_ = false;
    memory_.clear();
    memory_.shrink_to_fit();
}

void BinaryFile::read(std::int64_t position, std::uint8_t* out, int count) {
    std::memset(out, 0, static_cast<std::size_t>(count));
    ++readCalls_;
    int skip = position < 0 ? static_cast<int>(std::min<std::int64_t>(-position, count)) : 0;
    std::int64_t at = position + skip;
    int wanted = count - skip;
    std::uint8_t* to = out + skip;
    if (inMemory_) {
        const auto size = static_cast<std::int64_t>(memory_.size());
        if (at < size)
            std::memcpy(to, memory_.data() + at,
                        static_cast<std::size_t>(std::min<std::int64_t>(wanted, size - at)));
        return;
    }
    if (fd_ < 0) return;
    while (wanted > 0) {
        ssize_t n = ::pread(fd_, to, static_cast<std::size_t>(wanted), at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // end of file: the rest reads as 0
        to += n;
        at += n;
        wanted -= static_cast<int>(n);
    }
}

bool BinaryFile::readFront(std::vector<std::uint8_t>& bytes, std::size_t limit, bool& whole,
                           std::string& error) {
    bytes.clear();
    whole = true;
    ++readCalls_;
    if (inMemory_) {
        whole = memory_.size() <= limit;
        bytes.assign(memory_.begin(), memory_.begin() + static_cast<std::ptrdiff_t>(
                                                            std::min(limit, memory_.size())));
        return true;
    }
    if (fd_ < 0) return true;
    // One read of the size the file has and one byte more, which shows its end in
    // the same read; a file that has grown, or a device, is read on up to the limit.
    const auto expected = static_cast<std::size_t>(std::max<std::int64_t>(size(), 0));
    const std::size_t cap = limit < SIZE_MAX ? limit + 1 : limit;  // one byte beyond the limit
    bytes.resize(std::min(expected < SIZE_MAX ? expected + 1 : expected, cap));
    std::size_t have = 0;
    for (;;) {
        if (have == bytes.size()) {
            if (have > limit) {
                bytes.resize(limit);
                whole = false;
                return true;
            }
            bytes.resize(std::min(bytes.size() * 2, cap));
            ++readCalls_;
        }
        ssize_t n =
            ::pread(fd_, bytes.data() + have, bytes.size() - have, static_cast<off_t>(have));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = "Cannot read " + name_ + ": " + reason(errno);
            bytes.clear();
            return false;
        }
        if (n == 0) break;
        have += static_cast<std::size_t>(n);
        if (have < bytes.size()) break;  // a short read: the end of the file
    }
    bytes.resize(have);
    return true;
}

void BinaryFile::write(std::int64_t position, const std::uint8_t* data, int count) {
    if (fd_ < 0 && !inMemory_) fatalError("Cannot write to the scenery file: no file is open");
    if (readOnly_)
        fatalError("Cannot write to " + name_ + ": " + readOnlyReason() +
                   " (the file could only be opened for reading)");
    // The file never changes its length: bytes of a field that lie outside the
    // file are not there to be rewritten.
    std::int64_t end = size();
    std::int64_t first = std::max<std::int64_t>(position, 0);
    std::int64_t last = std::min<std::int64_t>(position + count, end);
    if (inMemory_) {
        if (first < last)
            std::memcpy(memory_.data() + first, data + (first - position),
                        static_cast<std::size_t>(last - first));
        return;
    }
    if (syncFirst_ >= 0) {
        const int backup = syncFirst_;
        syncFirst_ = -1;
        const bool synced = fsync(backup) == 0 || errno == EINVAL || errno == EROFS;
        const int why = errno;
        ::close(backup);
        if (!synced)
            fatalError("Cannot make the backup " + syncFirstName_ + ": " + reason(why) +
                       "; nothing was written");
    }
    while (first < last) {
        ssize_t n =
            ::pwrite(fd_, data + (first - position), static_cast<std::size_t>(last - first), first);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) fatalError("Cannot write to " + name_ + ": " + reason(n < 0 ? errno : ENOSPC));
        first += n;
    }
}

void BinaryFile::sync() {
    if (fd_ >= 0 && !readOnly_ && fsync(fd_) != 0 && errno != EINVAL && errno != EROFS)
        fatalError("Cannot write to " + name_ + ": " + reason(errno));
}

namespace {

// Wakes a flock() that waits too long; it only interrupts the call.
void interruptWait(int) {}

}  // namespace

bool BinaryFile::lockForWriting(int waitMilliseconds) {
    if (inMemory_) return true;
    if (fd_ < 0) return false;
    if (flock(fd_, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno != EWOULDBLOCK || waitMilliseconds <= 0) return false;
    // The other run holds the lock: a blocking wait with a deadline, the timer's
    // signal interrupting the wait when the deadline comes first.
    struct sigaction wake {
    }, previous{};
    wake.sa_handler = interruptWait;
    sigemptyset(&wake.sa_mask);
    wake.sa_flags = 0;  // no restart: the signal ends the wait
    sigaction(SIGALRM, &wake, &previous);
    sigset_t alarmOnly, before;
    sigemptyset(&alarmOnly);
    sigaddset(&alarmOnly, SIGALRM);
    sigprocmask(SIG_UNBLOCK, &alarmOnly, &before);
    itimerval deadline{};
    deadline.it_value.tv_sec = waitMilliseconds / 1000;
    deadline.it_value.tv_usec = static_cast<suseconds_t>(waitMilliseconds % 1000) * 1000;
    itimerval none{};
    setitimer(ITIMER_REAL, &deadline, nullptr);
    int result = flock(fd_, LOCK_EX);
    const int waitError = errno;
    setitimer(ITIMER_REAL, &none, nullptr);
    sigprocmask(SIG_SETMASK, &before, nullptr);
    sigaction(SIGALRM, &previous, nullptr);
    // Once more without waiting: the lock may have come free as the timer fired.
    if (result != 0 && waitError == EINTR) result = flock(fd_, LOCK_EX | LOCK_NB);
    return result == 0;
}

namespace {

FileIdentity identityOf(const struct stat& st) {
    FileIdentity id;
    id.known = true;
    id.device = st.st_dev;
    id.inode = st.st_ino;
    id.size = st.st_size;
    id.modifiedSeconds = st.st_mtim.tv_sec;
    id.modifiedNanoseconds = st.st_mtim.tv_nsec;
    id.changedSeconds = st.st_ctim.tv_sec;
    id.changedNanoseconds = st.st_ctim.tv_nsec;
    return id;
}

}  // namespace

FileIdentity BinaryFile::identity() const {
    struct stat st;
    if (inMemory_ || fd_ < 0 || fstat(fd_, &st) != 0) return {};
    return identityOf(st);
}

FileIdentity BinaryFile::identityOfName() const {
    struct stat st;
    if (inMemory_ || fd_ < 0) return {};
    if (stat(name_.c_str(), &st) != 0) {
        FileIdentity gone;
        gone.known = true;  // known, and matching no open file
        gone.gone = errno == ENOENT || errno == ENOTDIR;
        return gone;
    }
    return identityOf(st);
}

bool BinaryFile::sameFileAs(const std::string& name) const {
    struct stat mine, other;
    return fd_ >= 0 && fstat(fd_, &mine) == 0 && stat(name.c_str(), &other) == 0 &&
           mine.st_dev == other.st_dev && mine.st_ino == other.st_ino;
}

std::int64_t BinaryFile::size() const {
    if (inMemory_) return static_cast<std::int64_t>(memory_.size());
    struct stat st;
    if (fd_ < 0 || fstat(fd_, &st) != 0) return 0;
    return st.st_size;
}

// ---- TextFile ----

TextFile::~TextFile() {
    // No message can be shown from here; close() has done that for every normal end.
    if (fd_ >= 0) {
        writePending();
        ::close(fd_);
    }
}

bool TextFile::refuses(const std::string& name, std::string& error) {
    struct stat st;
    if (stat(name.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return false;
    error = S_ISDIR(st.st_mode) ? "Cannot open " + name + ": " + reason(EISDIR)
                                : notRegularMessage(name);
    return true;
}

bool TextFile::open(const std::string& name, std::string& error) {
    close();
    // Opened without waiting (a pipe without a reader fails at once instead of
    // blocking), and emptied only once it is known to be a regular file. Then
    // written at its end: when another run empties and rewrites the same file
    // meanwhile, this run's lines follow what is there instead of landing at an
    // old offset beyond its end (a hole of NUL bytes).
    const int fd = openFile(name, O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK);
    if (fd < 0) {
        const int why = errno;
        if (!refuses(name, error)) error = "Cannot open " + name + ": " + reason(why);
        return false;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        error = notRegularMessage(name);
        return false;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (ftruncate(fd, 0) != 0) {
        error = "Cannot open " + name + ": " + reason(errno);
        ::close(fd);
        return false;
    }
    fd_ = fd;
    name_ = name;
    column_ = 1;
    return true;
}

bool TextFile::writePending() {
    if (pending_.empty()) return true;
    // Where the line starts: a line the system takes only in part (a full disk, a
    // file size limit) is cut off there again, so no torn line stays behind.
    const off_t start = lseek(fd_, 0, SEEK_END);
    const bool ok = writeAll(fd_, pending_.data(), pending_.size());
    if (!ok) {
        const int why = errno;
        if (start >= 0 && ftruncate(fd_, start) != 0) {
            // Nothing more can be done about the torn line; the write's error is reported.
        }
        errno = why;
    }
    pending_.clear();
    return ok;
}

void TextFile::flush() {
    if (fd_ < 0 || pending_.empty()) return;
    if (!writePending()) {
        int error = errno;
        ::close(fd_);
        fd_ = -1;
        fatalError("Cannot write to " + name_ + ": " + reason(error));
    }
}

void TextFile::close() {
    if (fd_ < 0) return;
    flush();
    ::close(fd_);
    fd_ = -1;
}

void TextFile::write(std::string_view text) {
    if (fd_ < 0) return;
    pending_ += text;
    column_ += static_cast<int>(text.size());
}

void TextFile::endLine() {
    if (fd_ < 0) return;
    pending_ += "\r\n";
    column_ = 1;
    flush();
}

// ---- Whole-file output ----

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

}  // namespace console
