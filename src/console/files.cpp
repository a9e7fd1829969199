/*
 * Finds, copies and writes files through raw Linux descriptors, and offers binary files accessed
 * by position and text files written line by line. An object enters a program-wide list once its
 * open succeeds and leaves it on close; closeAllFiles walks these lists. BinaryFile passes each
 * access straight to the descriptor, while TextFile gathers bytes in pending_ until a line end,
 * flush or close. Failed opens and whole-file operations report to the caller, but failures in
 * write, sync or flush go to fatalError.
 */
#include "console/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstring>
#include <vector>

#include "console/charset.h"
#include "console/program_end.h"

namespace console {

namespace {

bool exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// Only ASCII letters fold: 'a' (97) becomes 'A' (65), while bytes from 128 up, such as those of
// UTF-8 letters, must match exactly.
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
            // Copied because the entry belongs to the directory stream and is gone after closedir.
            // With several matches, the first one readdir gives wins.
            found = entry->d_name;
            break;
        }
    }
    closedir(dir);
    return found;
}

std::string reason(int error) { return std::strerror(error); }

// write may take only part of the data, so the loop goes on from where it stopped. On false, errno
// still holds the cause for the caller.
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
        // Set after the close, which could otherwise overwrite errno before the caller reads it.
        errno = EISDIR;
        return -1;
    }
    return fd;
}

// Every open file, so that the way out of the program can close them all. The
// lists outlive every file (program-wide files are destroyed at exit too).
std::vector<BinaryFile*>& openBinaryFileList() {
    static auto* files = new std::vector<BinaryFile*>;
    return *files;
}
std::vector<TextFile*>& openTextFileList() {
    static auto* files = new std::vector<TextFile*>;
    return *files;
}

template <class File>
void forget(std::vector<File*>& files, File* file) {
    std::erase(files, file);
}

}  // namespace

void closeAllFiles() noexcept {
    // The loops run over copies of the lists because each close erases its file from the real one,
    // which would upset an iteration over it.
    for (BinaryFile* file : std::vector<BinaryFile*>(openBinaryFileList())) file->close();
    for (TextFile* file : std::vector<TextFile*>(openTextFileList())) {
        try {
            file->close();
        } catch (...) {
            // The message of the first failure has already ended the program.
        }
    }
}

// Works part by part from the left, keeping a part that exists as typed and otherwise looking for
// it ignoring case. With only a folder MAPS holding A.SCN, "maps/a.scn" takes resolved through
// "MAPS" and "MAPS/" to "MAPS/A.SCN".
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
        // ASCII bytes stay as they are, control codes included, which pcToUtf8 would turn into
        // their glyphs. Byte 0x82 becomes the two UTF-8 bytes of é.
        if (byte < 128)
            name += ch;
        else
            name += pcToUtf8(std::string_view(&ch, 1));
    }
    return name;
}

// Writes everything to a temporary file and renames it over the target last, so a failed copy
// leaves the old target as it was. Sharing the target's folder also matters because rename cannot
// cross file systems.
bool copyFile(const std::string& from, const std::string& to) {
    int in = openFile(from, O_RDONLY);
    if (in < 0) return false;
    // A short temporary name in the target's folder, so that a name near the
    // system's length limit still gets its copy.
    std::size_t slash = to.rfind('/');
    std::string temp = (slash == std::string::npos ? "" : to.substr(0, slash + 1)) + ".scenshift-XXXXXX";
    std::vector<char> pattern(temp.begin(), temp.end());
    pattern.push_back('\0');
    int out = mkstemp(pattern.data());
    if (out < 0) {
        ::close(in);
        return false;
    }
    struct stat st;
    // mkstemp gives access to the owner alone, so the source's permission bits are carried over.
    if (fstat(in, &st) == 0) fchmod(out, st.st_mode & 0777);
    char buffer[65536];
    bool ok = true;
    for (;;) {
        ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        if (n <= 0) break;
        if (!writeAll(out, buffer, static_cast<std::size_t>(n))) {
            ok = false;
            break;
        }
    }
    // Synced before the rename, so that the target's name is not given to content still waiting to
    // be written.
    ok = ok && fsync(out) == 0;
    ok = (::close(out) == 0) && ok;
    ::close(in);
    if (ok && ::rename(pattern.data(), to.c_str()) == 0) return true;
    ::unlink(pattern.data());
    return false;
}

