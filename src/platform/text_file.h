#pragma once
// A text output file with a column counter and CR LF line ends.
#include <string>
#include <string_view>

namespace platform {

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

}  // namespace platform
