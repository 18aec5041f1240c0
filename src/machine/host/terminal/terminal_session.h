// The terminal as the program holds it: curses started on the standard
// streams, the keyboard in the modes the key decoder needs, and the way back
// on every way out. The program's exit, Ctrl+C (SIGINT, as Ctrl+Break ends a
// DOS program), SIGTERM, SIGHUP and SIGQUIT all restore the terminal's modes
// and leave the last screen in its scrolling text. A process has one session.
#pragma once

#include <csignal>
#include <cstdint>
#include <string>

#include "machine/host/pc_screen.h"
#include "machine/host/terminal/cell_looks.h"

namespace host::terminal {

// Starts curses for `program` (its name, for messages) and returns what the
// terminal offers. Ends the program with code 2 and a message when standard
// input or output is no terminal, or curses does not know the terminal.
TerminalTraits StartTerminal(const std::string& program);

// The screen that a signal ending the program leaves behind. `screen` must
// outlive the session.
void WatchScreen(const PcScreen& screen);

// Readable after the terminal has been resized, for waits on input.
int ResizeNoticeFd();
// True when the terminal has been resized since the last call.
bool TakeResizeNotice();

// Holds back the signals that end the program for its lifetime, so that none
// cuts the terminal output in the middle of an escape sequence.
class EndingSignalsHeld {
 public:
  EndingSignalsHeld();
  ~EndingSignalsHeld();
  EndingSignalsHeld(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

 private:
  sigset_t held_before_;
};

// Lets the signals that end the program through for its lifetime. Outside
// these places they are held from the start of the session: the program
// ends only where it waits for a key, polls the timer or starts on a file
// (open, read), never between two file changes that belong together (the
// old report deleted and the new one not yet renamed, a write and its cut).
class EndingSignalsLetThrough {
 public:
  EndingSignalsLetThrough();
  ~EndingSignalsLetThrough();
  EndingSignalsLetThrough(const EndingSignalsLetThrough&) = delete;
  EndingSignalsLetThrough& operator=(const EndingSignalsLetThrough&) = delete;

 private:
  sigset_t held_before_;
};

// Restores the terminal, leaves `screen` in its scrolling text and ends the
// program with `code`.
[[noreturn]] void EndTerminal(uint8_t code, const PcScreen& screen);

}  // namespace host::terminal