// ---- BinaryFile ----

BinaryFile::~BinaryFile() { close(); }

// Tries for reading and writing first, creating a missing file empty, and falls back to reading
// alone when writing is refused. The object's previous file is closed even if the new one fails to
// open.
bool BinaryFile::open(const std::string& name, std::string& error) {
    close();
    fd_ = openFile(name, O_RDWR | O_CREAT);
    readOnly_ = false;
    if (fd_ < 0) {
        int writeError = errno;
        if (writeError == EACCES || writeError == EROFS || writeError == EPERM ||
            writeError == ETXTBSY) {
            fd_ = openFile(name, O_RDONLY);
            readOnly_ = fd_ >= 0;
        }
        if (fd_ < 0) {
            error = "Cannot open " + name + ": " + reason(writeError);
            return false;
        }
    }
    name_ = name;
    // The list stores this address, so the object must not move while its file is open.
    openBinaryFileList().push_back(this);
    return true;
}

void BinaryFile::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    readOnly_ = false;
    forget(openBinaryFileList(), this);
}

void BinaryFile::read(std::int64_t position, std::uint8_t* out, int count) {
    // Zeroed first, so bytes before the start, past the end or after a read error come back as 0.
    // count must not be negative, since it is converted to an unsigned size.
    std::memset(out, 0, static_cast<std::size_t>(count));
    ++readCalls_;
    if (fd_ < 0) return;
    // Position -2 with count 4 gives skip 2: out[0] and out[1] stay 0, and file bytes 0 and 1 go
    // to out[2] and out[3].
    int skip = position < 0 ? static_cast<int>(std::min<std::int64_t>(-position, count)) : 0;
    std::int64_t at = position + skip;
    int wanted = count - skip;
    std::uint8_t* to = out + skip;
    while (wanted > 0) {
        ssize_t n = ::pread(fd_, to, static_cast<std::size_t>(wanted), at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // end of file: the rest reads as 0
        to += n;
        at += n;
        wanted -= static_cast<int>(n);
    }
}

void BinaryFile::write(std::int64_t position, const std::uint8_t* data, int count) {
    if (fd_ < 0) fatalError("Cannot write to the scenery file: no file is open");
    if (readOnly_)
        fatalError("Cannot write to " + name_ + ": " + reason(EACCES) +
                   " (the file could only be opened for reading)");
    // The file never changes its length: bytes of a field that lie outside the
    // file are not there to be rewritten.
    std::int64_t end = size();
    // With a size of 100, position 98 and count 4, first is 98 and last is 100, so two bytes are
    // written and two dropped.
    std::int64_t first = std::max<std::int64_t>(position, 0);
    std::int64_t last = std::min<std::int64_t>(position + count, end);
    while (first < last) {
        ssize_t n = ::pwrite(fd_, data + (first - position), static_cast<std::size_t>(last - first),
                             first);
        if (n < 0 && errno == EINTR) continue;
        // A result of 0 sets no errno, so it is reported as a full device.
        if (n <= 0) fatalError("Cannot write to " + name_ + ": " + reason(n < 0 ? errno : ENOSPC));
        first += n;
    }
}

void BinaryFile::sync() {
    // EINVAL and EROFS are let pass because fsync gives them for files that do not support
    // syncing.
    if (fd_ >= 0 && !readOnly_ && fsync(fd_) != 0 && errno != EINVAL && errno != EROFS)
        fatalError("Cannot write to " + name_ + ": " + reason(errno));
}

std::int64_t BinaryFile::size() const {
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
    forget(openTextFileList(), this);
}

bool TextFile::open(const std::string& name, std::string& error) {
    close();
    fd_ = openFile(name, O_WRONLY | O_CREAT | O_TRUNC);
    if (fd_ < 0) {
        error = "Cannot open " + name + ": " + reason(errno);
        return false;
    }
    name_ = name;
    column_ = 1;
    openTextFileList().push_back(this);
    return true;
}

// Needs an open descriptor. The text is cleared even when the write fails, so a later close or the
// destructor does not try it again.
bool TextFile::writePending() {
    bool ok = writeAll(fd_, pending_.data(), pending_.size());
    pending_.clear();
    return ok;
}

void TextFile::flush() {
    if (fd_ < 0 || pending_.empty()) return;
    if (!writePending()) {
        // errno is saved before close can change it, and the file is off the list before
        // fatalError, so closeAllFiles does not meet it again.
        int error = errno;
        ::close(fd_);
        fd_ = -1;
        forget(openTextFileList(), this);
        fatalError("Cannot write to " + name_ + ": " + reason(error));
    }
}

void TextFile::close() {
    if (fd_ < 0) return;
    flush();
    ::close(fd_);
    fd_ = -1;
    forget(openTextFileList(), this);
}

void TextFile::write(std::string_view text) {
    if (fd_ < 0) return;
    pending_ += text;
    // Counts bytes, so "abc" written at column 1 leaves column 4. Line breaks inside text are not
    // noticed; endLine is what returns to column 1.
    column_ += static_cast<int>(text.size());
}

void TextFile::endLine() {
    if (fd_ < 0) return;
    pending_ += "\r\n";
    column_ = 1;
    flush();
}

// ---- Read-only and in-memory scenery files, whole-file output ----

bool BinaryFile::openReadOnly(const std::string& name, std::string& error) {
    close();
    fd_ = openFile(name, O_RDONLY);
    if (fd_ < 0) {
        error = "Cannot open " + name + ": " + reason(errno);
        return false;
    }
    readOnly_ = true;
    name_ = name;
    openBinaryFileList().push_back(this);
    return true;
}

// Copies source into a memory file that this object then uses, so later writes do not reach the
// file on disk. A source with no open file gives an empty copy, and on failure this object keeps
// its present file.
bool BinaryFile::openMemoryCopy(BinaryFile& source, std::string& error) {
    const std::string name = source.name_;
    int copy = memfd_create("scenshift-copy", MFD_CLOEXEC);
    if (copy < 0) {
        error = "Cannot make a copy of " + name + " in memory: " + reason(errno);
        return false;
    }
    char buffer[65536];
    for (std::int64_t at = 0; source.fd_ >= 0;) {
        ssize_t n = ::pread(source.fd_, buffer, sizeof buffer, at);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 || (n > 0 && !writeAll(copy, buffer, static_cast<std::size_t>(n)))) {
            error = "Cannot make a copy of " + name + " in memory: " + reason(errno);
            ::close(copy);
            return false;
        }
        if (n == 0) break;
        at += n;
    }
    close();  // source may be this file: it is closed only once it has been copied
    fd_ = copy;
    readOnly_ = false;
    name_ = name;
    openBinaryFileList().push_back(this);
    return true;
}

