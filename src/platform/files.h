#pragma once
// Files as the program uses them: a binary file read and written at byte
// positions straight through to the system (no cache), and a text output file
// with a column counter and CR LF line ends.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace console {

// File names are formed in upper case by the program, but Linux names are
// case-sensitive: when the exact name does not exist, an existing file whose
// name matches it ignoring case, component by component, is used. A name that
// matches nothing comes back as given (new files get the name as formed).
std::string resolveFileName(const std::string& name);

// Whether something is there under the name (a link counts even when broken).
bool fileExists(const std::string& name);

// Whether two names lead to one file once links are followed: the same device and
// file number for files that are there, the same folder entry for a name with
// nothing behind it yet (a broken link leads to the entry its target would get),
// so that a file that one name is about to create is seen behind the other.
bool sameFile(const std::string& a, const std::string& b);

// Turns PC character-set text (as typed on the console) into the system's UTF-8 name.
std::string systemName(std::string_view pcText);

// Copies a file byte for byte; the copy is written under a temporary name in the
// target's folder and renamed into place, so an interrupted copy never replaces a
// good one. The copy gets the source's permissions. A source that is not a regular
// file is not copied. Returns false when it failed
// (the target is then left as it was), with the system's reason in error when
// one is given.
// The copy is forced to the disk before it is renamed into place; with keptOpen
// it is renamed into place at once and stays open, *keptOpen its descriptor, for
// the caller to force it to the disk when something comes to rely on it
// (BinaryFile::syncBeforeWriting).
bool copyFile(const std::string& from, const std::string& to, std::string* error = nullptr,
              int* keptOpen = nullptr);

// The temporary files a whole-file write or a copy has made and not yet renamed
// into place or removed, kept where a signal handler can reach them: every way
// out of the program removes them (removeTemporaryFiles() is safe to call from a
// signal handler). note/forget are for the writers, and for tests.
void noteTemporaryFile(const char* name) noexcept;
void forgetTemporaryFile(const char* name) noexcept;
void removeTemporaryFiles() noexcept;

// Which file a name leads to and the state its content is in: the file's device
// and number, its size, the time its content last changed and the time the file
// last changed at all (which the system sets and no program can put back, so a
// rewrite whose modification time was restored still shows). known is false for
// bytes held in memory, which nothing else can change; gone is true for a name
// that leads to no file any more.
struct FileIdentity {
    bool known = false;
    bool gone = false;
    std::uint64_t device = 0, inode = 0;
    std::int64_t size = 0, modifiedSeconds = 0, modifiedNanoseconds = 0;
    std::int64_t changedSeconds = 0, changedNanoseconds = 0;
    bool operator==(const FileIdentity&) const = default;
};

class BinaryFile {
  public:
    BinaryFile() = default;
    BinaryFile(const BinaryFile&) = delete;
    BinaryFile& operator=(const BinaryFile&) = delete;
    ~BinaryFile();

    // Every open refuses a name that is not a regular file once links are followed
    // (a pipe, a device, a socket), without waiting on it.
    // Opens for reading and writing; a missing file is created empty; a file whose
    // writing the system refuses is opened for reading only. Returns false with the
    // system's reason in error when it can be neither opened nor created.
    bool open(const std::string& name, std::string& error);
    // The same for a file that must exist already: a missing one is not created.
    bool openExisting(const std::string& name, std::string& error);
    void close();
    bool isOpen() const { return fd_ >= 0 || inMemory_; }
    bool readOnly() const { return readOnly_; }
    // Why the file could only be opened for reading: the system's reason for
    // refusing the open for writing ("Read-only file system", "Permission denied").
    std::string readOnlyReason() const;
    const std::string& name() const { return name_; }

