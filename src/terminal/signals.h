#pragma once
// Signals while the program owns the terminal. Handlers only note the signal and
// wake the terminal backend through a pipe; the backend acts on it at its next
// wait. Crash signals restore the terminal on the spot and end the process.
#include <termios.h>

#include <string>
#include <vector>

namespace terminal::signals {

// What arrived since the last take().
struct Events {
    int termination = 0;   // a signal that ends the program by default (SIGTERM, SIGINT...)
    bool resize = false;   // SIGWINCH
    bool suspend = false;  // SIGTSTP (Ctrl-Z)
    bool resumed = false;  // SIGCONT
};

// Creates the wake pipe and installs the handlers. shellModes is the terminal
// state to give back in an emergency. Call before the terminal's modes are
// changed, so that a signal at any moment after it gives them back.
void install(const termios& shellModes);
// Puts the dispositions found at install() back; SIGXFSZ stays ignored.
void uninstall();

// Every signal whose default action ends the process, but the two no program can
// catch (SIGKILL, SIGSTOP) and SIGXFSZ, which the program ignores.
std::vector<int> endingSignals();
// SIGXFSZ ignored from now on: a write past the file size limit then fails with
// EFBIG and is reported as any failed write, instead of killing the process
// halfway through it.
void ignoreFileSizeSignal();

// From now on a crash (or a second termination signal before the first was
// handled) writes resetSequence to the terminal and restores shellModes once.
void arm(const std::string& resetSequence);
// The terminal is the shell's again; nothing is written in an emergency.
void disarm();

// The read end of the wake pipe, for poll().
int wakeDescriptor();
// Empties the wake pipe (call when poll() found it readable).
void drainWakePipe();
// Returns and clears what arrived. A termination stays noted, so a second one
// while the program is ending kills it at once.
Events take();

// Stops the process as SIGTSTP's default action would; returns after SIGCONT.
void stopProcess();

}  // namespace terminal::signals

namespace terminal {

// The signal handling of a run without a terminal (the subcommands): a signal
// that ends the run removes the temporary files first, and a write into a closed
// pipe fails like any other write instead of ending the run (SIGPIPE ignored), as
// does a write past the file size limit (SIGXFSZ ignored).
void handleSignalsWithoutTerminal();

}  // namespace terminal
