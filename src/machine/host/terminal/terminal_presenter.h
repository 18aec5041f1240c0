// The PC screen drawn on the terminal with curses, cell for cell in the
// top-left 80x25 corner, with the terminal cursor where the BIOS cursor is.
// A terminal too small for the screen shows a message instead until it
// grows.
#pragma once

#include <string>

#include "machine/host/pc_screen.h"
#include "machine/host/terminal/cell_looks.h"

namespace host::terminal {

class TerminalPresenter {
 public:
  // Pre: curses has started (StartTerminal). `program` names the program in
  // the message on a terminal that is too small.
  TerminalPresenter(std::string program, const TerminalTraits& traits);

  // Draws the cells and the cursor that changed since the last call.
  void Show(const PcScreen& screen);
  // Takes the terminal's new size; the next Show draws everything.
  void Resize();

 private:
  void ShowSizeMessage();
  void DrawCell(int row, int column, const Cell& cell);
  void ShowCursor(bool on);
  short PairOf(const TextStyle& style) const;

  std::string program_;
  TerminalTraits traits_;
  int colours_per_background_;
  PcScreen shown_;     // what the terminal shows, unless stale
  bool stale_ = true;  // the terminal shows something else: draw it all
  bool size_message_shown_ = false;
  bool cursor_shown_ = true;  // curses starts with the cursor on
};

}  // namespace host::terminal