    // Reads count bytes at position into out. Bytes before the start or beyond the
    // end of the file read as 0.
    void read(std::int64_t position, std::uint8_t* out, int count);
    // Writes count bytes at position. A write the system refuses ends the program
    // with a message naming the file and the reason.
    void write(std::int64_t position, const std::uint8_t* data, int count);
    // Forces written bytes to the disk; a failure ends the program like a refused write.
    void sync();
    // Hands over the open copy of this file made as its backup (fd, and its name for
    // messages): the copy is forced to the disk, and closed, just before this object
    // first writes to a file on disk, so no byte of the scenery changes before its
    // backup is safe, and a run that changes nothing never waits for the disk. A
    // failure to force it ends the program before anything is written.
    void syncBeforeWriting(int fd, std::string name);
    std::int64_t size() const;
    // Takes the advisory write lock of the open file (flock, exclusive), held until
    // the file is closed; another run that holds it is waited for at most
    // waitMilliseconds. Returns false when the lock could not be had by then. A
    // file held in memory has nothing to lock.
    bool lockForWriting(int waitMilliseconds);
    // The open file as it is now.
    FileIdentity identity() const;
    // What the file's name leads to now: another file when the open one has been
    // replaced under its name. For bytes in memory the same as identity().
    FileIdentity identityOfName() const;
    // Whether name, links followed, is the open file itself.
    bool sameFileAs(const std::string& name) const;
    // Number of read calls so far (for the benchmarks).
    std::uint64_t readCalls() const { return readCalls_; }

    // Opens an existing file for reading only; nothing is created. Returns false with
    // the system's reason in error when it cannot be opened.
    bool openReadOnly(const std::string& name, std::string& error);
    // Opens bytes held in memory under a name, for reading and writing: writes change
    // those bytes only, never a file on disk (a move tried out without touching the
    // scenery file).
    void openInMemory(const std::string& name, std::vector<std::uint8_t> bytes);
    // The bytes of the file from its start, at most limit of them, in as few reads
    // as the system allows (one for a file that does not change meanwhile); whole
    // says that they are all the file holds. Returns false with the system's reason
    // in error when a read fails.
    bool readFront(std::vector<std::uint8_t>& bytes, std::size_t limit, bool& whole,
                   std::string& error);

  private:
    bool openWith(const std::string& name, int flags, std::string& error);

    int fd_ = -1;
    bool readOnly_ = false;
    bool inMemory_ = false;
    std::vector<std::uint8_t> memory_;
    std::string name_;
    std::uint64_t readCalls_ = 0;
    int readOnlyError_ = 0;  // the error of the refused open for writing
    int syncFirst_ = -1;
    std::string syncFirstName_;
};

// Writes bytes as the whole content of the file name: under a temporary name in
// the target's folder, forced to the disk and renamed into place when complete, so
// a failed write never leaves a half-written file. A new file gets the permissions
// the user's umask gives; a file that is replaced keeps its own. Returns false with
// the system's reason in error.
bool writeWholeFile(const std::string& name, std::string_view bytes, std::string& error);
// Writes bytes as the content of what the name leads to, as a shell's redirection
// does: a regular file (or a new name) is written whole as writeWholeFile()
// writes it; a symbolic link, a device or a pipe is written through, never
// replaced (a link to a regular file empties and rewrites that file, which keeps
// its permissions). A file that the user may not open for writing is refused as
// the redirection refuses it, even where the folder would let it be replaced.
// Returns false with the system's reason in error.
bool writeThrough(const std::string& name, std::string_view bytes, std::string& error);

class TextFile {
  public:
    TextFile() = default;
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;
    ~TextFile();

    // Opens for output; an existing file is emptied, a missing one created. Only a
    // regular file is taken, once links are followed: anything else (a pipe, which
    // would block the open for ever, a device) is refused without waiting and
    // without being emptied.
    bool open(const std::string& name, std::string& error);
    // Whether open() would refuse the name because of what is there (not a regular
    // file), with its message in error; nothing is created or emptied.
    static bool refuses(const std::string& name, std::string& error);
    // Writes out the unfinished line and closes the file.
    void close();
    bool isOpen() const { return fd_ >= 0; }
    const std::string& name() const { return name_; }

    // Appends text. Each finished line reaches the system at once, in one write,
    // so the file is complete on disk at every way out; an unfinished line goes out
    // at its line end, at flush() or at close(). A refused write ends the program
    // with a message naming the file and the reason; a line that was only partly
    // written (a full disk) is cut off again, so the file ends with whole lines.
    void write(std::string_view text);
    // Ends the line with CR LF.
    void endLine();
    void flush();
    // 1 at the start of a line, one more for every character written.
    int column() const { return column_; }

  private:
    bool writePending();

    int fd_ = -1;
    int column_ = 1;
    std::string name_;
    std::string pending_;  // the unfinished line
};

}  // namespace console
