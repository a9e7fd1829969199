// The program as scenshift runs it on the terminal (the interactive program, or
// "map NAME"), with the screen it shows written out for the emulator replay: each
// time the program waits for a key, and once at its end, one line on descriptor 3:
//   wait|end CURSOR_ROW CURSOR_COLUMN ROW1 ... ROWn
// each row the screen's cells of twelve hex digits: the PC character, the
// foreground and the background colour, and the cell's own colour (ffffffff for
// none).
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/subcommand_runs.h"
#include "console/backend.h"
#include "console/screen.h"
#include "map/map_run.h"
#include "menu/main_menu.h"
#include "session/session.h"
#include "terminal/terminal.h"

namespace {

constexpr int MODEL_DESCRIPTOR = 3;

void writeModel(const char* what, const console::Screen& screen) {
    static const char digits[] = "0123456789abcdef";
    std::string line = what;
    line += ' ' + std::to_string(screen.cursorRow()) + ' ' + std::to_string(screen.cursorColumn());
    for (int row = 1; row <= screen.rows(); ++row) {
        line += ' ';
        const console::Cell* cells = screen.rowCells(row);
        for (int column = 0; column < screen.columns(); ++column) {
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

// The terminal, with the screen it was last given written out at every wait for
// a key, and at the end of the run, however it ends.
class Recorder : public console::Backend {
  public:
    explicit Recorder(console::Backend& terminal) : terminal_(terminal) {}
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;
    ~Recorder() override {
        if (shown_) writeModel("end", *shown_);
    }
    void present(const console::Screen& screen) override {
        shown_ = &screen;
        terminal_.present(screen);
    }
    std::string readKey(int timeoutMilliseconds) override {
        if (timeoutMilliseconds < 0 && shown_) writeModel("wait", *shown_);
        return terminal_.readKey(timeoutMilliseconds);
    }
    void ringBell(const console::Screen& screen) override {
        shown_ = &screen;
        terminal_.ringBell(screen);
    }
    void sleep(int milliseconds) override { terminal_.sleep(milliseconds); }
    long long now() override { return terminal_.now(); }
    void setMouseReporting(bool on) override { terminal_.setMouseReporting(on); }
    console::WindowSize windowSize() const override { return terminal_.windowSize(); }

  private:
    console::Backend& terminal_;
    const console::Screen* shown_ = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
    const cli::CommandLine line =
        argc <= 1 ? cli::CommandLine{}
                  : cli::readCommandLine(std::vector<std::string>(argv, argv + argc), std::cout,
                                         std::cerr);
    if (line.run == cli::CommandLine::Run::done) return line.status;
    const bool map =
        line.run == cli::CommandLine::Run::subcommand && line.arguments.command->needsTerminal();
    // The screen outlives the run: the terminal sends it a last time as it is given
    // back, and the recorder writes it out as it ends.
    console::Screen screen;
    terminal::runOnTerminal([&line, &screen, map](console::Backend& terminal) {
        if (map) screen = line.arguments.command->terminalScreen(terminal);
        Recorder recorder(terminal);
        session::Session state;
        if (!map) menu::runProgram(state, {screen, recorder});
        const int status =
            line.arguments.command->runOnTerminal(state, {screen, recorder}, line.arguments);
        if (status != 0) platform::endProgram(status);
    });
}
