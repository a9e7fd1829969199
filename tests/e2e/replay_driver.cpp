// The program as scenshift runs it on the terminal (the interactive program, or
// "map NAME"), with the screen model written out for the emulator replay: each
// time the program waits for a key, and once at its end, one line on descriptor 3:
//   wait|end CURSOR_ROW CURSOR_COLUMN ROW1 ... ROW25
// each row 80 cells of twelve hex digits: the PC character, the foreground and the
// background colour, and the cell's own colour (ffffffff for none).
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "console/backend.h"
#include "console/screen.h"
#include "console/terminal.h"
#include "session/command_line.h"
#include "session/map_run.h"
#include "session/session.h"

namespace {

constexpr int MODEL_DESCRIPTOR = 3;

void writeModel(const char* what) {
    static const char digits[] = "0123456789abcdef";
    std::string line = what;
    line +=
        ' ' + std::to_string(console::cursorRow()) + ' ' + std::to_string(console::cursorColumn());
    for (int row = 1; row <= console::SCREEN_ROWS; ++row) {
        line += ' ';
        const console::Cell* cells = console::rowCells(row);
        for (int column = 0; column < console::SCREEN_COLUMNS; ++column) {
            const console::Cell& cell = cells[column];
            line += digits[cell.ch >> 4];
            line += digits[cell.ch & 15];
            line += digits[cell.fg & 15];
            line += digits[cell.bg & 15];
            for (int shift = 28; shift >= 0; shift -= 4) line += digits[(cell.rgb >> shift) & 15];
        }
    }
    line += '\n';
    std::size_t done = 0;
    while (done < line.size()) {
        const ssize_t n = write(MODEL_DESCRIPTOR, line.data() + done, line.size() - done);
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

// The terminal's backend, with the model written out at every wait for a key.
class Recorder : public console::Backend {
  public:
    explicit Recorder(console::Backend& terminal) : terminal_(terminal) {}
    void present() override { terminal_.present(); }
    std::string readKey(int timeoutMilliseconds) override {
        if (timeoutMilliseconds < 0) writeModel("wait");
        return terminal_.readKey(timeoutMilliseconds);
    }
    void ringBell() override { terminal_.ringBell(); }
    void sleep(int milliseconds) override { terminal_.sleep(milliseconds); }
    long long now() override { return terminal_.now(); }
    void setMouseReporting(bool on) override { terminal_.setMouseReporting(on); }
    console::ColourModel colourModel() const override { return terminal_.colourModel(); }

  private:
    console::Backend& terminal_;
};

// Installs the recorder for the program's run; at its end, however it ends, the
// last model is written and the terminal's backend put back.
class Recording {
  public:
    Recording() : terminal_(console::backend()), recorder_(terminal_) {
        console::setBackend(&recorder_);
    }
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;
    ~Recording() {
        writeModel("end");
        console::setBackend(&terminal_);
    }

  private:
    console::Backend& terminal_;
    Recorder recorder_;
};

}  // namespace

int main(int argc, char** argv) {
    session::Session state;
    const session::CommandLine line =
        argc <= 1 ? session::CommandLine{}
                  : session::readCommandLine(std::vector<std::string>(argv, argv + argc), std::cout,
                                             std::cerr);
    if (line.run == session::CommandLine::Run::done) return line.status;
    const bool map =
        line.run == session::CommandLine::Run::subcommand && line.arguments.command == "map";
    console::runOnTerminal([&state, &line, map] {
        const Recording recording;
        if (!map) session::runProgram(state);
        const int status = session::runMap(state, line.arguments);
        if (status != 0) console::endProgram(status);
    });
}
