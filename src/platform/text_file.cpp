#include "platform/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file_calls.h"
#include "platform/program_end.h"

namespace platform {

using file_calls::NOT_REGULAR;
using file_calls::notRegularMessage;
using file_calls::openFile;
using file_calls::openRegular;
using file_calls::reason;
using file_calls::writeAll;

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

}  // namespace platform
