/*
 * Reads and writes one file at byte positions through pread and pwrite, or does the same on a byte
 * vector when the file is held in memory. A successful open sets either fd_ or inMemory_ and
 * close() resets both, so the other methods branch on these two. Each open first closes what was
 * open before. Writes are clipped to the current size, and a backup copy handed over earlier is
 * synced before the first of them reaches the disk. The lock belongs to the open descriptor, so
 * closing the file gives it up.
 */
#include "platform/binary_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/file_calls.h"
#include "platform/program_end.h"

namespace platform {

using file_calls::NOT_REGULAR;
using file_calls::notRegularMessage;
using file_calls::openRegular;
using file_calls::reason;

// A backup descriptor still held here was never needed by a write, so it is closed without being
// synced.
BinaryFile::~BinaryFile() {
    close();
    if (syncFirst_ >= 0) ::close(syncFirst_);
}

// Takes ownership of fd. An earlier copy that is still waiting is closed unsynced and replaced.
void BinaryFile::syncBeforeWriting(int fd, std::string name) {
    if (syncFirst_ >= 0) ::close(syncFirst_);
    syncFirst_ = fd;
    syncFirstName_ = std::move(name);
}

bool BinaryFile::openWith(const std::string& name, int flags, std::string& error) {
    close();
    int fd = openRegular(name, O_RDWR | flags);
    // Saved before the second attempt can overwrite errno. Both the error message and
    // readOnlyReason() report why opening for writing failed, not why the retry did.
    const int writeError = errno;
    bool readOnly = false;
    if (fd == -1 && (writeError == EACCES || writeError == EROFS || writeError == EPERM ||
                     writeError == ETXTBSY)) {
        // The retry leaves out flags, so it creates nothing. For a missing file on a read-only
        // file system it fails too, and the message still gives the read-only reason.
        fd = openRegular(name, O_RDONLY);
        readOnly = fd >= 0;
    }
    readOnlyError_ = readOnly ? writeError : 0;
    // NOT_REGULAR is also negative, so it has to be tested before the general failure below, where
    // errno would not describe it.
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

// EACCES stands in when no open for writing was refused, as after openReadOnly, which sets the
// stored error to 0.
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
        // Brings NOT_REGULAR back to the one value that means closed.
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

// The name and a waiting backup copy are kept. As every open passes through here, a backup handed
// over before a reopen is still synced by the first write after it.
void BinaryFile::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    readOnly_ = false;
    inMemory_ = false;
    memory_.clear();
    memory_.shrink_to_fit();
}

void BinaryFile::read(std::int64_t position, std::uint8_t* out, int count) {
    // Zeroing the whole buffer first lets every early return below leave zeros for the bytes that
    // were not read.
    std::memset(out, 0, static_cast<std::size_t>(count));
    ++readCalls_;
    // The part before the start of the file is skipped: position -3 with count 8 gives skip 3, so
    // 5 bytes are read from position 0 into out + 3.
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
    // The extra byte tells a file of exactly limit bytes from a longer one. With limit 50, a
    // 100-byte file fills the 51-byte buffer and is cut to 50 with whole false; a 50-byte file
    // leaves one byte free and ends the loop.
    const std::size_t cap = limit < SIZE_MAX ? limit + 1 : limit;  // one byte beyond the limit
    bytes.resize(std::min(expected < SIZE_MAX ? expected + 1 : expected, cap));
    std::size_t have = 0;
    for (;;) {
        // A full buffer does not show the end of the file. Unless the limit has been passed, the
        // buffer doubles up to cap and reading goes on; since have is then below cap, it always
        // grows.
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
    // Clips the range to the file. Position -2 with count 4 writes only data[2] and data[3], at
    // positions 0 and 1; a range wholly outside leaves first >= last and writes nothing.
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
        // Cleared before the sync, so the copy is synced once and the destructor does not close
        // the same descriptor again.
        syncFirst_ = -1;
        // EINVAL and EROFS mean the descriptor does not support syncing, which is not counted as a
        // failed backup.
        const bool synced = fsync(backup) == 0 || errno == EINVAL || errno == EROFS;
        // Kept for the message, because close() may change errno.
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
        // A pwrite that returns 0 sets no errno, so it is reported as a full disk instead of being
        // retried forever.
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
    // Only a lock held elsewhere is worth waiting for; other errors, and a wait of 0 or less, give
    // up at once.
    if (errno != EWOULDBLOCK || waitMilliseconds <= 0) return false;
    // The other run holds the lock: a blocking wait with a deadline, the timer's
    // signal interrupting the wait when the deadline comes first.
    struct sigaction wake {
    }, previous{};
    // A handler is needed even though it does nothing: an ignored signal would not interrupt
    // flock(), and the default action would end the program.
    wake.sa_handler = interruptWait;
    sigemptyset(&wake.sa_mask);
    wake.sa_flags = 0;  // no restart: the signal ends the wait
    sigaction(SIGALRM, &wake, &previous);
    sigset_t alarmOnly, before;
    sigemptyset(&alarmOnly);
    sigaddset(&alarmOnly, SIGALRM);
    // If the caller had SIGALRM blocked, the signal would stay pending and the wait would not end
    // at the deadline.
    sigprocmask(SIG_UNBLOCK, &alarmOnly, &before);
    itimerval deadline{};
    // The timer takes seconds and microseconds apart: 2500 ms becomes 2 s and 500000 us.
    deadline.it_value.tv_sec = waitMilliseconds / 1000;
    deadline.it_value.tv_usec = static_cast<suseconds_t>(waitMilliseconds % 1000) * 1000;
    itimerval none{};
    setitimer(ITIMER_REAL, &deadline, nullptr);
    int result = flock(fd_, LOCK_EX);
    // Saved because the clean-up calls below may change errno.
    const int waitError = errno;
    // The timer is stopped before the old handler returns, so a late alarm cannot reach it.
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
    // The default identity has known false, which tells callers there is nothing on disk to
    // compare.
    if (inMemory_ || fd_ < 0 || fstat(fd_, &st) != 0) return {};
    return identityOf(st);
}

FileIdentity BinaryFile::identityOfName() const {
    struct stat st;
    if (inMemory_ || fd_ < 0) return {};
    if (stat(name_.c_str(), &st) != 0) {
        FileIdentity gone;
        gone.known = true;  // known, and matching no open file
        // ENOTDIR counts as gone too: part of the path is no longer a directory. Other failures,
        // such as a refused search permission, leave gone false.
        gone.gone = errno == ENOENT || errno == ENOTDIR;
        return gone;
    }
    return identityOf(st);
}

bool BinaryFile::sameFileAs(const std::string& name) const {
    struct stat mine, other;
    // Device and inode together identify a file, so a hard link matches and a copy with equal
    // content does not. Bytes in memory have no descriptor and match no name.
    return fd_ >= 0 && fstat(fd_, &mine) == 0 && stat(name.c_str(), &other) == 0 &&
           mine.st_dev == other.st_dev && mine.st_ino == other.st_ino;
}

std::int64_t BinaryFile::size() const {
    if (inMemory_) return static_cast<std::int64_t>(memory_.size());
    // Asked of the system on each call, so a change of length made by another program is seen by
    // the next read or write that uses it.
    struct stat st;
    if (fd_ < 0 || fstat(fd_, &st) != 0) return 0;
    return st.st_size;
}

}  // namespace platform
