#pragma once
// A binary file read and written at byte positions straight through to the
// system (no cache), or bytes held in memory under a file's name.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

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

}  // namespace platform