// Like copyFile, builds the content under a temporary name, so a failure leaves the old file in
// place.
bool writeWholeFile(const std::string& name, std::string_view bytes, std::string& error) {
    std::size_t slash = name.rfind('/');
    std::string temp =
        (slash == std::string::npos ? "" : name.substr(0, slash + 1)) + ".scenshift-XXXXXX";
    std::vector<char> pattern(temp.begin(), temp.end());
    pattern.push_back('\0');
    int out = mkstemp(pattern.data());
    if (out < 0) {
        error = "Cannot write " + name + ": " + reason(errno);
        return false;
    }
    // The permissions a newly created file gets (mkstemp makes it private).
    const mode_t mask = umask(0);
    // umask can only be read by setting it, and it belongs to the whole process, so the old value
    // goes back at once. A mask of 022 gives the file 0644.
    umask(mask);
    fchmod(out, 0666 & ~mask);
    bool ok = writeAll(out, bytes.data(), bytes.size());
    int failure = ok ? 0 : errno;
    // out is closed exactly once: here after a full write, where a failing close counts as a
    // failed write, or below after a write error.
    if (ok && ::close(out) != 0) {
        ok = false;
        failure = errno;
    } else if (!ok) {
        ::close(out);
    }
    if (ok && ::rename(pattern.data(), name.c_str()) != 0) {
        ok = false;
        failure = errno;
    }
    if (!ok) {
        ::unlink(pattern.data());
        error = "Cannot write " + name + ": " + reason(failure);
    }
    return ok;
}

}  // namespace console
